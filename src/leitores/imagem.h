// leitores/imagem.h — a decoded image in memory, as the pure (OpenGL-free) image decoders return it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Most pixels a decoded image may have (8192 x 4096): a hostile header cannot make a reader allocate or
// fill more than 96 MB of RGB. The game's largest images are the 512 x 512 sky-box faces. The fuzzers
// build with a lower limit so that their time goes into the parsing, not into filling huge blank images.
#ifdef KORVA_FUZZ_LIMITE_PIXEIS
inline constexpr std::int64_t LIMITE_PIXEIS_IMAGEM = KORVA_FUZZ_LIMITE_PIXEIS;
#else
inline constexpr std::int64_t LIMITE_PIXEIS_IMAGEM = std::int64_t{1} << 25;
#endif

// Width x height pixels of `componentes` bytes (3 = RGB, 4 = RGBA), rows tightly packed with no gap bytes.
// Which row comes first is the decoder's contract (BMP and TGA: bottom row first; JPEG: top row first).
// A failed decode leaves `pixels` empty and says why in `erro`.
struct Imagem {
    std::int32_t largura = 0;
    std::int32_t altura = 0;
    std::int32_t componentes = 0;
    std::int32_t componentesFicheiro = 0;  // as stored in the file, before any conversion to RGB
    std::vector<std::uint8_t> pixels;
    std::string erro;

    bool valida() const { return erro.empty() && !pixels.empty(); }
};

inline Imagem imagemFalhada(std::string erro) {
    Imagem imagem;
    imagem.erro = std::move(erro);
    return imagem;
}

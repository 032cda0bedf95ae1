// leitores/tga.cpp — TGA header checks and BGR(A) to RGB(A) conversion without OpenGL.
#include "tga.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "bytes.h"

Imagem descodificarTga(std::span<const std::uint8_t> dados) {
    // Bytes 0-11 must match exactly: no identifier, no colour map, type 2, a zero colour-map
    // specification and a zero origin. On a mismatch, the message names the type and which of the
    // first two bytes is set.
    static constexpr std::array<std::uint8_t, 12> CABECALHO{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (dados.size() < CABECALHO.size()) return imagemFalhada("too short to be a TGA file");
    if (!std::equal(CABECALHO.begin(), CABECALHO.end(), dados.begin()))
        return imagemFalhada("not an uncompressed true-colour TGA (type " + std::to_string(dados[2]) +
                             (dados[0] != 0 ? ", with an image identifier" : "") +
                             (dados[1] != 0 ? ", with a colour map" : "") + ")");
    if (dados.size() < 18) return imagemFalhada("file ends inside the TGA header");
    // Bytes 12-17 hold the width and height (16-bit little-endian) and the depth at byte 16. The
    // descriptor at byte 17 is not read.
    const std::uint8_t* p = &dados[12];
    Imagem imagem;
    imagem.largura = le16(p);
    imagem.altura = le16(p + 2);
    const unsigned bits = p[4];
    // Refusals from here on keep the width and height already read, which imagemFalhada would not.
    auto recusar = [&imagem](std::string erro) {
        imagem.erro = std::move(erro);
        return std::move(imagem);
    };
    // le16 yields 0 to 65535, so only a zero dimension fails here.
    if (imagem.largura <= 0 || imagem.altura <= 0)
        return recusar("image size " + std::to_string(imagem.largura) + " x " +
                       std::to_string(imagem.altura));
    if (bits != 24 && bits != 32)
        return recusar(std::to_string(bits) + " bits per pixel (24 or 32 expected)");
    imagem.componentes = imagem.componentesFicheiro = static_cast<std::int32_t>(bits / 8);
    const std::size_t tamanho = static_cast<std::size_t>(imagem.largura) * imagem.altura * imagem.componentes;
    // Checked before assign, so a header claiming more pixels than the file holds allocates
    // nothing. The subtraction cannot wrap because at least 18 bytes are known to exist.
    if (dados.size() - 18 < tamanho)
        return recusar("pixel data cut short: needs " + std::to_string(tamanho) + " bytes, the file has " +
                       std::to_string(dados.size() - 18));
    imagem.pixels.assign(dados.begin() + 18, dados.begin() + 18 + static_cast<std::ptrdiff_t>(tamanho));
    // Swaps bytes 0 and 2 of each pixel, so BGR becomes RGB and BGRA becomes RGBA, with alpha
    // staying at byte 3.
    for (std::size_t i = 0; i < tamanho; i += static_cast<std::size_t>(imagem.componentes))
        std::swap(imagem.pixels[i], imagem.pixels[i + 2]);
    return imagem;
}

Imagem lerTga(const std::string& ficheiro) {
    std::vector<std::uint8_t> bytes;
    std::string erro;
    if (!lerFicheiroBinario(ficheiro, bytes, erro)) return imagemFalhada(std::move(erro));
    return descodificarTga(bytes);
}

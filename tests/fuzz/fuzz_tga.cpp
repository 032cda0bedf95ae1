// tests/fuzz/fuzz_tga.cpp — libFuzzer harness of the TGA reader.
#include <cstdint>

#include "leitores/leitores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const Imagem imagem = descodificarTga({dados, tamanho});
    // A valid TGA must hold exactly width times height times its own component count bytes; any
    // other size traps.
    if (imagem.valida() &&
        imagem.pixels.size() != static_cast<std::size_t>(imagem.largura) * imagem.altura * imagem.componentes)
        __builtin_trap();
    return 0;
}

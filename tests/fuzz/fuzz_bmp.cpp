// tests/fuzz/fuzz_bmp.cpp — libFuzzer harness of the BMP reader: any bytes, refused or decoded in bounds.
#include <cstdint>

#include "leitores/leitores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const Imagem imagem = descodificarBmp({dados, tamanho});
    if (imagem.valida() &&
        imagem.pixels.size() != static_cast<std::size_t>(imagem.largura) * imagem.altura * 3)
        __builtin_trap();
    if (!imagem.valida() && imagem.erro.empty()) __builtin_trap();
    return 0;
}

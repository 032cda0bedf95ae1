// tests/fuzz/fuzz_jpeg.cpp — libFuzzer harness of JPEG decoding: libjpeg's fatal errors must come back as
// refusals, and a decoded image is always RGB of its stated size.
#include <cstdint>

#include "leitores/leitores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const Imagem imagem = descodificarJpeg({dados, tamanho});
    if (imagem.valida() &&
        (imagem.componentes != 3 ||
         imagem.pixels.size() != static_cast<std::size_t>(imagem.largura) * imagem.altura * 3))
        __builtin_trap();
    return 0;
}

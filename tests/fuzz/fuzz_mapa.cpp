// tests/fuzz/fuzz_mapa.cpp — libFuzzer target: any bytes as a map file must read (or be refused) safely.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "world/mapa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const std::string caminho = "/tmp/korva_fuzz_mapa_" + std::to_string(::getpid()) + ".txt";
    std::FILE* ficheiro = std::fopen(caminho.c_str(), "wb");
    if (!ficheiro) return 0;
    std::fwrite(dados, 1, tamanho, ficheiro);
    std::fclose(ficheiro);

    const MapaLido mapa = lerMapa(caminho);
    // Linking must leave every index either -1 or a valid position.
    for (const auto& ramo : mapa.ramos) {
        for (int32_t indice : {ramo->indiceNodo1, ramo->indiceNodo2}) {
            if (indice < -1 || indice >= static_cast<int32_t>(mapa.nodos.size())) __builtin_trap();
        }
    }
    (void)motivoMapaInjogavel(mapa);
    return 0;
}

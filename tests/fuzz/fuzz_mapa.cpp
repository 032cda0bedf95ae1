// tests/fuzz/fuzz_mapa.cpp — libFuzzer target: any bytes as a map file must read (or be refused) safely.
#include <cstdint>
#include <string>

#include "mundo/mundo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const MapaLido mapa = lerMapaDeTexto(std::string(reinterpret_cast<const char*>(dados), tamanho));
    // Linking must leave every index either -1 or a valid position.
    for (const auto& ramo : mapa.ramos) {
        for (int32_t indice : {ramo->indiceNodo1, ramo->indiceNodo2}) {
            if (indice < -1 || indice >= static_cast<int32_t>(mapa.nodos.size())) __builtin_trap();
        }
    }
    (void)motivoMapaInjogavel(mapa);
    return 0;
}

// tests/fuzz/fuzz_3ds.cpp — libFuzzer harness of the 3DS reader: whatever the chunks claim, every index
// kept names a vertex and every per-vertex array has one entry per vertex.
#include <cstdint>

#include "desenho/desenho.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    Model_3DS modelo;
    modelo.lerDados({dados, tamanho});
    for (const auto& o : modelo.objectos) {
        const auto vertices = static_cast<std::size_t>(o.numVertices());
        if (o.normais.size() != o.vertices.size() || o.coordTextura.size() != 2 * vertices) __builtin_trap();
        for (auto v : o.faces)
            if (v >= vertices) __builtin_trap();
        for (const auto& g : o.grupos) {
            if (g.material < 0 || g.material > modelo.numMateriais()) __builtin_trap();
            for (auto v : g.indices)
                if (v >= vertices) __builtin_trap();
        }
    }
    return 0;
}

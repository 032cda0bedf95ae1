// tests/bench/imagens_modelo.cpp — start-up asset costs: the 24 sky-box BMPs of 512 x 512 (decoded, and
// decoded plus uploaded with mipmaps) and a 10 000-face 3DS model (read, and read with its texture).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "../desenho/escritores_teste.h"
#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "leitores/leitores.h"
#include "textura.h"

namespace {

namespace fs = std::filesystem;

// Writes the 24 sky BMPs and the model once, on the first call, into one fixed temporary folder;
// later calls return that path without writing again.
const fs::path& pasta() {
    static const fs::path p = [] {
        const fs::path d = fs::temp_directory_path() / "korva_bench_imagens_modelo";
        for (int i = 0; i < 24; ++i)
            teste::gravar(d / ("ceu" + std::to_string(i) + ".bmp"), teste::bmpPadrao(512, 512));
        teste::gravar(d / "models" / "BLITZ_L.3DS",
                      teste::grelha3ds(100, 50));  // 10 000 faces, 5 151 vertices
        return d;
    }();
    return p;
}

std::string ceu(int i) {
    return (pasta() / ("ceu" + std::to_string(i) + ".bmp")).string();
}

void DescodificarCeu24Bmp(benchmark::State& estado) {
    pasta();  // files written before timing
    for (auto _ : estado)
        for (int i = 0; i < 24; ++i) benchmark::DoNotOptimize(lerBmp(ceu(i)).pixels.data());
    estado.SetItemsProcessed(estado.iterations() * 24);
    // Each file counts 512 × 512 × 3 = 786 432 pixel bytes plus the 54-byte BMP header, so 786 486
    // bytes per file and 24 of those per iteration.
    estado.SetBytesProcessed(estado.iterations() * 24 * (512 * 512 * 3 + 54));
}
BENCHMARK(DescodificarCeu24Bmp)->Unit(benchmark::kMillisecond);

void CarregarCeu24BmpComMipmaps(benchmark::State& estado) {
    // Both GL benchmarks are skipped, not failed, when no hidden GL context can be opened.
    if (!contextoGlOculto("bench_imagens_modelo")) {
        estado.SkipWithError("no X display (run under xvfb-run -a)");
        return;
    }
    pasta();
    std::array<unsigned, 24> nomes{};
    for (auto _ : estado) {
        // Each texture name lands in nomes[i], so the 24 textures made in this iteration can be
        // deleted below.
        for (int i = 0; i < 24; ++i) carregarTextura(true, ceu(i), nomes[i], GL_REPLACE, true);
        // Waits for the uploads and mipmaps to finish, so their cost falls inside the timed
        // iteration rather than into a later one.
        glFinish();
        // Deleting is left out of the timing; it frees the textures so each iteration uploads all
        // 24 afresh.
        estado.PauseTiming();
        glDeleteTextures(24, nomes.data());
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * 24);
}
BENCHMARK(CarregarCeu24BmpComMipmaps)->Unit(benchmark::kMillisecond);

void LerModelo10000Faces(benchmark::State& estado) {
    const std::string ficheiro = (pasta() / "models" / "BLITZ_L.3DS").string();
    Model_3DS modelo;
    // The same model object is read into on each iteration; only the file reading is timed, with
    // no GL context needed.
    for (auto _ : estado) {
        modelo.lerFicheiro(ficheiro);
        benchmark::DoNotOptimize(modelo.objectos.data());
    }
    // Checked after the loop, so the check costs nothing in the timing; a model that is not 10 000
    // faces marks the result as an error.
    if (modelo.totalFaces() != 10000) estado.SkipWithError("the model does not have 10 000 faces");
    estado.SetItemsProcessed(estado.iterations() * modelo.totalFaces());
}
BENCHMARK(LerModelo10000Faces)->Unit(benchmark::kMillisecond);

void CarregarEDesenharModelo10000Faces(benchmark::State& estado) {
    if (!contextoGlOculto("bench_imagens_modelo")) {
        estado.SkipWithError("no X display (run under xvfb-run -a)");
        return;
    }
    const std::string ficheiro = (pasta() / "models" / "BLITZ_L.3DS").string();
    for (auto _ : estado) {
        // A new model on each iteration, so loading, texturing and one draw are all timed from
        // scratch; glFinish waits for the draw to finish.
        Model_3DS modelo;
        modelo.carregarModelo(ficheiro);
        modelo.desenharModelo();
        glFinish();
        estado.PauseTiming();
        // Frees each material's texture outside the timing, so textures do not pile up across
        // iterations.
        for (auto& m : modelo.materiais) glDeleteTextures(1, &m.textura.textura);
        estado.ResumeTiming();
    }
}
BENCHMARK(CarregarEDesenharModelo10000Faces)->Unit(benchmark::kMillisecond);

}  // namespace

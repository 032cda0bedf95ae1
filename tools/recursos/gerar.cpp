// tools/recursos/gerar.cpp — `korva-recursos gerar PASTA [DADOS]`: fills a run folder with every asset of the
// game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "comandos.h"
#include "gerar_partes.h"

namespace fs = std::filesystem;

namespace {

// The data folder of this checkout (maps, rule file), found from where this source file lies.
fs::path pastaDadosPorOmissao() {
    // `__FILE__` is the path this file was compiled from. Three parents up from
    // tools/recursos/gerar.cpp is the checkout root, so the result depends on the path given to
    // the compiler.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

// Copies every regular file below `origem` into `destino`, keeping sub-folders; returns the count.
int copiarDados(const fs::path& origem, const fs::path& destino) {
    std::vector<fs::path> ficheiros;
    for (const auto& e : fs::recursive_directory_iterator(origem))
        if (e.is_regular_file()) ficheiros.push_back(e.path());
    // Sorting gives a fixed order of copying.
    std::sort(ficheiros.begin(), ficheiros.end());
    for (const fs::path& f : ficheiros) {
        // The path relative to `origem` keeps sub-folders: DADOS/mapas/a.txt goes to
        // PASTA/mapas/a.txt, overwriting any file already there.
        fs::path alvo = destino / fs::relative(f, origem);
        fs::create_directories(alvo.parent_path());
        fs::copy_file(f, alvo, fs::copy_options::overwrite_existing);
    }
    return static_cast<int>(ficheiros.size());
}

}  // namespace

std::string Saida::caminho(const std::string& relativo) {
    // Parent folders are created and the relative path is recorded so that `comandoGerar` can
    // total the sizes. The caller writes the file.
    fs::path p = pasta_ / relativo;
    fs::create_directories(p.parent_path());
    escritos_.push_back(relativo);
    return p.string();
}

Tela reamostrar(const Tela& origem, int largura, int altura) {
    Tela destino(largura, altura);
    // `ex` and `ey` are source pixels per target pixel. For example, 620x360 down to 512x256 gives
    // about 1.21 and 1.41, so nx = ny = 2 and each target pixel takes four samples.
    const float ex = static_cast<float>(origem.largura()) / static_cast<float>(largura);
    const float ey = static_cast<float>(origem.altura()) / static_cast<float>(altura);
    // Each target pixel averages a grid of samples of the source, bilinearly interpolated, over its
    // footprint.
    const int nx = std::max(1, static_cast<int>(std::ceil(ex))),
              ny = std::max(1, static_cast<int>(std::ceil(ey)));
    auto amostra = [&](float x, float y) {
        // Subtracting 0.5 turns a position measured from pixel corners into pixel-centre index
        // space. Clamping repeats the border pixels.
        x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(origem.largura() - 1));
        y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(origem.altura() - 1));
        int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        int x1 = std::min(x0 + 1, origem.largura() - 1), y1 = std::min(y0 + 1, origem.altura() - 1);
        float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
        Rgba a = misturar(origem.em(x0, y0), origem.em(x1, y0), tx);
        Rgba b = misturar(origem.em(x0, y1), origem.em(x1, y1), tx);
        return misturar(a, b, ty);
    };
    for (int j = 0; j < altura; ++j)
        for (int i = 0; i < largura; ++i) {
            Rgba soma{0, 0, 0, 0};
            for (int b = 0; b < ny; ++b)
                for (int a = 0; a < nx; ++a) {
                    // Sample a of nx sits at (a + 0.5) / nx across target pixel i, then is scaled
                    // into source coordinates.
                    float x =
                        (static_cast<float>(i) + (static_cast<float>(a) + 0.5f) / static_cast<float>(nx)) *
                        ex;
                    float y =
                        (static_cast<float>(j) + (static_cast<float>(b) + 0.5f) / static_cast<float>(ny)) *
                        ey;
                    Rgba c = amostra(x, y);
                    // Weight colours by alpha so that clear pixels do not darken the edges of what is
                    // painted.
                    soma.r += c.r * c.a;
                    soma.g += c.g * c.a;
                    soma.b += c.b * c.a;
                    soma.a += c.a;
                }
            Rgba& d = destino.em(i, j);
            const float n = static_cast<float>(nx * ny);
            // Colour is divided by the summed alpha, while alpha is averaged over all nx × ny
            // samples. A pixel whose samples are all clear keeps the value `Tela(largura, altura)`
            // gave it.
            if (soma.a > 0) d = Rgba{soma.r / soma.a, soma.g / soma.a, soma.b / soma.a, soma.a / n};
        }
    return destino;
}

int comandoGerar(int argc, char** argv) {
    // Exit code 2 means wrong usage, and 1 means any exception below.
    if (argc < 2 || argc > 3) {
        std::fputs("usage: korva-recursos gerar PASTA [DADOS]\n", stderr);
        return 2;
    }
    const auto inicio = std::chrono::steady_clock::now();
    const fs::path pasta = argv[1];
    const fs::path dados = argc == 3 ? fs::path(argv[2]) : pastaDadosPorOmissao();
    try {
        fs::create_directories(pasta);
        int copiados = 0;
        std::error_code erro;
        // The `error_code` overload turns a missing data folder into a warning instead of an
        // exception.
        if (fs::is_directory(dados, erro)) {
            copiados = copiarDados(dados, pasta);
        } else {
            std::fprintf(stderr, "korva-recursos: no data folder %s; only generated files are written\n",
                         dados.string().c_str());
        }
        Saida saida(pasta);
        gerarCena(saida);
        gerarCeus(saida);
        gerarMenus(saida);
        gerarCamiao(saida);
        gerarSons(saida);
        // Previews go under PASTA/mapas, where the copied maps land.
        int previsoes = gerarPrevisoes(saida, pasta / "mapas");

        uintmax_t bytes = 0;
        // Only files requested through `Saida::caminho` are summed; copied data files are not in
        // the megabyte total.
        for (const std::string& f : saida.escritos()) bytes += fs::file_size(pasta / f);
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        std::printf(
            "korva-recursos: %zu files generated (%d map previews), %d copied from %s, %.1f MB in %.2f s\n",
            saida.escritos().size(), previsoes, copiados, dados.string().c_str(),
            static_cast<double>(bytes) / 1e6, segundos);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korva-recursos: %s\n", e.what());
        return 1;
    }
}

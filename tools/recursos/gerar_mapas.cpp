// tools/recursos/gerar_mapas.cpp — map previews: NAME.jpg beside each map of a folder, read through the
// game's map reader.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gerar_partes.h"
#include "mundo/mundo.h"
#include "previsao_mapa.h"

namespace fs = std::filesystem;

int gerarPrevisoes(Saida& saida, const fs::path& mapas) {
    std::error_code erro;
    if (!fs::is_directory(mapas, erro)) return 0;
    // Every map file of the folder, whatever its extension: the catalogue pairs each with NAME.jpg, where
    // NAME is the file name up to its first dot.
    std::vector<fs::path> ficheiros;
    for (const auto& e : fs::directory_iterator(mapas))
        if (e.is_regular_file() && e.path().extension() != ".jpg") ficheiros.push_back(e.path());
    std::sort(ficheiros.begin(), ficheiros.end());
    Fonte fonte(FONTE_NEGRITO);
    for (const fs::path& f : ficheiros) {
        const std::string nome = f.filename().string();
        const std::string base = nome.substr(0, nome.find('.'));
        MapaLido mapa = lerMapa(f.string());
        for (const ProblemaMapa& p : mapa.problemas)
            std::fprintf(stderr, "korva-recursos: %s:%d: %s\n", f.string().c_str(), p.linha, p.texto.c_str());
        escreverJpeg(saida.caminho("mapas/" + base + ".jpg"), quantizar(previsaoMapa(mapa, base, fonte), 3));
    }
    return static_cast<int>(ficheiros.size());
}

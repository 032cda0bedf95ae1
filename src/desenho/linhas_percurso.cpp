// desenho/linhas_percurso.cpp — the route panel's lines.
#include "linhas_percurso.h"

#include <algorithm>

#include "mundo/mundo.h"

std::vector<LinhaPercurso> linhasPercurso(const std::vector<Nodo*>& percurso, int maxLinhas) {
    // Plain junctions in a row read as one line: the player follows the stops, not every crossing.
    std::vector<LinhaPercurso> linhas;
    std::vector<size_t> nosDaLinha;  // how many route nodes each line stands for
    size_t cruzamentos = 0;
    const auto fecharCruzamentos = [&] {
        if (cruzamentos == 0) return;
        linhas.push_back(
            {cruzamentos == 1 ? "1 cruzamento" : std::to_string(cruzamentos) + " cruzamentos", nullptr});
        nosDaLinha.push_back(cruzamentos);
        cruzamentos = 0;
    };
    for (const Nodo* n : percurso) {
        if (!n) continue;
        if (!n->pontoEntrega) {
            ++cruzamentos;
            continue;
        }
        fecharCruzamentos();
        linhas.push_back({nomeLugar(*n), n});
        nosDaLinha.push_back(1);
    }
    fecharCruzamentos();
    const size_t cabem = static_cast<size_t>(std::max(maxLinhas, 1));
    if (linhas.size() <= cabem) return linhas;
    size_t fora = 0;
    for (size_t i = cabem - 1; i < linhas.size(); ++i) fora += nosDaLinha[i];
    linhas.resize(cabem - 1);
    linhas.push_back({"… mais " + std::to_string(fora), nullptr});
    return linhas;
}

// desenho/linhas_percurso.cpp — the route panel's lines.
#include "desenho/linhas_percurso.h"

#include <algorithm>

std::vector<LinhaPercurso> linhasPercurso(const std::vector<Nodo*>& percurso, int maxLinhas) {
    const size_t cabem = static_cast<size_t>(std::max(maxLinhas, 1));
    const bool corta = percurso.size() > cabem;
    const size_t mostrados = corta ? cabem - 1 : percurso.size();
    std::vector<LinhaPercurso> linhas;
    for (size_t i = 0; i < mostrados; ++i) {
        const Nodo* n = percurso[i];
        linhas.push_back({n->idPontoEntrega.empty() ? n->idNodo : n->idNodo + " - " + n->idPontoEntrega, n});
    }
    if (corta) linhas.push_back({"… mais " + std::to_string(percurso.size() - mostrados), nullptr});
    return linhas;
}

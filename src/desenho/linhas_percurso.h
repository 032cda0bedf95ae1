// desenho/linhas_percurso.h — the lines of the route panel: one per route node, cut short with "… mais n".
#pragma once

#include <string>
#include <vector>

#include "mundo/mundo.h"

struct LinhaPercurso {
    std::string texto;
    const Nodo* nodo = nullptr;  // the delivery point whose shape marks the line; null for the others
};

// At most `maxLinhas` lines (at least one): each delivery point of `percurso` by its name
// (mundo/nomes_lugares.h), each run of plain junctions between them as one line "n cruzamentos"; when they
// do not fit, the first ones and a last line "… mais n" for the n route nodes left out.
std::vector<LinhaPercurso> linhasPercurso(const std::vector<Nodo*>& percurso, int maxLinhas);

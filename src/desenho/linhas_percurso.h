// desenho/linhas_percurso.h — the lines of the route panel: one per route node, cut short with "… mais n".
#pragma once

#include <string>
#include <vector>

#include "mundo/mundo.h"

struct LinhaPercurso {
    std::string texto;
    const Nodo* nodo = nullptr;  // the node whose colour marks the line; null for the "more" line
};

// At most `maxLinhas` lines (at least one): every node of `percurso` as "id - delivery point", or, when they
// do not fit, the first ones and a last line "… mais n" for the n left out.
std::vector<LinhaPercurso> linhasPercurso(const std::vector<Nodo*>& percurso, int maxLinhas);

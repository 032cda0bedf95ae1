// tools/mapa/verificacao.h — everything a map author should fix, found with the game's own loader.
#pragma once

#include <vector>

#include "mundo/mundo.h"

// The problems of a map read by lerMapa, in line order (line 0, the whole file, first): the reader's format
// problems, then names that link to nothing, duplicate or unsafe names, touching junction discs, parcels for
// a junction where the truck never stops, delivery points no route can reach at the start, limits written at
// a road's fim end (never exported), too many parcels and whatever keeps the game from starting on it.
std::vector<ProblemaMapa> verificarMapa(MapaLido& mapa);

// janela/conducao.h — the truck drives itself along the route, round every junction, one step per tick.
#pragma once

#include "mundo/geometria.h"
#include "mundo/mundo.h"

// The player's truck is within FACTOR_CHEGADA of the node's radius of its centre.
bool chegouAoNo(const Nodo& nodo);
// Places the truck at its start node, just inside the junction, facing away from nodoAnterior.
void colocarCamiao();
// One motion step: along the road, up or down the slope, or round the junction.
void passoConducao();
// Takes the next route node as the target, or returns to planning when the route is empty.
void avancarPercurso();
// The per-tick decision while driving.
void tickConducao();

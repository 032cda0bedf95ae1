// tools/mapa/alcance.h — which delivery points no route of the map can reach when the game starts.
#pragma once

#include <string>
#include <vector>

#include "mundo/mundo.h"

// A delivery point with parcels that the truck cannot reach from its start node at the map's start time.
struct PontoInalcancavel {
    size_t encomenda = 0;  // the first parcel bound for it
    std::string nodo;
    std::string ponto;
};

// The delivery points, other than the start node, that no route from the start can reach at the clock's
// start time. A route reaching a point drives every leg with that point's own parcels on board, and with the
// parcels that have no delivery point (they are never unloaded), so it uses only the roads open to those
// parcels and to the truck's size at that time; a point outside that network is reported. (A point inside it
// may still be cut off by the order the other cargo forces; the route planner says so for a given moment.)
std::vector<PontoInalcancavel> pontosInalcancaveis(const MapaLido& mapa);

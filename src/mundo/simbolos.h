// mundo/simbolos.h — a shape for every delivery point, so parcels and their junctions are told apart
// without relying on colour (several points may share one, and not every player sees red from green).
#pragma once

#include <cstdint>
#include <string>

struct Grafo;

inline constexpr int32_t NUM_SIMBOLOS = 8;
// Circle, triangle, square, diamond, plus, star, cross, downward triangle.

// The shape of junction i: its place among the map's delivery points (in node order), round the
// NUM_SIMBOLOS shapes; -1 when i is not a delivery point or not a node.
int32_t simboloDoNodo(const Grafo& grafo, int32_t i);
// The shape of the delivery point a parcel goes to (by node name, as the map names it); -1 when none.
int32_t simboloDoDestino(const Grafo& grafo, const std::string& destino);

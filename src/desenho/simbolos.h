// desenho/simbolos.h — drawing the delivery point shapes of mundo/simbolos.h.
#pragma once

#include <cstdint>

// Shape s (0 .. NUM_SIMBOLOS - 1) of radius 1 about the origin in the xy plane: filled in colour (r, g, b)
// with a dark rim, so it reads on light and dark ground alike. Nothing for s < 0.
void desenharSimbolo(int32_t s, float r, float g, float b, float alfa = 1);
// The same shape, opaque, recorded into `l` at its current matrix.
class Lotes;
void gravarSimbolo(Lotes& l, int32_t s, float r, float g, float b);
// Only the filled shape, in the current colour.
void preencherSimbolo(int32_t s);

// render/paineis.h — the 2D panels over the scene: the clock and the route still to drive.
#pragma once

#include <cstdint>

// The clock strip's background and two lines, in the current 180 x 60 panel projection.
void desenharRelogio(int32_t segundos, int32_t hora, int32_t minuto);

void desenharPainelTempo();
void desenharPainelPercurso();

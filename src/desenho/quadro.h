// desenho/quadro.h — one frame of the screen of the game's state. Drawing only reads what it is given: the
// game, and the menu, bay and camera records; it changes none of them and loads nothing.
#pragma once

#include "partida/partida.h"

// Draws the frame of `jogo.estado` (the menu, the 3D scene with its panels, or the bay screen) into the
// current OpenGL context, without swapping.
void desenharQuadro(const Jogo& jogo);

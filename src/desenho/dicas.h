// desenho/dicas.h — what the screens say to a player: the hint line at the bottom, the help overlay with
// every key, the driving read-out beside the clock and the "PAUSA" banner.
#pragma once

#include <string>
#include <vector>

#include "partida/partida.h"

// Height in pixels of the hint strip at the bottom of the window that shows `texto` across `largura` pixels
// (`grande` for a first game): one line, or more when even smaller letters do not fit.
int alturaDica(const std::string& texto, bool grande, int largura);
// The hint line across the bottom of the window, left of `direita` pixels at its right; wrapped onto a
// second line when it does not fit. Larger on a first game.
void desenharDica(const std::string& texto, bool grande, int direita);
// The hint `texto` ("key: action · key: action …") in lines of at most `largura` pixels at `escala`: a line
// breaks only between two items, so a key never parts from its action; an item wider than a line on its
// own is wrapped at its spaces.
std::vector<std::string> quebrarDica(const std::string& texto, double largura, double escala);
// The full key list over the middle of the window (linhasAjuda()).
void desenharAjuda();
// Next stop (name, shape, distance) and deliveries done and left, in a box right of the clock strip whose
// bottom is at `y` pixels.
void desenharPainelConducao(const PainelConducao& painel, int y);
// A large "PAUSA" with a line under it saying how to go on, at the top of the window.
void desenharPausa();

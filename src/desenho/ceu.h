// desenho/ceu.h — the sky box behind the scene: day or night, clear or cloudy, turning with the view.
#pragma once

#include <limits>

#include "camara.h"
#include "partida/partida.h"

// The map's sky: the first of its six faces among the 24 (day 0, night 12; cloudy +6), from the start
// hour and the first weather record's cloudy flag.
int indiceCeu(const Jogo& jogo);
// Loads the faces of the map's sky (once per sky; failed faces stay untextured). When a map starts, not
// while drawing.
void prepararCeu(const Jogo& jogo);
// Loads the six faces of sky 0 to 3 (day clear, day cloudy, night clear, night cloudy) once.
void carregarFacesCeu(int ceu);
// Draws the cube of the map's sky in eye coordinates at the view's angles, after the opaque ground: it
// fills only the pixels left empty, and the picture is the same as a sky drawn first with the depth test
// off. Needs the depth test on with GL_LEQUAL. The pixels the ground covers still cost about half a drawn
// one; the parts of the cube seen more than `depressaoCoberta` radians below the horizontal, where the
// ground covers every pixel (depressaoSobChao), are cut away before they are rasterised.
void desenharCeu(const Jogo& jogo, const AngulosCeu& angulos,
                 double depressaoCoberta = std::numeric_limits<double>::quiet_NaN());

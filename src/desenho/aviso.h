// desenho/aviso.h — a short notice over the 3D screens ("no road to that junction", "the GPS found no
// route"), shown for a few seconds and then gone.
#pragma once

#include <string>

inline constexpr int DURACAO_AVISO_MS = 3000;

// Shows `texto` for `ms` milliseconds of game ticks, replacing any notice on screen.
void mostrarAviso(const std::string& texto, int ms = DURACAO_AVISO_MS);
// The notice on screen; empty when none.
const std::string& avisoActual();
// `ms` milliseconds have passed; true when the notice has just gone (the screen must be redrawn).
bool passarTempoAviso(int ms);

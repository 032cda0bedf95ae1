// render/texto.h — stroke-font text centred on a point, for labels and panels.
#pragma once

#include <string>

// Draws `texto` in the GLUT Roman stroke font, centred at (x, y) in the current matrix, scaled by `escala`.
void textoCentrado(const std::string& texto, double x, double y, double z, double escala);
// Draws `texto` in the stroke font from the current origin, in font units.
void tracarTexto(const std::string& texto);
// Stroke width of `texto` in font units.
double larguraTexto(const std::string& texto);
// `texto` (UTF-8) in the characters the stroke font has: accented letters lose their accents, dashes become
// "-", the ellipsis "...", anything else (and broken sequences) "?".
std::string textoTracavel(const std::string& texto);

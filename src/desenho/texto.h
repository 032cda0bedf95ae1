// desenho/texto.h — text centred on a point, for labels, panels and messages: the system's TrueType face
// when it was found at start-up (render/fonte.h), otherwise the GLUT Roman stroke font.
#pragma once

#include <string>
#include <vector>

// Draws `texto` centred at (x, y) in the current matrix, scaled by `escala` (stroke-font units: capitals
// are 119.05 high), in the current colour. UTF-8 and Latin-1 texts both show whole.
void textoCentrado(const std::string& texto, double x, double y, double z, double escala);
// Draws `texto` from the current origin along +x with its baseline at y = 0, in stroke-font units.
void tracarTexto(const std::string& texto);
// Width of `texto` in stroke-font units.
double larguraTexto(const std::string& texto);
// `texto` (UTF-8) in the characters the stroke font has: accented letters lose their accents, dashes become
// "-", the ellipsis "...", anything else (and broken sequences) "?".
std::string textoTracavel(const std::string& texto);
// Splits `texto` at blanks into lines no wider than `largura` at `escala` (a longer word keeps its line).
std::vector<std::string> quebrarLinhas(const std::string& texto, double largura, double escala);
// While `destino` is set, every text drawn is appended to it (what a player reads; for tests). Null stops.
void registarTextos(std::vector<std::string>* destino);

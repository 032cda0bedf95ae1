// desenho/fonte.h — text in a TrueType face of the system (DejaVu Sans), drawn from a glyph atlas texture.
//
// Units are those of the GLUT Roman stroke font, so callers keep their scales: the capital height is
// 119.05 units and the baseline is at y = 0. Without a font file the text falls back to the stroke font.
#pragma once

#include <string>
#include <vector>

// Where DejaVu Sans is looked for, in order: Debian and Ubuntu first, then other distributions' folders.
const std::vector<std::string>& caminhosFonte();

// Opens the first font among `caminhos` and builds its glyph atlas (Latin-1 and a few punctuation marks);
// needs a current OpenGL context. When none opens it prints one line and returns false: text is then
// drawn with the stroke font. A second call replaces the atlas.
bool carregarFonte(const std::vector<std::string>& caminhos = caminhosFonte());
bool fonteCarregada();
// Drops the atlas (back to the stroke font).
void descarregarFonte();

// The characters of a text: UTF-8 when the bytes are well-formed UTF-8, otherwise Latin-1 (one byte, one
// character), so map files in either encoding show their names whole.
std::u32string pontosDeCodigo(const std::string& texto);

// Width of a text in stroke-font units, in the loaded font (0 when none is loaded).
double larguraFonte(const std::u32string& texto);
// Draws a text from the current origin along +x, baseline at y = 0, in the current colour and alpha.
// Leaves every OpenGL state as it found it. Does nothing when no font is loaded.
void desenharFonte(const std::u32string& texto);

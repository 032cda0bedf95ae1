// desenho/passos.h — marks between the passes of a 3D frame, so a benchmark can time each pass.
//
// The frame's code calls marcarPasso as each pass ends; nothing happens unless a benchmark installed a
// marker (it waits for the renderer there and reads the clock). The game never installs one.
#pragma once

enum class Passo { Ceu, Chao, Estradas, Fachadas, Camiao, Etiquetas, Paineis, Total };

inline constexpr const char* NOMES_PASSOS[] = {"céu",    "chão",      "estradas", "fachadas",
                                               "camião", "etiquetas", "painéis"};

using MarcadorPassos = void (*)(Passo acabado);

// Installs (or, with nullptr, removes) the function called as each pass ends.
void definirMarcadorPassos(MarcadorPassos marcador);
// The pass `acabado` has been drawn.
void marcarPasso(Passo acabado);

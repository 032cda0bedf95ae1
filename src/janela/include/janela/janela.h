// janela/janela.h — the face of janela: the window and what a harness drives without GLUT's main loop. The
// only header other folders include; the rest of src/janela is private to it (its include folder is not on
// their path).
#pragma once

// clang-format off
#include "../../executar.h"  // carrying out what the rules answer
#include "../../relogio.h"  // the game tick
#include "../../entrada.h"  // keys and clicks
#include "../../arranque.h"  // start-up
#include "../../janela_glut.h"  // the GLUT window
#include "../../torneio_jogador.h"  // the player's tournament calls
// clang-format on

// partida/partida.h — the face of partida: the game: its record and every rule that changes it. The only
// header other folders include; the rest of src/partida is private to it (its include folder is not on their
// path).
#pragma once

// clang-format off
#include "../../jogo.h"  // the record Jogo
#include "../../partida.h"  // the rules
#include "../../janela.h"  // what the rules and drawing ask of the window
#include "../../percurso_mapa.h"  // the route as the map shows it
#include "../../textos_ecra.h"  // the screens' texts
#include "../../resumo_partida.h"  // the end of a game's summary
// clang-format on

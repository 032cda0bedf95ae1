// janela/torneio_jogador.h — the player and the tournaments in the running game: the player file loaded at
// start, the waiting scores sent again, the player screen, the tournament list and the end of a game's
// score (best time, queue, submission, ranking screen). The rules are in torneio/; this only joins them to
// the game's folders, the menu record and the game tick.
#pragma once

#include <string>

#include "menus/menus.h"
#include "relogio.h"

// At start-up, after the folders: reads the player file (a refused one is named on the console and the
// game goes on with no player) and sends the waiting scores, if any, beside the window.
void prepararJogador();
// The end of a game on the map file `caminhoMapa` with this score: records the best time, puts the score
// in the queue and starts sending it; the ranking screen shows "a enviar" until recolherRanking.
void enviarPontuacaoFinal(const std::string& caminhoMapa, int segundos, bool demonstracao);
// recolherRanking and rankingEmEspera (janela/relogio.h) are defined here: every game tick hands a
// finished sending to the ranking screen, a finished list to the tournament screen and reports a finished
// start-up sending.
// Whether a tournament call (a score, the list, the start-up sending) is still running beside the window.
bool chamadasTorneioEmCurso();
// A tournament or player-screen entry the rules passed to the window (Efeitos::accaoTorneio).
void executarAccaoTorneio(Entrada codigo);
// The player screen, filled from the player file.
void abrirEcraJogador();
// Saves the player screen (the message line says how it went).
void guardarEcraJogador();
// A key on the player screen: Enter saves (or runs the highlighted button), ESC leaves, Tab goes to the next
// field, anything else types into the field.
void teclaEcraJogador(unsigned char tecla);
// The tournament list for catalogue entry `indiceMapa`, fetched beside the window.
void abrirTorneios(int indiceMapa);
// The list's row `indice` becomes the map's tournament (remembered in the player file).
void escolherTorneio(int indice);

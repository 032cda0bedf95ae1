// janela/relogio.h — the end of a game's score on its way to the tournament, beside the window.
#pragma once

#include <cstdint>

// Starts submitting `pontuacao` on its own thread; a newer submission drops an older one, so a late answer
// can never reach a newer game's ranking.
void enviarPontuacao(int32_t pontuacao);
// Called every game tick: once the submission has ended, prints its fault report if any, hands the lines
// to the ranking screen and asks for a redraw. True when it did.
bool recolherRanking();
// True while a submission's answer is awaited.
bool rankingEmEspera();

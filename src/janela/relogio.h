// janela/relogio.h — the end of a game: the score printed and submitted, then the ranking screen.
#pragma once

// Runs when planning finds no parcel left: prints "FIM DO JOGO" and the score, starts the submission,
// pauses 1.5 s and shows the ranking screen, which waits for the answer (janela/torneio_jogador.h).
void terminarJogo();

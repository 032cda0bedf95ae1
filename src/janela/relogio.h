// janela/relogio.h — the end of a game: the score printed and submitted, then the ranking screen.
#pragma once

// Runs when planning finds no parcel left: prints "FIM DO JOGO" and the score, starts the submission,
// pauses 1.5 s and shows the ranking screen, which waits for the answer.
void terminarJogo();
// Called every game tick: once the submission has ended, prints its fault report if any, hands the lines
// to the ranking screen and asks for a redraw. True when it did.
bool recolherRanking();
// True while a submission's answer is awaited.
bool rankingEmEspera();

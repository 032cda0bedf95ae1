// shell/relogio.h — the end of a game: the score printed and submitted, then the ranking screen.
#pragma once

// Runs when planning finds no parcel left: prints "FIM DO JOGO" and the score, submits it, pauses 1.5 s
// and shows the ranking in the menu.
void terminarJogo();

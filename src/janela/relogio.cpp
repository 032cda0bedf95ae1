// janela/relogio.cpp — the end of a game's submission: the score goes to the player's queue and on to the
// tournament beside the window (janela/torneio_jogador.cpp), whose answer the game tick hands to the
// ranking screen.
#include "relogio.h"

#include "partida/partida.h"
#include "torneio_jogador.h"

void enviarPontuacao(int32_t pontuacao) {
    enviarPontuacaoFinal(jogo->mapa.nomeMapa, pontuacao, autopilotoActivo());
}

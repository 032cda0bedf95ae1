// janela/relogio.cpp — the game clock (seconds of driving and loading are the score) and the end of a game.
#include "janela/relogio.h"

#include <climits>
#include <cstdio>

#include "janela/autopiloto.h"
#include "janela/jogo.h"
#include "janela/torneio_jogador.h"
#include "menus/menu.h"
#include "mundo/constantes.h"
#include "partida/janela.h"

void tickRelogio(int) {
    janela().agendar(PERIODO_RELOGIO_MS, tickRelogio, 0);
    // Planning and the menu cost no game time; driving and the bay do.
    const bool conta = jogo->estado == ESTADO_CONDUCAO || jogo->estado == ESTADO_CARGA;
    if (conta && jogo->tempoDecorrido < INT32_MAX) jogo->tempoDecorrido += 1;
    // The bay screen shows the clock and has no other timer to redraw it.
    if (jogo->estado == ESTADO_CARGA) janela().pedirRedesenho();
}

void terminarJogo() {
    std::fputs("FIM DO JOGO\n", stdout);
    std::fflush(stdout);
    std::printf("PONTUACAO: %d\n", jogo->tempoDecorrido);
    std::fflush(stdout);
    // The exchange runs beside the window: the ranking screen waits for it without freezing.
    menu.pontuacao = jogo->tempoDecorrido;
    enviarPontuacaoFinal(jogo->nomeMapa, jogo->tempoDecorrido, autopilotoActivo());
    janela().dormir(1500);
    mudarEstado(ESTADO_MENU);
    // The game is over: nothing is left to resume, and the ranking screen leads back to the menu or to a
    // new game on the same map.
    jogo->jogoIniciado = false;
    estadoGuardado = 0;
    menu.ecraMenu = ECRA_RANKING;
    menu.realce = ENTRADA_MENU_PRINCIPAL;
    menu.accaoPendente = 0;
    recolherRanking();  // the answer often arrives during the pause
}

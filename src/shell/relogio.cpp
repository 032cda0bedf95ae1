// shell/relogio.cpp — the game clock (seconds of driving and loading are the score) and the end of a game.
#include "shell/relogio.h"

#include <climits>
#include <cstdio>

#include "menus/menu.h"
#include "partida/janela.h"
#include "shell/jogo.h"
#include "tournament/torneio.h"
#include "world/constantes.h"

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
    menu.linhasRanking = submeterPontuacao(static_cast<double>(jogo->tempoDecorrido));
    janela().dormir(1500);
    mudarEstado(ESTADO_MENU);
    menu.ecraMenu = ECRA_RANKING;
    jogo->jogoIniciado = true;
}

// janela/relogio.cpp — the game clock (seconds of driving and loading are the score) and the end of a game.
#include "janela/relogio.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "janela/jogo.h"
#include "menus/menu.h"
#include "mundo/constantes.h"
#include "partida/janela.h"
#include "partida/resumo_partida.h"
#include "partida/textos_ecra.h"
#include "torneio/endereco_torneio.h"
#include "torneio/envio_pontuacao.h"

namespace {

// The submission of the last end of game while its answer is awaited. A newer end of game replaces it,
// so a late answer can never reach a newer game's ranking.
std::unique_ptr<EnvioPontuacao> envioEmCurso;

}  // namespace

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
    menu.linhasRanking.clear();
    menu.rankingPendente = true;
    envioEmCurso =
        std::make_unique<EnvioPontuacao>(enderecoTorneio(), static_cast<double>(jogo->tempoDecorrido));
    menu.pontuacao = jogo->tempoDecorrido;
    ResumoPartida resumo;
    resumo.segundos = jogo->tempoDecorrido;
    resumo.entregas = static_cast<int>(jogo->entregues.size());
    resumo.comprimento = jogo->comprimentoConduzido;
    resumo.comprimentoGps = std::max(jogo->comprimentoGps, 0.0);
    const auto melhor = melhoresTempos.find(jogo->nomeMapa);
    resumo.melhorAntes = melhor != melhoresTempos.end() ? melhor->second : -1;
    if (resumo.melhorAntes < 0 || resumo.segundos < resumo.melhorAntes)
        melhoresTempos[jogo->nomeMapa] = resumo.segundos;
    menu.linhasResumo = linhasResumo(resumo);
    janela().dormir(1500);
    mudarEstado(ESTADO_MENU);
    // The game is over: nothing is left to resume, and the ranking screen leads back to the menu or to a
    // new game on the same map.
    jogo->jogoIniciado = false;
    primeiroJogo = false;  // the hints get smaller from now on
    estadoGuardado = 0;
    menu.ecraMenu = ECRA_RANKING;
    menu.realce = ENTRADA_MENU_PRINCIPAL;
    menu.accaoPendente = 0;
    recolherRanking();  // the answer often arrives during the pause
}

bool recolherRanking() {
    if (!envioEmCurso || !envioEmCurso->terminado()) return false;
    const RespostaTorneio& resposta = envioEmCurso->resposta();
    if (!resposta.relatorioFalha.empty()) {
        std::fputs(resposta.relatorioFalha.c_str(), stdout);
        std::fflush(stdout);
    }
    menu.linhasRanking = resposta.linhas;
    menu.rankingPendente = false;
    envioEmCurso.reset();
    janela().pedirRedesenho();
    return true;
}

bool rankingEmEspera() {
    return envioEmCurso != nullptr;
}

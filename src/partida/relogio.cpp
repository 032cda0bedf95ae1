// partida/relogio.cpp — the game's clock and step: seconds of driving and loading are the score; the end of
// a game.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "menus/menus.h"
#include "partida.h"
#include "redesenho.h"
#include "resumo_partida.h"
#include "textos_ecra.h"

Efeitos passoRelogio(Jogo& jogo) {
    Efeitos efeitos;
    // Planning and the menu cost no game time; driving and the bay do.
    const bool conta = jogo.estado == ESTADO_CONDUCAO || jogo.estado == ESTADO_CARGA;
    if (conta && jogo.viagem.tempoDecorrido < INT32_MAX) jogo.viagem.tempoDecorrido += 1;
    // The bay screen and the driving view show the clock's seconds.
    efeitos.redesenhar = conta;
    return efeitos;
}

Efeitos terminarJogo(Jogo& jogo) {
    std::fputs("FIM DO JOGO\n", stdout);
    std::fflush(stdout);
    std::printf("PONTUACAO: %d\n", jogo.viagem.tempoDecorrido);
    std::fflush(stdout);
    Efeitos efeitos = mudarEstado(jogo, ESTADO_MENU);
    efeitos.fimDeJogo = true;
    // The game is over: nothing is left to resume, and the ranking screen, which waits for the tournament's
    // answer, leads back to the menu or to a new game on the same map.
    jogo.viagem.jogoIniciado = menu.jogoEmCurso = false;
    jogo.estadoGuardado = ESTADO_NENHUM;
    menu.linhasRanking.clear();
    menu.rankingPendente = true;
    menu.pontuacao = jogo.viagem.tempoDecorrido;
    ResumoPartida resumo;
    resumo.segundos = jogo.viagem.tempoDecorrido;
    resumo.entregas = static_cast<int>(jogo.viagem.entregues.size());
    resumo.comprimento = jogo.viagem.comprimentoConduzido;
    resumo.comprimentoGps = std::max(jogo.viagem.comprimentoGps, 0.0);
    const auto melhor = melhoresTempos.find(jogo.mapa.nomeMapa);
    resumo.melhorAntes = melhor != melhoresTempos.end() ? melhor->second : -1;
    if (resumo.melhorAntes < 0 || resumo.segundos < resumo.melhorAntes)
        melhoresTempos[jogo.mapa.nomeMapa] = resumo.segundos;
    menu.linhasResumo = linhasResumo(resumo);
    primeiroJogo = false;  // the hints get smaller from now on
    menu.ecraMenu = ECRA_RANKING;
    menu.realce = ENTRADA_MENU_PRINCIPAL;
    menu.accaoPendente = ENTRADA_NENHUMA;
    return efeitos;
}

Efeitos passoJogo(Jogo& jogo, bool rankingEmEspera) {
    const QuadroMostrado antes = quadroMostrado(jogo);
    Efeitos efeitos;
    if (jogo.estado == ESTADO_PLANEAMENTO && jogo.viagem.encomendas.empty()) efeitos |= terminarJogo(jogo);
    if (jogo.estado == ESTADO_CONDUCAO) efeitos |= tickConducao(jogo);
    efeitos |= passoAjudaBaia(jogo);
    efeitos |= passoAutopiloto(jogo, rankingEmEspera || efeitos.fimDeJogo);
    // A still picture costs nothing: the 3D views are drawn again only when what they show moved.
    if (!(quadroMostrado(jogo) == antes)) efeitos.redesenhar = true;
    return efeitos;
}

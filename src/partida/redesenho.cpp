// partida/redesenho.cpp — what the 3D views show that moves by itself, and whether it changed.
#include "partida/redesenho.h"

#include "partida/jogo.h"

QuadroMostrado quadroMostrado(const Jogo& jogo) {
    QuadroMostrado q;
    q.estado = jogo.estado;
    if (!jogo.camioes.empty() && jogo.camioes[0]) {
        const Camiao& c = *jogo.camioes[0];
        q.x = c.posicao.x, q.y = c.posicao.y, q.z = c.posicao.z;
        q.rumo = c.rumo, q.inclinacao = c.inclinacao;
    }
    q.segundos = jogo.tempoDecorrido;
    q.percurso = jogo.percurso.size();
    q.seguinte = jogo.nodoSeguinte;
    return q;
}

bool PedidoRedesenho::mudou(const QuadroMostrado& agora) {
    if (algum_ && agora == ultimo_) return false;
    ultimo_ = agora;
    algum_ = true;
    return true;
}

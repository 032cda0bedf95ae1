// partida/redesenho.cpp — what the 3D views show that moves by itself.
#include "redesenho.h"

#include "jogo.h"

QuadroMostrado quadroMostrado(const Jogo& jogo) {
    QuadroMostrado q;
    q.estado = static_cast<int32_t>(jogo.estado);
    const Viagem& v = jogo.viagem;
    // With no truck, position and heading stay zero, so two frames without a truck compare equal.
    if (!v.camioes.empty() && v.camioes[0]) {
        const Camiao& c = *v.camioes[0];
        q.x = c.posicao.x, q.y = c.posicao.y, q.z = c.posicao.z;
        q.rumo = c.rumo, q.inclinacao = c.inclinacao;
    }
    q.segundos = v.tempoDecorrido;
    q.percurso = v.percurso.size();
    q.seguinte = v.nodoSeguinte;
    return q;
}

// partida/percurso.cpp — the route: the GPS's answer (and the memory of it) and the junctions clicked.
#include <cstdio>

#include "partida/partida.h"
#include "rota/gps.h"
#include "rota/qualidade_percurso.h"

bool consultarGps(Jogo& jogo) {
    Nodo* inicio = noDoCamiao(jogo);
    if (!inicio || !jogo.prolog || !jogo.mapa.grafo) {
        avisarSemPercurso();
        return false;
    }
    const int32_t minutos = jogo.viagem.tempoDecorrido / 60;
    std::vector<Nodo*> percurso;
    std::vector<std::string> fora;
    if (!percursoDoGps(minutos, *jogo.prolog, *inicio, jogo.viagem.entregues, *jogo.mapa.grafo, percurso,
                       fora)) {
        avisarSemPercurso();
        return false;
    }
    jogo.viagem.percurso = std::move(percurso);
    avisarInalcancaveis(fora);
    return true;
}

bool consultarGpsLembrando(Jogo& jogo) {
    Viagem& v = jogo.viagem;
    const std::vector<Nodo*> antes = v.percurso;
    const bool encontrou = consultarGps(jogo);
    // An unchanged route is either the same answer or no answer; only a changed one is surely the GPS's.
    const bool respondeu = v.percurso != antes || (v.rotaGps.percurso.empty() && !antes.empty());
    if (!respondeu) return encontrou;
    v.rotaGps.percurso = v.percurso;
    v.rotaGps.inicio = noDoCamiao(jogo);
    v.rotaGps.entregues = v.entregues.size();
    return encontrou;
}

std::vector<std::string> linhasQualidadeRota(const Jogo& jogo) {
    const Viagem& v = jogo.viagem;
    const Nodo* inicio = noDoCamiao(jogo);
    const bool valida = v.rotaGps.inicio == inicio && v.rotaGps.entregues == v.entregues.size();
    static const std::vector<Nodo*> nenhum;
    return linhasQualidade(
        avaliarPercurso(inicio, v.percurso, valida ? v.rotaGps.percurso : nenhum, v.encomendas));
}

Efeitos escolherNo(Jogo& jogo, unsigned nome) {
    Efeitos efeitos;
    if (nome < 1 || !jogo.mapa.grafo) return efeitos;
    const int32_t k = static_cast<int32_t>(nome - 1);
    const Nodo* fim = !jogo.viagem.percurso.empty() ? jogo.viagem.percurso.back() : noDoCamiao(jogo);
    const Grafo& grafo = *jogo.mapa.grafo;
    Nodo* clicado = grafo.nodo(k);
    if (fim && clicado) {
        const int32_t e = grafo.indiceNodo(fim->idNodo);
        if (grafo.indiceRamo(k, e) >= 0 || grafo.indiceRamo(e, k) >= 0) {
            jogo.viagem.percurso.push_back(clicado);
        } else {
            // Said on screen too: the route simply not growing would leave the player guessing.
            efeitos.aviso = "Não há estrada de " + fim->idNodo + " para " + clicado->idNodo;
        }
    }
    std::printf("Escolhido Nó %d\n", k);
    std::fflush(stdout);
    efeitos.redesenhar = true;
    return efeitos;
}

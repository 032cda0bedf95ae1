// partida/percurso.cpp — the route: the GPS's answer (and the memory of it) and the junctions clicked.
#include <cstdio>

#include "mundo/mundo.h"
#include "partida.h"
#include "percurso_mapa.h"
#include "rota/rota.h"

bool consultarGps(Jogo& jogo) {
    arrancarMotor(jogo);  // the window starts it after the first menu frame; a route asked sooner waits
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
    QualidadePercurso q =
        avaliarPercurso(inicio, v.percurso, valida ? v.rotaGps.percurso : nenhum, v.encomendas);
    // The missed stops by the names the map shows, not by their junctions' ids.
    if (jogo.mapa.grafo)
        for (std::string& falta : q.emFalta) falta = nomeDestino(*jogo.mapa.grafo, falta);
    return linhasQualidade(q);
}

void contarPercursoAPartir(Jogo& jogo) {
    Viagem& v = jogo.viagem;
    // Leaving a stop goes on along a route already counted when it left the planning screen.
    if (!v.percursoPorContar) return;
    v.percursoPorContar = false;
    const Nodo* inicio = noDoCamiao(jogo);
    const bool valida = v.rotaGps.inicio == inicio && v.rotaGps.entregues == v.entregues.size() &&
                        !v.rotaGps.percurso.empty();
    v.comprimentoConduzido += comprimentoPercurso(inicio, v.percurso);
    if (!valida || v.comprimentoGps < 0)
        v.comprimentoGps = -1;
    else
        v.comprimentoGps += comprimentoPercurso(inicio, v.rotaGps.percurso);
}

Efeitos editarPercurso(Jogo& jogo, bool tudo) {
    Efeitos efeitos;
    if (jogo.estado != ESTADO_PLANEAMENTO) return efeitos;
    std::vector<Nodo*>& percurso = jogo.viagem.percurso;
    if (tudo) {
        efeitos.redesenhar = !percurso.empty();
        percurso.clear();
    } else {
        efeitos.redesenhar = desfazerUltimoNo(percurso);
    }
    return efeitos;
}

Efeitos escolherNo(Jogo& jogo, unsigned nome) {
    Efeitos efeitos;
    if (nome < 1 || !jogo.mapa.grafo) return efeitos;
    const int32_t k = static_cast<int32_t>(nome - 1);
    const Grafo& grafo = *jogo.mapa.grafo;
    const Nodo* fim = nullptr;
    if (clicarNoPercurso(grafo, noDoCamiao(jogo), k, jogo.viagem.percurso, fim) ==
        CliqueNoPercurso::SemEstrada) {
        // Said on screen too: the route simply not growing would leave the player guessing.
        const Nodo* clicado = grafo.nodo(k);
        efeitos.aviso = "Não há estrada do fim do percurso para " +
                        (clicado->pontoEntrega ? nomeLugar(*clicado) : std::string("esse cruzamento")) +
                        ": clique num cruzamento vizinho";
    }
    std::printf("Escolhido Nó %d\n", k);
    std::fflush(stdout);
    efeitos.redesenhar = true;
    return efeitos;
}

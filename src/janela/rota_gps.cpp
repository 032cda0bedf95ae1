// janela/rota_gps.cpp — the GPS's last route and the planning panel's route-quality lines.
#include "janela/rota_gps.h"

#include <algorithm>

#include "janela/jogo.h"
#include "mundo/nomes_lugares.h"
#include "rota/qualidade_percurso.h"

namespace {

struct RotaGps {
    std::vector<Nodo*> percurso;  // points into the loaded map's nodes
    const Nodo* inicio = nullptr;
    size_t entregues = 0;
} rotaGps;

// The node a route starts from: where the truck drives to, or stands.
const Nodo* inicioRota() {
    return jogo->nodoSeguinte ? jogo->nodoSeguinte : jogo->nodoActual;
}

}  // namespace

bool consultarGpsLembrando() {
    const std::vector<Nodo*> antes = jogo->percurso;
    const bool encontrou = consultarGps();
    // An unchanged route is either the same answer or no answer; only a changed one is surely the GPS's.
    const bool respondeu = jogo->percurso != antes || (rotaGps.percurso.empty() && !antes.empty());
    if (!respondeu) return encontrou;
    rotaGps.percurso = jogo->percurso;
    rotaGps.inicio = inicioRota();
    rotaGps.entregues = jogo->entregues.size();
    return encontrou;
}

void esquecerPercursoGps() {
    rotaGps = RotaGps{};
}

void contarPercursoAPartir() {
    // Leaving a stop goes on along a route already counted when it left the planning screen.
    if (!jogo->percursoPorContar) return;
    jogo->percursoPorContar = false;
    const bool valida = rotaGps.inicio == inicioRota() && rotaGps.entregues == jogo->entregues.size() &&
                        !rotaGps.percurso.empty();
    jogo->comprimentoConduzido += comprimentoPercurso(inicioRota(), jogo->percurso);
    if (!valida || jogo->comprimentoGps < 0)
        jogo->comprimentoGps = -1;
    else
        jogo->comprimentoGps += comprimentoPercurso(inicioRota(), rotaGps.percurso);
}

std::vector<std::string> linhasQualidadeRota() {
    const bool valida = rotaGps.inicio == inicioRota() && rotaGps.entregues == jogo->entregues.size();
    static const std::vector<Nodo*> nenhum;
    QualidadePercurso q =
        avaliarPercurso(inicioRota(), jogo->percurso, valida ? rotaGps.percurso : nenhum, jogo->encomendas);
    // The missed stops by the names the map shows, not by their junctions' ids.
    for (std::string& falta : q.emFalta) falta = nomeDestino(*jogo->grafo, falta);
    return linhasQualidade(q);
}

// tools/mapa/alcance.cpp — delivery points out of reach at the start, by the planner's road rules: a
// restriction counts from its hour to the end of the day; at inicio it closes the road from its first node to
// its second, at fim the other way; width, height and weight close when the truck exceeds a value written at
// inicio (the value at fim never reaches the planner); explosivo and inflamavel close while a parcel of that
// kind is on board; sentido (a one-way road) closes always.
#include "alcance.h"

#include <algorithm>

#include "rota/rota.h"

namespace {

constexpr int EXPLOSIVO = 1;
constexpr int INFLAMAVEL = 2;

int tiposDe(const Encomenda& e) {
    return (e.explosivo ? EXPLOSIVO : 0) | (e.inflamavel ? INFLAMAVEL : 0);
}

bool fecha(const Restricao& r, const Camiao& camiao, int minutoDoDia, int carga) {
    if (minutoDoDia < r.hora * 60 + r.minuto) return false;
    const bool temValor = r.inicio && r.valor != -1;
    if (r.tipo == "largura") return temValor && camiao.largura > r.valor;
    if (r.tipo == "altura") return temValor && camiao.altura > r.valor;
    if (r.tipo == "peso") return temValor && camiao.peso > r.valor;
    if (r.tipo == "explosivo") return (carga & EXPLOSIVO) != 0;
    if (r.tipo == "inflamavel") return (carga & INFLAMAVEL) != 0;
    if (r.tipo == "sentido") return true;
    return false;
}

// The nodes reachable from `inicio` with the cargo kinds `carga` on board.
std::vector<bool> alcancaveis(const MapaLido& mapa, size_t inicio, int minutoDoDia, int carga) {
    const Camiao& camiao = *mapa.camioes[0];
    std::vector<std::vector<size_t>> vizinhos(mapa.nodos.size());
    for (const auto& ramo : mapa.ramos) {
        if (ramo->indiceNodo1 < 0 || ramo->indiceNodo2 < 0) continue;
        bool ida = true, volta = true;
        for (const auto& r : mapa.restricoes) {
            if (emMinusculas(r->idRamo) != emMinusculas(ramo->idRamo)) continue;
            if (fecha(*r, camiao, minutoDoDia, carga)) (r->inicio ? ida : volta) = false;
        }
        const size_t a = size_t(ramo->indiceNodo1), b = size_t(ramo->indiceNodo2);
        if (ida) vizinhos[a].push_back(b);
        if (volta) vizinhos[b].push_back(a);
    }
    std::vector<bool> visto(mapa.nodos.size(), false);
    std::vector<size_t> pilha{inicio};
    visto[inicio] = true;
    while (!pilha.empty()) {
        const size_t n = pilha.back();
        pilha.pop_back();
        for (size_t v : vizinhos[n]) {
            if (!visto[v]) {
                visto[v] = true;
                pilha.push_back(v);
            }
        }
    }
    return visto;
}

}  // namespace

std::vector<PontoInalcancavel> pontosInalcancaveis(const MapaLido& mapa) {
    if (mapa.camioes.empty() || mapa.relogios.empty()) return {};
    const int32_t inicio = procurarNodo(mapa.nodos, mapa.camioes[0]->noInicio);
    if (inicio < 0) return {};
    const int minutoDoDia = (mapa.relogios[0]->hora * 60 + mapa.relogios[0]->minuto) % 1440;

    // The delivery node of each parcel (-1 when it has none) and the kinds that are never unloaded.
    std::vector<int32_t> destinos;
    int sempre = 0;
    for (const auto& e : mapa.encomendas) {
        const auto it = std::find_if(mapa.nodos.begin(), mapa.nodos.end(),
                                     [&e](const auto& n) { return n->idNodo == e->destino; });
        const bool entrega = it != mapa.nodos.end() && (*it)->pontoEntrega;
        destinos.push_back(entrega ? static_cast<int32_t>(it - mapa.nodos.begin()) : -1);
        if (!entrega) sempre |= tiposDe(*e);
    }

    std::vector<PontoInalcancavel> fora;
    std::vector<bool> visto(mapa.nodos.size(), false);
    for (size_t i = 0; i < mapa.encomendas.size(); ++i) {
        const int32_t no = destinos[i];
        if (no < 0 || no == inicio || visto[size_t(no)]) continue;
        visto[size_t(no)] = true;
        int carga = sempre;
        for (size_t j = 0; j < mapa.encomendas.size(); ++j)
            if (destinos[j] == no) carga |= tiposDe(*mapa.encomendas[j]);
        if (!alcancaveis(mapa, size_t(inicio), minutoDoDia, carga)[size_t(no)])
            fora.push_back({i, mapa.nodos[size_t(no)]->idNodo, mapa.nodos[size_t(no)]->idPontoEntrega});
    }
    return fora;
}

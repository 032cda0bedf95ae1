// partida/percurso_mapa.cpp — the planned route as the map draws it, and clicks that extend or undo it.
#include "percurso_mapa.h"

#include <algorithm>

// Example: with inicio A, route A, B, C, B and parcels for B and C, the legs are A–B, B–C and C–B,
// and the stops are B as 1 and C as 2. A null entry is skipped, and the leg then joins the nodes
// on either side of it.
PercursoNoMapa percursoNoMapa(const Nodo* inicio, const std::vector<Nodo*>& percurso,
                              const Lista<Encomenda>& encomendas) {
    PercursoNoMapa mapa;
    const Nodo* anterior = inicio;
    for (const Nodo* n : percurso) {
        if (!n) continue;
        if (anterior && anterior != n) mapa.trocos.push_back({anterior, n});
        anterior = n;
        // A revisited junction keeps the number from its first visit. Only junctions that receive
        // a parcel are numbered, so the numbers run 1, 2, 3 without gaps.
        const bool jaNumerado = std::any_of(mapa.paragens.begin(), mapa.paragens.end(),
                                            [n](const ParagemPercurso& p) { return p.nodo == n; });
        if (jaNumerado) continue;
        const bool recebe = std::any_of(encomendas.begin(), encomendas.end(),
                                        [n](const auto& e) { return e && e->destino == n->idNodo; });
        if (recebe) mapa.paragens.push_back({n, static_cast<int>(mapa.paragens.size()) + 1});
    }
    return mapa;
}

CliqueNoPercurso clicarNoPercurso(const Grafo& grafo, const Nodo* inicio, int32_t k,
                                  std::vector<Nodo*>& percurso, const Nodo*& fim) {
    // fim is set before any early return, so the caller sees the end even when the click is
    // ignored.
    fim = !percurso.empty() ? percurso.back() : inicio;
    Nodo* clicado = grafo.nodo(k);
    if (!fim || !clicado) return CliqueNoPercurso::Ignorado;
    const int32_t e = grafo.indiceNodo(fim->idNodo);
    // A road stored in either direction joins the two junctions. Roads are keyed by node index, so
    // the end's id is first turned into its index.
    if (grafo.indiceRamo(k, e) < 0 && grafo.indiceRamo(e, k) < 0) return CliqueNoPercurso::SemEstrada;
    percurso.push_back(clicado);
    return CliqueNoPercurso::Acrescentado;
}

bool desfazerUltimoNo(std::vector<Nodo*>& percurso) {
    if (percurso.empty()) return false;
    percurso.pop_back();
    return true;
}

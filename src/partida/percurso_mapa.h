// partida/percurso_mapa.h — what the map shows of the planned route: the legs in driving order and the
// stops numbered in the order the route reaches them, and the player's edits of that route.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mundo/mundo.h"

// One leg of the route, from one junction to the next.
struct TrocoPercurso {
    const Nodo* de = nullptr;
    const Nodo* para = nullptr;
};

// A delivery the route reaches: the junction and its number (1 for the first stop the route reaches).
struct ParagemPercurso {
    const Nodo* nodo = nullptr;
    int numero = 0;
};

struct PercursoNoMapa {
    std::vector<TrocoPercurso> trocos;
    std::vector<ParagemPercurso> paragens;
};

// The legs from `inicio` (where the truck stands or drives to; may be null, then the route's first node)
// through `percurso`, and each junction of the route that a parcel of `encomendas` goes to, once, numbered
// at its first visit. A leg from a junction to itself is left out.
PercursoNoMapa percursoNoMapa(const Nodo* inicio, const std::vector<Nodo*>& percurso,
                              const Lista<Encomenda>& encomendas);

// What a click on junction `k` did to the route.
enum class CliqueNoPercurso {
    Acrescentado,  // the junction is the route's new end
    SemEstrada,    // no road joins it to the route's end: the route is unchanged
    Ignorado,      // no such junction, or nowhere the route could start from
};

// Appends junction `k` of `grafo` to `percurso` when a road joins it to the route's end (the last node, or
// `inicio` when the route is empty). `fim` is set to the end the click was measured from.
CliqueNoPercurso clicarNoPercurso(const Grafo& grafo, const Nodo* inicio, int32_t k,
                                  std::vector<Nodo*>& percurso, const Nodo*& fim);
// Takes the route's last junction off; false when the route was already empty.
bool desfazerUltimoNo(std::vector<Nodo*>& percurso);

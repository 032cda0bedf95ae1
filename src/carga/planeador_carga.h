// carga/planeador_carga.h — the packing planner: where every parcel goes in the bay so that, stop after stop
// in delivery order, each stop's parcels can leave through the door without moving any other piece; and the
// single-cell moves and quarter turns, made with the bay rules' own operations, that take them there or out.
#pragma once

#include <string>
#include <vector>

#include "carga.h"
#include "mundo/mundo.h"

// One step for one piece: a quarter turn clockwise (rodarSeleccionada), or a move to the neighbouring cell
// (x, y) (moverSeleccionada).
struct PassoCarga {
    Encomenda* peca = nullptr;
    bool rodar = false;
    int x = 0, y = 0;
};

// Where a parcel stands once the plan has run.
struct LugarCarga {
    Encomenda* peca = nullptr;
    int x = 0, y = 0, orientacao = 0;
};

struct PlanoCarga {
    std::vector<PassoCarga> passos;   // in order; empty when everything already stands where it should
    std::vector<LugarCarga> lugares;  // every undelivered parcel, at the end of the plan
    bool completo = true;             // false: some parcel could not be taken where it should go
    std::string problema;             // why not, as a console line
};

// Plans from the bay as it stands now. `paragens` are destination names in delivery order; a parcel whose
// destination is not among them rides behind every listed stop. When `noActual` is not empty the truck
// stands at that node: its parcels are taken out of the bay and left in the staging area, and the others
// are loaded. Parcels already loaded stay where they are when that still lets every stop unload in turn
// and leaves room for the others; otherwise the bay is packed again.
// Deterministic: the same bay and stops give the same plan.
PlanoCarga planearCarga(const Carga& baia, const std::vector<std::string>& paragens,
                        const std::string& noActual = {});

// The place a parcel takes in `plano`, or nullptr when the plan does not list it.
const LugarCarga* lugarNoPlano(const PlanoCarga& plano, const Encomenda* peca);

// Carries out one step on the global bay through the rules' operations: selects the piece (no drag) and
// moves or turns it. True when the piece ended where the step said (false: the step was not legal now).
bool aplicarPasso(const PassoCarga& passo);

// Delivery order of the parcels' destinations: the delivery points in the order the route reaches them
// (the node the truck drives towards first, when given), then the destinations the route misses, nearest
// first by straight-line distance from `origem`, then destinations that name no junction of the map.
std::vector<std::string> ordemParagens(const Nodo* seguinte, const std::vector<Nodo*>& percurso,
                                       const Lista<Encomenda>& encomendas, const Grafo& grafo,
                                       const Nodo* origem);

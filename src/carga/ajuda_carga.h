// carga/ajuda_carga.h — the bay screen's help: it outlines where the selected parcel should go, and it loads
// or unloads everything for the player, one cell or one quarter turn per game tick, through the same rule
// operations as the mouse (so the announcements and key g's checks are unchanged).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "busca_baia.h"
#include "planeador_carga.h"

// What the plan depends on besides the bay: the stops still to come, in delivery order, and the node the
// truck stands at (its parcels are to come out), empty when none.
struct ContextoCarga {
    std::vector<std::string> paragens;
    std::string noActual;
    bool operator==(const ContextoCarga&) const = default;
};

// Lives for the run; cleared at every game start.
struct AjudaCarga {
    bool mostrarLugar = false;                          // the outline of the selected parcel's place is shown
    bool temLugar = false;                              // there is an outline to draw
    std::array<std::pair<int, int>, 4> celulasLugar{};  // the outlined cells

    bool emCurso = false;  // the help is moving the pieces
    PlanoCarga plano;      // what it carries out; also the plan the outline comes from
    size_t proximo = 0;    // index of the next step of `plano`

    // The bay and context the outline's plan was made for, so it is planned again only after a change.
    GrelhaCarga grelhaPlaneada{};
    ContextoCarga contextoPlaneado;
    bool planoValido = false;
};

extern AjudaCarga ajudaCarga;

// Forgets everything (a new game's bay).
void limparAjudaCarga();

// Shows or hides the outline.
void alternarLugarAjuda();
// Works out the outline for the selected parcel when it is shown. Called on the bay screen's ticks.
void actualizarLugarAjuda(const ContextoCarga& contexto);

// Plans the loading (and, at a delivery node, the unloading) of everything and starts carrying it out.
// Prints one console line: the number of steps, or why the bay cannot be packed. False when there is
// nothing to do or nothing can be done.
bool iniciarArrumacao(const ContextoCarga& contexto);
// Carries out one step. A step the rules refuse (the player moved something meanwhile) makes it plan again
// from the bay as it stands. False once the help has finished or stopped.
bool passoArrumacao(const ContextoCarga& contexto);
// Stops carrying out the plan (the player took over).
void pararArrumacao();

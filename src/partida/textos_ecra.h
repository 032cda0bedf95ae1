// partida/textos_ecra.h — what the screens tell the player: the hint line of each screen, the full key list
// of the help overlay, and the driving read-out (next stop, deliveries done and left).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jogo.h"

// The help overlay (h or F1) is on show; written by input only.
extern bool ajudaAberta;
// No game has ended yet in this run: the hint line is shown larger.
extern bool primeiroJogo;

// The hint line at the bottom of the screen of state `estado` (ESTADO_*); `temPercurso` when a route is
// planned (planning then says g leaves).
std::string dicaDoEcra(Estado estado, bool temPercurso);
// The help overlay's lines: a title line starts with '#', the others are "keys\tmeaning".
const std::vector<std::string>& linhasAjuda();

// What the driving screen shows beside the clock.
struct PainelConducao {
    const Nodo* proxima = nullptr;  // the next junction on the route a parcel goes to; null when none
    double distancia = 0;           // map units along the route from the truck to it
    int entregues = 0;              // parcels delivered
    int porEntregar = 0;            // parcels still to deliver
};

// From the truck at `posicao`: the next stop along `seguinte` then `percurso`, the distance to it along the
// route, and the delivered and undelivered parcel counts.
PainelConducao painelConducao(const Vec3& posicao, const Nodo* seguinte, const std::vector<Nodo*>& percurso,
                              const Lista<Encomenda>& encomendas, const Lista<Encomenda>& entregues);
// The read-out's distance, "120 m" or "1,4 km". A map unit reads as 4 metres: the widest roads (2 units)
// are then two lanes of about 4 m.
std::string textoDistancia(double unidades);

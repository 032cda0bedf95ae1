// cargo/carga.h — the cargo bay: a grid of cells, the parcels as four-cell pieces, and the loading rules.
#pragma once

#include "world/mundo.h"

// Prepares a fresh bay for a new game from the game's two parcel lists (kept by reference).
void prepararCarga(Lista<Encomenda>& encomendas, Lista<Encomenda>& entregues);
// Key g: leave for the road, open the bay, or deliver at the current node.
void confirmarCarga();
// Empties the message line at the top of the bay screen.
void limparMensagemCarga();

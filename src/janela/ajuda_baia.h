// janela/ajuda_baia.h — the bay help seen from the game: the stops it packs for, its keys, and its tick.
#pragma once

#include "carga/ajuda_carga.h"

// Keys of the bay screen's help.
inline constexpr unsigned char TECLA_LUGAR = 'o';    // outline where the selected parcel goes
inline constexpr unsigned char TECLA_ARRUMAR = 'a';  // load (and unload at this node) everything

// The stops still ahead on the route, in delivery order (nearest first when there is no route), and the
// node the truck stands at when key g would deliver there.
ContextoCarga contextoCarga();
// Key o or a on the bay screen. Key a while the help runs stops it.
void teclaAjudaBaia(unsigned char tecla);
// On every game tick in the bay: one step of the running help, or the outline kept up to date.
void tickAjudaBaia();

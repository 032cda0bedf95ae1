// desenho/desenho_carga.h — the cargo-bay screen shown while loading and unloading.
#pragma once

#include "desenho/tela.h"
#include "partida/jogo.h"

// Loads the dock picture behind the bay, once (before the bay is first shown, not while drawing).
void carregarFundoCarga();
// Draws the bay screen of `jogo`'s bay record for the current frame.
void desenharEcraCarga(const Jogo& jogo);
// Where the bay canvas lies in the window: the largest 4:3 rectangle above the hint strip.
Tela telaCarga();

// Selection pass at a window position: picks the piece under the pointer, or, while dragging, moves the
// selected piece to the grid cell under it.
void escolherPeca(int x, int y);
// Outlines the cells where the selected parcel should go, when the help shows them (bay view current).
void desenharLugarAjuda();
// The notices right of the bay: the stop banner, the message line, "all loaded" (desenho_avisos_carga.cpp).
void desenharAvisosCarga(const Jogo& jogo);

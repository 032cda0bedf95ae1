// desenho/desenho_carga.h — the cargo-bay screen shown while loading and unloading.
#pragma once

#include "carga/carga.h"
#include "partida/partida.h"

// Loads the dock picture behind the bay, once (before the bay is first shown, not while drawing).
void carregarFundoCarga();
// Draws the bay screen of `jogo`'s bay record for the current frame.
void desenharEcraCarga(const Jogo& jogo);
// How the bay screen lies in the window now: its view and the size of a cell, between the hint strip at the
// bottom and the notices' strip at the top.
VistaCarga vistaCargaJanela();
// Height in pixels of the strip at the top of the bay screen that holds the notices and the clock.
int alturaFaixaAvisos();

// Selection pass at a window position: picks the piece under the pointer, or, while dragging, moves the
// selected piece to the grid cell under it.
void escolherPeca(int x, int y);
// Outlines the cells where the selected parcel should go, when the help shows them (bay view current).
void desenharLugarAjuda();
// The notice above the bay: the stop banner, the message line, "all loaded" (desenho_avisos_carga.cpp).
void desenharAvisosCarga(const Jogo& jogo);

// cargo/desenho_carga.cpp — the cargo-bay screen.
#include "cargo/desenho_carga.h"

// The bay screen's drawing and picking arrive with the bay screen; until then the frame stays clear.
void desenharEcraCarga() {}

// cargo/desenho_carga.h — the cargo-bay screen shown while loading and unloading.
#pragma once

// Draws the bay screen for the current frame (display callback in the cargo state).
void desenharEcraCarga();

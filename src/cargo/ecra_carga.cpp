// cargo/ecra_carga.cpp — the bay screen's own resources, set up with every fresh bay.
#include "cargo/carga.h"

// The dock image ("images/cargo_dock.jpg") is the bay screen's. Until that screen is built the bay has
// no background: texture 0, and the pieces are drawn on a clear frame.
void carregarFundoCarga() {}

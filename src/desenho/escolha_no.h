// desenho/escolha_no.h — the junction under the pointer, for building a route by clicking.
#pragma once

// The junction drawn under window pixel (x, y) (from the top left) with the current camera, as its index
// + 1, or 0 when none is.
unsigned noSobPonteiro(int x, int y);

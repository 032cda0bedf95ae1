// desenho/geracao_cena.h — the generation of the compiled static scene, bumped when what it shows changes.
// No OpenGL here: the game's rules call invalidarCena on a map load, with or without a window.
#pragma once

#include <cstdint>

// The scene's generation: every compiled list made in an earlier generation is stale.
std::uint64_t geracaoCena();
// The map (or anything compiled into the static scene) changed: every list compiles again at its next use.
void invalidarCena();
// How many times anything of the static scene (a display list, a batch of geometry) was compiled in this
// run: each compile counts itself, so tests see that a frame reuses what it compiled.
void contarCompilacao();
std::uint64_t compilacoesCena();

// desenho/cena.h — the 3D city: ground, roads, junctions with their facades and labels, and the truck.
#pragma once

#include "desenho/camara.h"

struct Jogo;

// Loads the scene textures and the truck model (start-up, once the window exists).
void carregarRecursosCena();
// The ground, then the roads, junctions and truck. Everything but the labels' turn and the truck's place
// is built once after each map load (render/cena_compilada.h): the ground's mesh, the pavement, discs and
// facades in buffer objects, one draw per material (desenho/lotes.h); the labels and the truck in display
// lists.
void desenharChao();
void desenharCena();
// A frame's 3D view, after the camera, nearest and opaque first so the depth test spares what they hide:
// the pavement, discs and truck; the ground; the sky (at the view's angles `ceu`) into the pixels nothing
// covers; then the facades, whose tops are see-through, the
// windows' lights and the labels. The time of day's light is set round each part.
void desenharMundo(const Jogo& jogo, const AngulosCeu& ceu);
// Draws the scene straight from the map every frame instead of from the lists and buffers: the reference
// that the compiled scene must match pixel for pixel. False in the game.
extern bool cenaImediata;
// Junction i (facades, discs, label) under the selection name i + 1; the caller sets the scene transform.
void desenharNodo(int i);

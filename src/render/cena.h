// render/cena.h — the 3D city: ground, roads, junctions with their facades and labels, and the truck.
#pragma once

// Loads the scene textures and the truck model (start-up, once the window exists).
void carregarRecursosCena();
void desenharChao();
void desenharCena();
// Junction i (facades, discs, label) under the selection name i + 1; the caller sets the scene transform.
void desenharNodo(int i);

// shell/conducao.h — the truck drives itself along the route, round every junction, one step per tick.
#pragma once

#include "world/mundo.h"

// Direction angle from a to b in [0, 2*pi), 0 along +y: b - a = len * (-sin t, cos t).
float anguloEntre(float ax, float ay, float bx, float by);
// x * x rounded to single precision.
float quadrado(float x);
double distancia3D(const Vec3& a, const Vec3& b);
// The player's truck is within 0.9 of the node's radius of its centre.
bool chegouAoNo(const Nodo& nodo);
// Places the truck at its start node, just inside the junction, facing away from nodoAnterior.
void colocarCamiao();
// One motion step: along the road, up or down the slope, or round the junction.
void passoConducao();
// Takes the next route node as the target, or returns to planning when the route is empty.
void avancarPercurso();
// The per-tick decision while driving.
void tickConducao();

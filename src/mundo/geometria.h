// mundo/geometria.h — plane and space maths shared by driving and drawing.
#pragma once

#include "mundo.h"

// Direction angle from a to b in [0, 2*pi), 0 along +y: b - a = len * (-sin t, cos t).
float anguloEntre(float ax, float ay, float bx, float by);
// x * x rounded to single precision.
float quadrado(float x);
double distancia3D(const Vec3& a, const Vec3& b);

// desenho/vista_camara.h — where the chase and driver cameras stand and look, in scene units (map units times
// five, z up). No OpenGL here: the numbers are worked out for the camera step and for tests alike.
#pragma once

struct Camiao;
struct Grafo;

struct Vista {
    double olho[3];
    double centro[3];
};

// Behind and above the truck, looking past it down the road, so the truck sits in the lower third of the
// picture with the road ahead above it. `distancia` (the orbit distance, 100 by default) scales the
// offsets, down to 0.8 of the default. With a map, the eye rises (or comes closer and rises) until no facade
// stands between it and the truck, and never sinks under the ground.
Vista vistaPerseguicao(const Camiao& camiao, const Grafo* grafo, double distancia);
// From just ahead of the windscreen at the driver's eye height, looking down the road along the truck's
// heading (tilted with its slope).
Vista vistaCondutor(const Camiao& camiao);

// The orbit about `centro` (scene units) at azimuth and elevation in radians and distance `distancia`;
// with a map, the elevation is raised (up to 1.47 radians) until no facade or hill hides the centre.
Vista vistaOrbita(const double centro[3], double azimute, double elevacao, double distancia,
                  const Grafo* grafo);

// True when the straight line from `olho` to `alvo` (scene units) passes through a facade or the ground:
// a point of it among the houses beside the road network lower than the facades' top, or under the ground.
bool vistaTapada(const Grafo& grafo, const double olho[3], const double alvo[3]);

// partida/redesenho.h — whether the game's picture changed on a tick, so a still view is not drawn again.
//
// The game step compares what the 3D views show that moves by itself (the truck, the clock, the route
// as driving eats it, the state) before and after it, and answers "redraw" only when that changed. What
// changes by input (a camera move, a route click, a notice) asks for its own frame where the input is
// handled; a notice's end asks for one from the tick.
#pragma once

#include <cstddef>
#include <cstdint>

struct Jogo;

// What the 3D views show that changes without input.
struct QuadroMostrado {
    int32_t estado = 0;
    double x = 0, y = 0, z = 0, rumo = 0, inclinacao = 0;  // the player's truck
    int32_t segundos = 0;                                  // the clock panel shows seconds
    std::size_t percurso = 0;                              // nodes of the route still to drive
    const void* seguinte = nullptr;                        // the junction the truck drives towards
    bool operator==(const QuadroMostrado&) const = default;
};

QuadroMostrado quadroMostrado(const Jogo& jogo);

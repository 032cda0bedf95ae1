// partida/redesenho.h — whether the game's picture changed on a tick, so a still view is not drawn again.
//
// The game tick asks the rules what the 3D views show that moves by itself (the truck, the clock, the
// route as driving eats it, the state) and asks the window for a frame only when that changed. What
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

// Remembers what the last frame it asked for showed.
class PedidoRedesenho {
  public:
    // True (and remembers `agora`) when the picture differs from the last one asked for, or none was.
    bool mudou(const QuadroMostrado& agora);

  private:
    QuadroMostrado ultimo_;
    bool algum_ = false;
};

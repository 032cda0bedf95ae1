// tests/desenho/cidade_quadrada.h — a square town of junctions the camera and haze tests frame.
#pragma once

#include <memory>

#include "mundo/mundo.h"

// A square town of `lado` x `lado` junctions `passo` map units apart, at heights 0 to 3, radius 2.
inline Grafo cidadeQuadrada(int lado, float passo) {
    Grafo g;
    for (int j = 0; j < lado; ++j)
        for (int i = 0; i < lado; ++i) {
            auto n = std::make_unique<Nodo>();
            n->posX = static_cast<float>(i) * passo, n->posY = static_cast<float>(j) * passo;
            n->posZ = static_cast<float>((i + j) % 4), n->raio = 2;
            g.nodos.push_back(std::move(n));
        }
    return g;
}

// mundo/alturas.h — the lie of the land: the height of the ground anywhere on a map, and whether a point is
// on the road network (roads and junction discs) or among the houses beside it.
#pragma once

#include <vector>

struct Grafo;

// Height of the ground in map units at map point (x, y): the junction's height on a junction disc, the
// road's own height on a road (flat inside the discs, straight between them), blending within a short
// verge into a smooth surface weighted by the nearness of every junction.
struct CampoAlturas {
    explicit CampoAlturas(const Grafo& grafo);
    double altura(double x, double y) const;
    // The smooth surface alone, as it lies away from every road.
    double suave(double x, double y) const;

  private:
    struct Troco {              // a road or a junction disc: a corridor of known height
        double ax, ay, bx, by;  // axis (a point for a disc)
        double meiaLargura;     // half the road's width, or the disc's radius
        double za, zb, ra, rb;  // heights and disc radii at the two ends
    };
    struct Ponto {
        double x, y, z, raio;
    };
    std::vector<Troco> trocos_;
    std::vector<Ponto> pontos_;
};

// True when map point (x, y) lies on a road (within half its width of its axis) or on a junction disc:
// the open space between the facades. `folga` widens every road and disc by that many map units.
bool naRede(const Grafo& grafo, double x, double y, double folga = 0);

// mundo/alturas.h — the lie of the land: the height of the ground anywhere on a map, and whether a point is
// on the road network (roads and junction discs) or among the houses beside it.
#pragma once

#include <cstdint>
#include <vector>

struct Grafo;

// Height of the ground in map units at map point (x, y): the junction's height on a junction disc, the
// road's own height on a road (flat inside the discs, straight between them), blending within a short
// verge into a smooth surface weighted by the nearness of every junction. A grid of buckets over the map
// holds each road and disc in the buckets its reach (its own width and the verge) touches, so a height
// looks only at the few roads near it.
struct CampoAlturas {
    // indexar false: no buckets, every height looks at every road and disc (the reference the buckets
    // must match).
    explicit CampoAlturas(const Grafo& grafo, bool indexar = true);
    double altura(double x, double y) const;
    // The same, and in `borda` how far (map units) the point lies past the nearest road's or disc's edge
    // (negative on it; very large where none reaches).
    double altura(double x, double y, double& borda) const;
    // The smooth surface alone, as it lies away from every road.
    double suave(double x, double y) const;
    // Whether any road or disc reaches (with its verge) into the rectangle [x0, x1] x [y0, y1]: outside
    // every such rectangle altura is suave.
    bool tocaRede(double x0, double y0, double x1, double y1) const;

  private:
    struct Troco {              // a road or a junction disc: a corridor of known height
        double ax, ay, bx, by;  // axis (a point for a disc)
        double meiaLargura;     // half the road's width, or the disc's radius
        double za, zb, ra, rb;  // heights and disc radii at the two ends
    };
    std::vector<Troco> trocos_;
    // The junctions that shape the smooth surface, one array per coordinate: place, height, radius squared.
    std::vector<double> suaveX_, suaveY_, suaveZ_, suaveR2_;
    // The buckets: baldes_[j * nx_ + i] lists, in increasing order, the trocos that reach into the square
    // of side celula_ at (x0_ + i * celula_, y0_ + j * celula_).
    double x0_ = 0, y0_ = 0, celula_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<std::vector<std::uint32_t>> baldes_;
    bool soLentos_ = false;  // a troco too large or too far to index: every height looks at all of them
    // The buckets' columns or rows holding [a, b] (clamped to the grid); false when they miss it.
    bool faixa(double a, double b, double origem, int n, int& i0, int& i1) const;
};

// True when map point (x, y) lies on a road (within half its width of its axis) or on a junction disc:
// the open space between the facades. `folga` widens every road and disc by that many map units.
bool naRede(const Grafo& grafo, double x, double y, double folga = 0);

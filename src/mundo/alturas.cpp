// mundo/alturas.cpp — ground heights from the junctions and roads, and the open space of the road network.
#include "mundo/alturas.h"

#include <algorithm>
#include <cmath>

#include "mundo/mundo.h"

namespace {

// The ground keeps a road's or a disc's height this far (map units) past its edge, more than the ground
// grid's step, so no grid triangle that touches the road rises over it; then it blends into the smooth
// surface over the verge.
constexpr double PLANO = 0.75;
constexpr double VERGA = 2.0;

double suavizar(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

CampoAlturas::CampoAlturas(const Grafo& grafo) {
    const auto finito = [](const Nodo& n) {
        return std::isfinite(n.posX) && std::isfinite(n.posY) && std::isfinite(n.posZ) &&
               std::isfinite(n.raio);
    };
    for (const auto& n : grafo.nodos) {
        if (!finito(*n)) continue;  // a junction nowhere shapes no ground
        pontos_.push_back({n->posX, n->posY, n->posZ, std::max(1.0f, n->raio)});
        trocos_.push_back({n->posX, n->posY, n->posX, n->posY, n->raio, n->posZ, n->posZ, n->raio, n->raio});
    }
    for (const auto& r : grafo.ramos) {
        const Nodo* a = grafo.nodo(r->indiceNodo1);
        const Nodo* b = grafo.nodo(r->indiceNodo2);
        if (!a || !b || !finito(*a) || !finito(*b)) continue;  // a road that is not drawn shapes no ground
        trocos_.push_back(
            {a->posX, a->posY, b->posX, b->posY, r->largura / 2.0, a->posZ, b->posZ, a->raio, b->raio});
    }
}

double CampoAlturas::suave(double x, double y) const {
    double soma = 0, pesos = 0;
    for (const Ponto& p : pontos_) {
        const double d2 = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
        const double w = 1.0 / (d2 + p.raio * p.raio);
        soma += w * p.z;
        pesos += w;
    }
    return pesos > 0 ? soma / pesos : 0;
}

double CampoAlturas::altura(double x, double y) const {
    double melhorBorda = 1e300, melhorAltura = 0;
    for (const Troco& t : trocos_) {
        const double dx = t.bx - t.ax, dy = t.by - t.ay;
        const double comprimento2 = dx * dx + dy * dy;
        double u = 0;
        if (comprimento2 > 0) u = std::clamp(((x - t.ax) * dx + (y - t.ay) * dy) / comprimento2, 0.0, 1.0);
        const double px = t.ax + u * dx, py = t.ay + u * dy;
        const double borda = std::hypot(x - px, y - py) - t.meiaLargura;
        if (borda >= melhorBorda) continue;
        // Along the road: flat inside each end's disc, a straight slope between the discs.
        const double comprimento = std::sqrt(comprimento2), s = u * comprimento;
        const double livre = comprimento - t.ra - t.rb;
        double z = t.za;
        if (livre <= 0)
            z = u < 0.5 ? t.za : t.zb;
        else if (s >= comprimento - t.rb)
            z = t.zb;
        else if (s > t.ra)
            z = t.za + (t.zb - t.za) * (s - t.ra) / livre;
        melhorBorda = borda;
        melhorAltura = z;
    }
    const double longe = suave(x, y);
    if (trocos_.empty()) return longe;
    return melhorAltura + (longe - melhorAltura) * suavizar((melhorBorda - PLANO) / VERGA);
}

bool naRede(const Grafo& grafo, double x, double y, double folga) {
    for (const auto& n : grafo.nodos)
        if (std::hypot(x - n->posX, y - n->posY) <= n->raio + folga) return true;
    for (const auto& r : grafo.ramos) {
        const Nodo* a = grafo.nodo(r->indiceNodo1);
        const Nodo* b = grafo.nodo(r->indiceNodo2);
        if (!a || !b) continue;
        const double dx = b->posX - a->posX, dy = b->posY - a->posY, c2 = dx * dx + dy * dy;
        const double u = c2 > 0 ? std::clamp(((x - a->posX) * dx + (y - a->posY) * dy) / c2, 0.0, 1.0) : 0.0;
        if (std::hypot(x - a->posX - u * dx, y - a->posY - u * dy) <= r->largura / 2 + folga) return true;
    }
    return false;
}

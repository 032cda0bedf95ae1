// mundo/alturas.cpp — ground heights from the junctions and roads, and the open space of the road network.
#include "alturas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mundo.h"

namespace {

// The ground keeps a road's or a disc's height this far (map units) past its edge, more than the ground
// grid's step, so no grid triangle that touches the road rises over it; then it blends into the smooth
// surface over the verge.
constexpr double PLANO = 0.75;
constexpr double VERGA = 2.0;
// How far past its own half-width a road or disc shapes the ground.
constexpr double ALCANCE = PLANO + VERGA;
// The bucket grid: at most this many buckets a side, none smaller than this many map units.
constexpr int MAX_BALDES = 256;
constexpr double CELULA_MINIMA = 4.0;

double suavizar(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The smooth surface at (x, y): the junctions' heights weighted by 1 / (distance² + radius²). Four
// junctions at a time, each in its own lane of four running sums (one wide register where the processor
// has one, two halves where it has not: the same additions in the same order either way, so every
// processor gets the same heights to the last bit), then the lanes added pairwise and the rest one by
// one. No fused multiply-add: it would round differently.
__attribute__((target_clones("avx2", "default"))) double somaSuave(const double* xs, const double* ys,
                                                                   const double* zs, const double* r2s,
                                                                   size_t n, double x, double y) {
    using Quatro = double __attribute__((vector_size(32)));
    const Quatro px = {x, x, x, x}, py = {y, y, y, y};
    Quatro soma = {}, pesos = {};
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        Quatro ax, ay, az, ar;
        std::memcpy(&ax, xs + k, sizeof ax);
        std::memcpy(&ay, ys + k, sizeof ay);
        std::memcpy(&az, zs + k, sizeof az);
        std::memcpy(&ar, r2s + k, sizeof ar);
        const Quatro dx = px - ax, dy = py - ay;
        const Quatro w = 1.0 / (dx * dx + dy * dy + ar);
        soma += w * az;
        pesos += w;
    }
    double s = (soma[0] + soma[1]) + (soma[2] + soma[3]);
    double p = (pesos[0] + pesos[1]) + (pesos[2] + pesos[3]);
    for (; k < n; ++k) {
        const double dx = x - xs[k], dy = y - ys[k];
        const double w = 1.0 / (dx * dx + dy * dy + r2s[k]);
        s += w * zs[k];
        p += w;
    }
    return p > 0 ? s / p : 0;
}

}  // namespace

CampoAlturas::CampoAlturas(const Grafo& grafo, bool indexar) {
    const auto finito = [](const Nodo& n) {
        return std::isfinite(n.posX) && std::isfinite(n.posY) && std::isfinite(n.posZ) &&
               std::isfinite(n.raio);
    };
    for (const auto& n : grafo.nodos) {
        if (!finito(*n)) continue;  // a junction nowhere shapes no ground
        const double raio = std::max(1.0f, n->raio);
        suaveX_.push_back(n->posX), suaveY_.push_back(n->posY), suaveZ_.push_back(n->posZ);
        suaveR2_.push_back(raio * raio);
        trocos_.push_back({n->posX, n->posY, n->posX, n->posY, n->raio, n->posZ, n->posZ, n->raio, n->raio});
    }
    for (const auto& r : grafo.ramos) {
        const Nodo* a = grafo.nodo(r->indiceNodo1);
        const Nodo* b = grafo.nodo(r->indiceNodo2);
        if (!a || !b || !finito(*a) || !finito(*b)) continue;  // a road that is not drawn shapes no ground
        trocos_.push_back(
            {a->posX, a->posY, b->posX, b->posY, r->largura / 2.0, a->posZ, b->posZ, a->raio, b->raio});
    }

    // The bucket grid over every troco's reach. A troco of no sensible size (no number, or past any map)
    // goes into no bucket: it is still found, by the slow path, when no bucket holds the point.
    const auto alcance = [](const Troco& t) { return std::max(0.0, t.meiaLargura) + ALCANCE; };
    const auto indexavel = [&alcance](const Troco& t) {
        const double r = alcance(t);
        return std::isfinite(r) && r < 1e5 && std::fabs(t.ax) < 1e6 && std::fabs(t.ay) < 1e6 &&
               std::fabs(t.bx) < 1e6 && std::fabs(t.by) < 1e6;
    };
    if (!indexar) {
        soLentos_ = true;
        return;
    }
    double x1 = 0, y1 = 0;
    bool algum = false;
    for (const Troco& t : trocos_) {
        if (!indexavel(t)) {
            soLentos_ = true;
            continue;
        }
        const double r = alcance(t);
        const double ax = std::min(t.ax, t.bx) - r, bx = std::max(t.ax, t.bx) + r;
        const double ay = std::min(t.ay, t.by) - r, by = std::max(t.ay, t.by) + r;
        if (!algum) x0_ = ax, y0_ = ay, x1 = bx, y1 = by, algum = true;
        x0_ = std::min(x0_, ax), y0_ = std::min(y0_, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
    if (!algum) return;
    celula_ = std::max({CELULA_MINIMA, (x1 - x0_) / MAX_BALDES, (y1 - y0_) / MAX_BALDES});
    nx_ = std::max(1, static_cast<int>(std::ceil((x1 - x0_) / celula_)));
    ny_ = std::max(1, static_cast<int>(std::ceil((y1 - y0_) / celula_)));
    baldes_.resize(static_cast<size_t>(nx_) * static_cast<size_t>(ny_));
    for (size_t k = 0; k < trocos_.size(); ++k) {
        const Troco& t = trocos_[k];
        if (!indexavel(t)) continue;
        const double r = alcance(t);
        int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
        faixa(std::min(t.ax, t.bx) - r, std::max(t.ax, t.bx) + r, x0_, nx_, i0, i1);
        faixa(std::min(t.ay, t.by) - r, std::max(t.ay, t.by) + r, y0_, ny_, j0, j1);
        const double dx = t.bx - t.ax, dy = t.by - t.ay, c2 = dx * dx + dy * dy;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                // Only the buckets the corridor really crosses: the bucket's centre within reach plus half
                // its diagonal of the axis.
                const double cx = x0_ + (i + 0.5) * celula_, cy = y0_ + (j + 0.5) * celula_;
                const double u =
                    c2 > 0 ? std::clamp(((cx - t.ax) * dx + (cy - t.ay) * dy) / c2, 0.0, 1.0) : 0.0;
                if (std::hypot(cx - t.ax - u * dx, cy - t.ay - u * dy) > r + celula_ * 0.7072) continue;
                baldes_[static_cast<size_t>(j * nx_ + i)].push_back(static_cast<std::uint32_t>(k));
            }
    }
}

bool CampoAlturas::faixa(double a, double b, double origem, int n, int& i0, int& i1) const {
    const double fa = std::floor((a - origem) / celula_), fb = std::floor((b - origem) / celula_);
    if (!(fb >= 0 && fa <= n - 1)) return false;  // also false for no number
    i0 = static_cast<int>(std::max(fa, 0.0));
    i1 = static_cast<int>(std::min(fb, static_cast<double>(n - 1)));
    return true;
}

bool CampoAlturas::tocaRede(double x0, double y0, double x1, double y1) const {
    if (soLentos_) return true;
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    if (!faixa(x0, x1, x0_, nx_, i0, i1) || !faixa(y0, y1, y0_, ny_, j0, j1)) return false;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2, meiaDiagonal = std::hypot(x1 - x0, y1 - y0) / 2;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            for (std::uint32_t k : baldes_[static_cast<size_t>(j * nx_ + i)]) {
                const Troco& t = trocos_[k];
                const double dx = t.bx - t.ax, dy = t.by - t.ay, c2 = dx * dx + dy * dy;
                const double u =
                    c2 > 0 ? std::clamp(((mx - t.ax) * dx + (my - t.ay) * dy) / c2, 0.0, 1.0) : 0.0;
                const double d = std::hypot(mx - t.ax - u * dx, my - t.ay - u * dy);
                if (d <= std::max(0.0, t.meiaLargura) + ALCANCE + meiaDiagonal) return true;
            }
    return false;
}

double CampoAlturas::suave(double x, double y) const {
    return somaSuave(suaveX_.data(), suaveY_.data(), suaveZ_.data(), suaveR2_.data(), suaveX_.size(), x, y);
}

double CampoAlturas::altura(double x, double y) const {
    double borda = 0;
    return altura(x, y, borda);
}

double CampoAlturas::altura(double x, double y, double& borda) const {
    borda = 1e300;
    if (trocos_.empty()) return suave(x, y);
    // The nearest road or disc: among the bucket's when it holds any (one farther than its reach leaves
    // the smooth surface, whichever it is), else among all.
    const std::vector<std::uint32_t>* balde = nullptr;
    if (!soLentos_) {
        int i = 0, i1 = 0, j = 0, j1 = 0;
        if (!faixa(x, x, x0_, nx_, i, i1) || !faixa(y, y, y0_, ny_, j, j1)) return suave(x, y);
        balde = &baldes_[static_cast<size_t>(j * nx_ + i)];
        if (balde->empty()) return suave(x, y);
    }
    const size_t quantos = balde ? balde->size() : trocos_.size();
    double melhorBorda = 1e300, melhorAltura = 0;
    for (size_t k = 0; k < quantos; ++k) {
        const Troco& t = trocos_[balde ? (*balde)[k] : k];
        const double dx = t.bx - t.ax, dy = t.by - t.ay;
        const double comprimento2 = dx * dx + dy * dy;
        double u = 0;
        if (comprimento2 > 0) u = std::clamp(((x - t.ax) * dx + (y - t.ay) * dy) / comprimento2, 0.0, 1.0);
        const double px = t.ax + u * dx, py = t.ay + u * dy;
        const double borda = std::sqrt((x - px) * (x - px) + (y - py) * (y - py)) - t.meiaLargura;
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
    borda = melhorBorda;
    const double peso = suavizar((melhorBorda - PLANO) / VERGA);
    if (peso <= 0) return melhorAltura;  // on the road, its disc or the level strip beside them
    const double longe = suave(x, y);
    if (peso >= 1) return longe;
    return melhorAltura + (longe - melhorAltura) * peso;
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

// desenho/colocacao_etiquetas.cpp — greedy placement of the labels by importance.
#include "colocacao_etiquetas.h"

#include <algorithm>
#include <numeric>

namespace {

// Places labels greedily: visits them from highest priority down, tries five offsets each, slides
// every try inside the window and keeps the first that overlaps no occupied rectangle; occupied
// starts as the forbidden regions and grows with each placed label. cruzam uses strict
// inequalities, so rectangles sharing only an edge never clash.
bool cruzam(const Rectangulo& a, const Rectangulo& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

Rectangulo mover(const Rectangulo& r, double dx, double dy) {
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

}  // namespace

std::vector<EtiquetaColocada> colocarEtiquetas(const std::vector<EtiquetaPedida>& pedidas, double largura,
                                               double altura, const std::vector<Rectangulo>& proibidas) {
    std::vector<EtiquetaColocada> colocadas(pedidas.size());
    std::vector<size_t> ordem(pedidas.size());
    std::iota(ordem.begin(), ordem.end(), size_t{0});
    // The stable sort keeps equal priorities in the order asked, so on a tie the earlier label
    // claims space first.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](size_t a, size_t b) { return pedidas[a].prioridade > pedidas[b].prioridade; });
    std::vector<Rectangulo> ocupados = proibidas;
    for (size_t i : ordem) {
        const Rectangulo& r = pedidas[i].rect;
        const double w = r.x1 - r.x0, h = r.y1 - r.y0;
        // A label with no area, or wider or taller than the window, stays hidden.
        if (w <= 0 || h <= 0 || w > largura || h > altura) continue;
        // Steps leave a 2-pixel gap; a 20-pixel-tall label's second try moves it up 22 pixels.
        const double passos[][2] = {{0, 0}, {0, h + 2}, {0, -(h + 2)}, {w / 2 + 2, 0}, {-(w / 2 + 2), 0}};
        for (const auto& p : passos) {
            double dx = p[0], dy = p[1];
            // Cut at an edge: slide in.
            const Rectangulo m = mover(r, dx, dy);
            if (m.x0 < 0) dx -= m.x0;
            if (m.x1 > largura) dx -= m.x1 - largura;
            if (m.y0 < 0) dy -= m.y0;
            if (m.y1 > altura) dy -= m.y1 - altura;
            const Rectangulo final = mover(r, dx, dy);
            const bool livre = std::none_of(ocupados.begin(), ocupados.end(),
                                            [&](const Rectangulo& o) { return cruzam(final, o); });
            if (!livre) continue;
            colocadas[i] = {true, dx, dy};
            ocupados.push_back(final);
            break;
        }
    }
    return colocadas;
}

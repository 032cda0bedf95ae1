// tests/desenho/colocacao_etiquetas_test.cpp — labels placed by importance: none overlaps another, none is
// under the route panel, none is cut at the window's edge.
#include "desenho/colocacao_etiquetas.h"

#include <gtest/gtest.h>

#include <random>

namespace {

Rectangulo em(const Rectangulo& r, const EtiquetaColocada& c) {
    return {r.x0 + c.dx, r.y0 + c.dy, r.x1 + c.dx, r.y1 + c.dy};
}

bool cruzam(const Rectangulo& a, const Rectangulo& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

TEST(ColocacaoEtiquetas, TheMoreImportantKeepsItsPlaceAndTheOtherMovesOrHides) {
    // Two labels on the same spot: the delivery point (priority 2) stays, the junction moves above it.
    const std::vector<EtiquetaPedida> duas = {{{100, 100, 200, 120}, 1}, {{110, 105, 210, 125}, 2}};
    auto c = colocarEtiquetas(duas, 800, 600, {});
    ASSERT_TRUE(c[1].visivel);
    EXPECT_EQ(c[1].dx, 0);
    EXPECT_EQ(c[1].dy, 0);
    ASSERT_TRUE(c[0].visivel);
    EXPECT_FALSE(cruzam(em(duas[0].rect, c[0]), em(duas[1].rect, c[1])));
    // Cut at the left edge ("pe" for "pedreira"): slides in whole.
    c = colocarEtiquetas({{{-30, 50, 70, 70}, 1}}, 800, 600, {});
    ASSERT_TRUE(c[0].visivel);
    EXPECT_EQ(c[0].dx, 30);
    // Under the route panel: moved out of it or hidden, never drawn under it.
    const Rectangulo painel{600, 0, 800, 600};
    c = colocarEtiquetas({{{590, 300, 700, 320}, 1}}, 800, 600, {painel});
    EXPECT_TRUE(!c[0].visivel || !cruzam(em({590, 300, 700, 320}, c[0]), painel));
    // A label wider than the window cannot be placed.
    EXPECT_FALSE(colocarEtiquetas({{{0, 0, 900, 20}, 1}}, 800, 600, {})[0].visivel);
}

TEST(ColocacaoEtiquetas, AClutteredMapLeavesNoOverlapNoLabelUnderThePanelAndNoneCut) {
    std::mt19937 aleatorio(7);
    std::uniform_real_distribution<double> x(-50, 800), y(-20, 600), w(30, 160);
    std::vector<EtiquetaPedida> pedidas;
    for (int i = 0; i < 80; ++i) {
        const double x0 = x(aleatorio), y0 = y(aleatorio);
        pedidas.push_back({{x0, y0, x0 + w(aleatorio), y0 + 20}, i % 3});
    }
    const Rectangulo painel{600, 0, 800, 600};
    const auto c = colocarEtiquetas(pedidas, 800, 600, {painel});
    int visiveis = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        if (!c[i].visivel) continue;
        ++visiveis;
        const Rectangulo a = em(pedidas[i].rect, c[i]);
        EXPECT_GE(a.x0, 0);
        EXPECT_LE(a.x1, 800);
        EXPECT_GE(a.y0, 0);
        EXPECT_LE(a.y1, 600);
        EXPECT_FALSE(cruzam(a, painel)) << i;
        for (size_t j = i + 1; j < c.size(); ++j) {
            if (c[j].visivel) {
                EXPECT_FALSE(cruzam(a, em(pedidas[j].rect, c[j]))) << i << " " << j;
            }
        }
    }
    EXPECT_GT(visiveis, 10);
}

}  // namespace

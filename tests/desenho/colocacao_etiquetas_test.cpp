// tests/desenho/colocacao_etiquetas_test.cpp — labels placed by importance: none overlaps another, none is
// under the route panel, none is cut at the window's edge; the route's stop badges take part.
#include "colocacao_etiquetas.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "janela/janela.h"
#include "janela_teste.h"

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

// The scene's labels and the planning view's numbered stop badges, placed together for one frame.
class RotulosDoMapaTest : public ::testing::Test {
  protected:
    JanelaTeste janelaTeste;

    void SetUp() override {
        // The labels are measured in the stroke font, which needs the window system.
        if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
        jogo = new Jogo();
        jogo->estado = ESTADO_PLANEAMENTO;
    }
    void TearDown() override {
        delete jogo;
        jogo = nullptr;
    }
    Nodo* no(const std::string& id, float x, float y, bool entrega) {
        auto n = std::make_unique<Nodo>();
        n->idNodo = id;
        n->idPontoEntrega = id;
        n->pontoEntrega = entrega;
        n->posX = x;
        n->posY = y;
        n->raio = 1;
        jogo->mapa.grafo->nodos.push_back(std::move(n));
        return jogo->mapa.grafo->nodos.back().get();
    }
};

TEST_F(RotulosDoMapaTest, BadgesAndLabelsNeverCoverEachOtherAndTheNextStopKeepsItsPlace) {
    // Five delivery points two map units apart, seen from above at about 40 pixels a unit: unmoved, every
    // badge would lie on a neighbour's label or badge.
    jogo->viagem.nodoActual = no("inicio", -3, -3, false);
    const char* nomes[] = {"padaria", "farmacia", "mercado_velho", "castelo", "pedreira"};
    const float lugares[][2] = {{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}};
    for (int i = 0; i < 5; ++i) {
        Nodo* n = no(nomes[i], lugares[i][0], lugares[i][1], true);
        jogo->viagem.percurso.push_back(n);
        auto e = std::make_unique<Encomenda>();
        e->destino = nomes[i];
        jogo->viagem.encomendas.push_back(std::move(e));
    }
    // Eye coordinates: x and y four times the map's, 50 units ahead (the scene transform of a camera high
    // above the map, looking straight down).
    double modelo[16] = {};
    modelo[0] = modelo[5] = 4;
    modelo[12] = -4;
    modelo[14] = -50;
    modelo[15] = 1;
    const int vista[4] = {0, 0, 800, 600};
    const RotulosDoMapa r = colocarRotulosDoMapa(*jogo, modelo, vista);

    const size_t nodos = jogo->mapa.grafo->nodos.size();
    ASSERT_EQ(r.paragens.size(), 5u);
    ASSERT_EQ(r.insignias.size(), 5u);
    ASSERT_EQ(r.pedidas.size(), nodos + 5);
    EXPECT_EQ(r.paragens[0].numero, 1);
    // The next stop's badge stands where it was asked, and so does its label.
    EXPECT_TRUE(r.insignias[0].visivel);
    EXPECT_EQ(r.insignias[0].dx, 0);
    EXPECT_EQ(r.insignias[0].dy, 0);
    EXPECT_TRUE(r.etiquetas[1].visivel);
    EXPECT_EQ(r.etiquetas[1].dx, 0);
    EXPECT_EQ(r.etiquetas[1].dy, 0);

    std::vector<Rectangulo> visiveis;
    for (size_t i = 0; i < r.pedidas.size(); ++i) {
        const EtiquetaColocada& c = i < nodos ? r.etiquetas[i] : r.insignias[i - nodos];
        if (c.visivel) visiveis.push_back(em(r.pedidas[i].rect, c));
    }
    int insigniasVisiveis = 0;
    for (const EtiquetaColocada& c : r.insignias) insigniasVisiveis += c.visivel;
    EXPECT_GE(insigniasVisiveis, 4);  // they find room round such a cluster
    const Rectangulo painel{600, 0, 800, 600};
    for (size_t i = 0; i < visiveis.size(); ++i) {
        EXPECT_FALSE(cruzam(visiveis[i], painel)) << i;
        for (size_t j = i + 1; j < visiveis.size(); ++j)
            EXPECT_FALSE(cruzam(visiveis[i], visiveis[j])) << i << "," << j;
    }
}

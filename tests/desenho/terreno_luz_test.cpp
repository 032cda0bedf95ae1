// tests/desenho/terreno_luz_teste.cpp — the ground mesh (roads lie on it, it reaches past the far plane, it
// survives hostile maps) and the light of the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "desenho/luz_do_dia.h"
#include "desenho/terreno.h"
#include "mundo/alturas.h"
#include "mundo/mundo.h"

namespace {

void nodo(Grafo& g, float x, float y, float z, float raio) {
    auto n = std::make_unique<Nodo>();
    n->posX = x, n->posY = y, n->posZ = z, n->raio = raio;
    g.nodos.push_back(std::move(n));
}
void ramo(Grafo& g, int32_t a, int32_t b, float largura) {
    auto r = std::make_unique<Ramo>();
    r->indiceNodo1 = a, r->indiceNodo2 = b, r->largura = largura;
    g.ramos.push_back(std::move(r));
}

// Hills: a square of four junctions at heights 0, 3, 1 and 4 with roads round it and one diagonal.
Grafo colinas() {
    Grafo g;
    nodo(g, -10, -10, 0, 2);
    nodo(g, 10, -10, 3, 2);
    nodo(g, 10, 10, 1, 2);
    nodo(g, -10, 10, 4, 2);
    for (int k = 0; k < 4; ++k) ramo(g, k, (k + 1) % 4, 1.5f);
    ramo(g, 0, 2, 2);
    return g;
}

// Height of the mesh at world point (x, y): the triangle of the grid that holds it, interpolated.
double alturaMalha(const MalhaTerreno& m, double x, double y) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const float* a = &m.vertices[m.indices[t] * 3];
        const float* b = &m.vertices[m.indices[t + 1] * 3];
        const float* c = &m.vertices[m.indices[t + 2] * 3];
        const double d = (b[1] - c[1]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[1] - c[1]);
        if (std::fabs(d) < 1e-12) continue;
        const double l1 = ((b[1] - c[1]) * (x - c[0]) + (c[0] - b[0]) * (y - c[1])) / d;
        const double l2 = ((c[1] - a[1]) * (x - c[0]) + (a[0] - c[0]) * (y - c[1])) / d;
        const double l3 = 1 - l1 - l2;
        if (l1 >= -1e-9 && l2 >= -1e-9 && l3 >= -1e-9) return l1 * a[2] + l2 * b[2] + l3 * c[2];
    }
    return std::numeric_limits<double>::quiet_NaN();
}

TEST(Terreno, RoadsAndDiscsLieOnTheGroundNeitherBuriedNorFloating) {
    const Grafo g = colinas();
    const MalhaTerreno m = construirTerreno(g);
    const CampoAlturas campo(g);
    // Sample every road across its width and every disc: the ground is just under the road surface
    // (drawn 0.05 above the map heights), never over it and never far below (where two roads run side by
    // side at different heights the grid between them gives a little).
    int amostras = 0;
    for (const auto& r : g.ramos) {
        const Nodo& a = *g.nodos[static_cast<size_t>(r->indiceNodo1)];
        const Nodo& b = *g.nodos[static_cast<size_t>(r->indiceNodo2)];
        const double dx = b.posX - a.posX, dy = b.posY - a.posY, c = std::hypot(dx, dy);
        for (double u = 0; u <= 1.0; u += 0.02)
            for (double lado : {-0.45, 0.0, 0.45}) {
                const double x = a.posX + u * dx - lado * r->largura * dy / c;
                const double y = a.posY + u * dy + lado * r->largura * dx / c;
                const double estrada = 5 * campo.altura(x, y) + 0.05;
                const double chao = alturaMalha(m, 5 * x, 5 * y);
                ASSERT_TRUE(std::isfinite(chao)) << x << "," << y;
                EXPECT_LT(chao, estrada) << x << "," << y;
                EXPECT_GT(chao, estrada - 0.5) << x << "," << y;
                ++amostras;
            }
    }
    EXPECT_GT(amostras, 700);
    EXPECT_NEAR(alturaMalha(m, 5 * 10, 5 * -10), 15 - FOLGA_ESTRADA, 1e-4);  // a disc at height 3
}

TEST(Terreno, GroundReachesPastTheFarPlaneInEveryDirectionAndIsWoundUpwards) {
    const MalhaTerreno m = construirTerreno(colinas());
    ASSERT_EQ(m.vertices.size(), m.normais.size());
    ASSERT_EQ(m.vertices.size() / 3, m.coordenadas.size() / 2);
    // From the map's farthest corner the far plane (500) lies within the ground, at every bearing.
    for (int k = 0; k < 72; ++k) {
        const double a = k * 5 * M_PI / 180;
        const double x = 50 + 520 * std::cos(a), y = 50 + 520 * std::sin(a);
        EXPECT_TRUE(std::isfinite(alturaMalha(m, x, y))) << k * 5 << " degrees";
    }
    // Every triangle faces up (counter-clockwise seen from above), as two-sided lighting needs.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const float* a = &m.vertices[m.indices[t] * 3];
        const float* b = &m.vertices[m.indices[t + 1] * 3];
        const float* c = &m.vertices[m.indices[t + 2] * 3];
        ASSERT_GT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0) << t / 3;
    }
    for (size_t v = 0; v < m.normais.size(); v += 3) ASSERT_GT(m.normais[v + 2], 0.3f) << v / 3;
}

TEST(Terreno, HostileMapsGiveAFiniteBoundedMesh) {
    Grafo nenhum;
    Grafo longe = colinas();
    nodo(longe, 1e30f, -1e30f, 0, 1e30f);
    Grafo semNumero = colinas();
    nodo(semNumero, std::numeric_limits<float>::quiet_NaN(), 0, std::numeric_limits<float>::infinity(), 2);
    ramo(semNumero, 0, 4, 1);
    for (const Grafo* g : {&nenhum, &longe, &semNumero}) {
        const MalhaTerreno m = construirTerreno(*g);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_LT(m.vertices.size() / 3, 200000u);
        for (float v : m.vertices) ASSERT_TRUE(std::isfinite(v));
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size() / 3);
    }
}

TEST(LuzDoDia, TheClockTintsDayDawnDuskAndNight) {
    struct Caso {
        double minutos;
        bool dia;    // full white light, no lit windows
        bool noite;  // dark blue light, windows fully lit
    } casos[] = {{12 * 60, true, false}, {8 * 60, true, false},           {18 * 60 + 30, true, false},
                 {2 * 60, false, true},  {22 * 60, false, true},          {5 * 60 + 30, false, true},
                 {-60, false, true},     {24 * 60 + 12 * 60, true, false}};
    for (const Caso& c : casos) {
        const LuzDoDia l = luzDoDia(c.minutos, false, false);
        if (c.dia) {
            EXPECT_FLOAT_EQ(l.cor[0], 1) << c.minutos;
            EXPECT_FLOAT_EQ(l.cor[2], 1) << c.minutos;
            EXPECT_FLOAT_EQ(l.noite, 0) << c.minutos;
        }
        if (c.noite) {
            EXPECT_LT(l.cor[0], 0.4f) << c.minutos;
            EXPECT_GT(l.cor[2], l.cor[0]) << c.minutos;  // moonlight blue
            EXPECT_FLOAT_EQ(l.noite, 1) << c.minutos;
        }
    }
    // Dawn and dusk are warm (red over blue) and half lit.
    for (double m : {7 * 60.0, 19 * 60.0 + 30}) {
        const LuzDoDia l = luzDoDia(m, false, false);
        EXPECT_GT(l.cor[0], l.cor[2] + 0.2f) << m;
        EXPECT_GT(l.noite, 0) << m;
        EXPECT_LT(l.noite, 1) << m;
    }
    // The light changes smoothly: no jump between neighbouring minutes anywhere in the day.
    for (double m = 0; m < 24 * 60; m += 1) {
        const LuzDoDia a = luzDoDia(m, false, false), b = luzDoDia(m + 1, false, false);
        for (int i = 0; i < 3; ++i) ASSERT_LT(std::fabs(a.cor[i] - b.cor[i]), 0.02f) << m;
    }
    // Clouds grey the light; a clock at no number gives day light rather than none.
    EXPECT_LT(luzDoDia(12 * 60, true, false).cor[0], 1);
    const LuzDoDia nan = luzDoDia(std::numeric_limits<double>::quiet_NaN(), false, false);
    EXPECT_FLOAT_EQ(nan.cor[1], 1);
    // The haze takes the horizon of the sky in use.
    EXPECT_LT(luzDoDia(12 * 60, false, true).nevoeiro[2], 0.3f);
    EXPECT_GT(luzDoDia(2 * 60, false, false).nevoeiro[2], 0.8f);
}

}  // namespace

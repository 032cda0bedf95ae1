// tests/desenho/vista_camara_test.cpp — the chase camera keeps the truck small in the lower third with the
// road ahead above it, clears the facades, and the driver looks out from ahead of the windscreen.
#include "vista_camara.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "mundo/mundo.h"

namespace {

constexpr double GRAUS = 180.0 / std::numbers::pi;

struct Ecra {
    double x, y;  // pixels of an 800 x 600 picture, y down
    bool frente;  // in front of the eye
};

// What gluLookAt(up +z) and gluPerspective(60, 4/3) make of a scene point.
Ecra projectar(const Vista& v, const double p[3]) {
    double f[3], s[3], u[3], d[3];
    for (int i = 0; i < 3; ++i) f[i] = v.centro[i] - v.olho[i], d[i] = p[i] - v.olho[i];
    const double nf = std::hypot(f[0], f[1], f[2]);
    for (double& c : f) c /= nf;
    s[0] = f[1], s[1] = -f[0], s[2] = 0;  // f x (0, 0, 1)
    const double ns = std::hypot(s[0], s[1]);
    for (double& c : s) c /= ns;
    u[0] = s[1] * f[2] - s[2] * f[1], u[1] = s[2] * f[0] - s[0] * f[2], u[2] = s[0] * f[1] - s[1] * f[0];
    const double x = d[0] * s[0] + d[1] * s[1] + d[2] * s[2];
    const double y = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
    const double z = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
    const double t = std::tan(30 / GRAUS);
    return {400 + 400 * x / (z * t * 4 / 3), 300 - 300 * y / (z * t), z > 1};
}

Camiao camiaoEm(double x, double y, double z, double rumo, double inclinacao = 0) {
    Camiao c;
    c.posicao = {x, y, z};
    c.rumo = rumo;
    c.inclinacao = inclinacao;
    return c;
}

// The scene corners of our truck model's box (0.5 wide, 1.15 long, 0.62 high, drawn 0.15 to the right of
// its position and 0.1 up), heading `rumo` on flat ground.
std::vector<std::array<double, 3>> cantosCamiao(const Camiao& c) {
    const double a = (c.rumo + 90) / GRAUS;
    const double fx = std::cos(a), fy = std::sin(a), rx = std::sin(a), ry = -std::cos(a);
    std::vector<std::array<double, 3>> v;
    for (double r : {-0.25, 0.25})
        for (double f : {-0.575, 0.575})
            for (double h : {0.0, 0.62}) {
                const double lado = r + 0.15;
                v.push_back({5 * (c.posicao.x + f * fx + lado * rx), 5 * (c.posicao.y + f * fy + lado * ry),
                             5 * (c.posicao.z + 0.1 + h) + 0.05});
            }
    return v;
}

TEST(VistaCamara, ChaseKeepsTheTruckSmallInTheLowerThirdWithTheRoadAheadAboveIt) {
    for (double rumo : {0.0, 37.0, 90.0, 200.0, 315.0})
        for (double distancia : {60.0, 100.0, 160.0}) {
            const Camiao c = camiaoEm(3, -2, 1, rumo);
            const Vista v = vistaPerseguicao(c, nullptr, distancia);
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (const auto& p : cantosCamiao(c)) {
                const Ecra e = projectar(v, p.data());
                ASSERT_TRUE(e.frente);
                x0 = std::min(x0, e.x), x1 = std::max(x1, e.x), y0 = std::min(y0, e.y),
                y1 = std::max(y1, e.y);
            }
            const std::string caso =
                "rumo " + std::to_string(rumo) + " distance " + std::to_string(distancia);
            EXPECT_GT(x0, 0) << caso;
            EXPECT_LT(x1, 800) << caso;
            EXPECT_LT(y1, 600) << caso;
            EXPECT_GT((y0 + y1) / 2, 400) << caso;                          // lower third
            EXPECT_LT((x1 - x0) * (y1 - y0), 800 * 600 / 3.0 / 2) << caso;  // well under a third
            // The road 30 units ahead of the truck is on screen, above the truck.
            const double a = (rumo + 90) / GRAUS;
            const double adiante[3] = {5 * 3 + 0.75 * std::sin(a) + 30 * std::cos(a),
                                       5 * -2 - 0.75 * std::cos(a) + 30 * std::sin(a), 5.05};
            const Ecra e = projectar(v, adiante);
            EXPECT_TRUE(e.frente) << caso;
            EXPECT_GT(e.y, 0) << caso;
            EXPECT_LT(e.y, y0) << caso;
            EXPECT_NEAR(e.x, 400, 1) << caso;
        }
}

TEST(VistaCamara, ChaseRisesOverTheFacadeBehindATruckAtTheRim) {
    // One junction of radius 2 with its only road to the east; the truck stands by the southern rim
    // facing north, so the houses round the rim stand right behind it.
    Grafo g;
    for (float x : {0.0f, 20.0f}) {
        auto n = std::make_unique<Nodo>();
        n->posX = x, n->raio = 2;
        g.nodos.push_back(std::move(n));
    }
    auto r = std::make_unique<Ramo>();
    r->indiceNodo1 = 0, r->indiceNodo2 = 1, r->largura = 2;
    g.ramos.push_back(std::move(r));
    const Camiao c = camiaoEm(0, -1.5, 0, 0);

    const Vista livre = vistaPerseguicao(c, nullptr, 100);
    const double meio[3] = {5 * 0.15, 5 * -1.5, 5 * 0.4 + 0.05};  // the truck's middle
    ASSERT_TRUE(vistaTapada(g, livre.olho, meio)) << "the placement ignoring the map is behind the houses";

    const Vista v = vistaPerseguicao(c, &g, 100);
    EXPECT_FALSE(vistaTapada(g, v.olho, meio));
    // Where the line of sight crosses the rim (y = -2), it passes over the facades' top.
    ASSERT_LT(v.olho[1], 5 * -2.0);
    const double t = (5 * -2.0 - meio[1]) / (v.olho[1] - meio[1]);
    EXPECT_GT(meio[2] + t * (v.olho[2] - meio[2]), 5 * 0.75 + 0.05);
    EXPECT_GT(v.centro[1], meio[1]);  // still looking north, past the truck
    // A truck in the open middle of the same junction keeps the plain placement.
    const Camiao aberto = camiaoEm(0, 1, 0, 90);
    const Vista v2 = vistaPerseguicao(aberto, &g, 100), livre2 = vistaPerseguicao(aberto, nullptr, 100);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(v2.olho[i], livre2.olho[i]);
}

TEST(VistaCamara, OrbitAboutTheTruckClimbsOverTheHousesAndKeepsItsWayOverTheRoad) {
    Grafo g;
    for (float x : {0.0f, 20.0f}) {
        auto n = std::make_unique<Nodo>();
        n->posX = x, n->raio = 2;
        g.nodos.push_back(std::move(n));
    }
    auto r = std::make_unique<Ramo>();
    r->indiceNodo1 = 0, r->indiceNodo2 = 1, r->largura = 2;
    g.ramos.push_back(std::move(r));
    const double centro[3] = {0, 0, 0};
    const double baixo = 0.1;  // radians: a low orbit, 100 units out
    // Looking from the south, across the houses round the junction: the eye climbs until it sees over.
    const Vista sul = vistaOrbita(centro, -std::numbers::pi / 2, baixo, 100, &g);
    const double alvo[3] = {0, 0, 1.5};
    EXPECT_FALSE(vistaTapada(g, sul.olho, alvo));
    EXPECT_GT(sul.olho[2], 100 * std::sin(baixo) + 1);
    EXPECT_NEAR(std::atan2(sul.olho[1], sul.olho[0]), -std::numbers::pi / 2, 1e-9);  // same azimuth
    // From the east, along the road, nothing is in the way: the orbit is as asked.
    const Vista leste = vistaOrbita(centro, 0, baixo, 100, &g);
    EXPECT_NEAR(leste.olho[2], 100 * std::sin(baixo), 1e-9);
}

TEST(VistaCamara, DriverLooksDownTheRoadFromAheadOfTheWindscreen) {
    for (double rumo : {0.0, 135.0, 270.0})
        for (double inclinacao : {0.0, 8.0, -8.0}) {
            const Camiao c = camiaoEm(-4, 7, 2, rumo, inclinacao);
            const Vista v = vistaCondutor(c);
            const double a = (rumo + 90) / GRAUS;
            const double fx = std::cos(a), fy = std::sin(a);
            const double base[2] = {5 * -4 + 0.75 * std::sin(a), 5 * 7 - 0.75 * std::cos(a)};
            // The eye stands past the cab's front (0.575 map units ahead of the truck's middle) ...
            EXPECT_GT((v.olho[0] - base[0]) * fx + (v.olho[1] - base[1]) * fy, 5 * 0.575);
            // ... at the height of the windscreen, and looks straight along the heading.
            EXPECT_NEAR(v.olho[2] - (5 * 2.1 + 0.05), 5 * 0.4, 5 * 0.2);
            const double vx = v.centro[0] - v.olho[0], vy = v.centro[1] - v.olho[1];
            EXPECT_NEAR(std::atan2(vy, vx), std::atan2(fy, fx), 1e-9);
        }
}

}  // namespace

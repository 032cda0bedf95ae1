// tests/mundo/alturas_simbolos_test.cpp — the ground's heights under junctions and roads, the open space of
// the road network, and the shapes handed to delivery points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>

#include "mundo/mundo.h"

namespace {

void nodo(Grafo& g, const char* id, float x, float y, float z, float raio, bool entrega = false) {
    auto n = std::make_unique<Nodo>();
    n->idNodo = id;
    n->posX = x, n->posY = y, n->posZ = z, n->raio = raio;
    n->pontoEntrega = entrega;
    g.nodos.push_back(std::move(n));
}

// `quantos` junctions scattered at random (seeded by their number) within `alcance` of the origin.
Grafo juncoesAoAcaso(int quantos, float alcance) {
    Grafo g;
    std::mt19937 rng(static_cast<unsigned>(quantos));
    std::uniform_real_distribution<float> onde(-alcance, alcance), altura(-5, 8), raio(0.2f, 3);
    for (int k = 0; k < quantos; ++k) nodo(g, "n", onde(rng), onde(rng), altura(rng), raio(rng));
    return g;
}

void ramo(Grafo& g, int32_t a, int32_t b, float largura) {
    auto r = std::make_unique<Ramo>();
    r->indiceNodo1 = a, r->indiceNodo2 = b, r->largura = largura;
    g.ramos.push_back(std::move(r));
}

// A hill road: A (0,0) at height 0, B (20,0) at height 4, C (0,20) at height 1; roads A-B and A-C.
Grafo colina() {
    Grafo g;
    nodo(g, "A", 0, 0, 0, 2);
    nodo(g, "B", 20, 0, 4, 2);
    nodo(g, "C", 0, 20, 1, 2);
    ramo(g, 0, 1, 2);
    ramo(g, 0, 2, 1);
    return g;
}

TEST(Alturas, GroundCarriesEveryJunctionAndRoadAtItsOwnHeight) {
    const Grafo g = colina();
    const CampoAlturas campo(g);
    // On the discs: the junction's height, to the rim.
    EXPECT_NEAR(campo.altura(0, 0), 0, 1e-9);
    EXPECT_NEAR(campo.altura(20 - 1.9, 0.5), 4, 1e-9);
    EXPECT_NEAR(campo.altura(0.3, 20), 1, 1e-9);
    // Along road A-B: flat inside the discs, a straight slope of 4 over the 16 units between them, and the
    // same height at its edges as on its axis.
    for (double x : {2.0, 6.0, 10.0, 14.0, 18.0}) {
        const double esperada = std::clamp((x - 2) / 16 * 4, 0.0, 4.0);
        EXPECT_NEAR(campo.altura(x, 0), esperada, 1e-9) << x;
        EXPECT_NEAR(campo.altura(x, 0.99), esperada, 1e-9) << x;
    }
    // Away from the roads the ground is a smooth blend of the junction heights.
    for (auto [x, y] : {std::pair{15.0, 15.0}, {-30.0, 40.0}, {200.0, -150.0}}) {
        const double h = campo.altura(x, y);
        EXPECT_GE(h, 0) << x << "," << y;
        EXPECT_LE(h, 4) << x << "," << y;
    }
    EXPECT_NEAR(campo.altura(8, 8), campo.suave(8, 8), 1e-9);  // past every verge
}

// Two junction discs that overlap: a point in both takes the height of the disc it lies deeper inside
// (further from that disc's rim), not that of the nearer centre nor of the first or last junction listed.
TEST(Alturas, OverlappingDiscsGiveThePointTheDiscItIsDeeperIn) {
    for (const bool invertida : {false, true}) {
        Grafo g;
        if (invertida) nodo(g, "Q", 5, 0, 2, 2);
        nodo(g, "P", 0, 0, 0, 4);
        if (!invertida) nodo(g, "Q", 5, 0, 2, 2);
        const CampoAlturas campo(g);
        EXPECT_NEAR(campo.altura(3, 0), 0, 1e-9) << invertida;  // 1 inside P's rim, on Q's: nearer Q's centre
        EXPECT_NEAR(campo.altura(3.4, 0), 0, 1e-9) << invertida;  // 0.6 inside P, 0.4 inside Q
        EXPECT_NEAR(campo.altura(3.6, 0), 2, 1e-9) << invertida;  // 0.4 inside P, 0.6 inside Q
        EXPECT_NEAR(campo.altura(4.5, 0.5), 2, 1e-9) << invertida;
    }
}

// Just past a road's edge the ground keeps the road's height for a flat margin; the blend into the smooth
// surface only starts beyond it, and ends a verge further.
TEST(Alturas, AFlatMarginRunsAlongTheRoadPastItsEdge) {
    const Grafo g = colina();
    const CampoAlturas campo(g);
    // Road A-B is 2 wide (edges at y = -1 and 1); at x = 10 it stands at height 2.
    for (double y : {1.05, 1.4, 1.7, -1.3, -1.7}) EXPECT_NEAR(campo.altura(10, y), 2, 1e-9) << y;
    // Past margin and verge: the smooth surface alone.
    EXPECT_NEAR(campo.altura(10, 3.8), campo.suave(10, 3.8), 1e-9);
    // In the verge: strictly between the two.
    const double meio = campo.altura(10, 2.75), suave = campo.suave(10, 2.75);
    EXPECT_GT(std::fabs(meio - 2), 1e-3);
    EXPECT_GT(std::fabs(meio - suave), 1e-3);
    EXPECT_LT(std::min(2.0, suave), meio);
    EXPECT_LT(meio, std::max(2.0, suave));
}

TEST(Alturas, OpenSpaceIsTheRoadsAndDiscsAndNothingBeside) {
    const Grafo g = colina();
    EXPECT_TRUE(naRede(g, 0, 0));       // disc centre
    EXPECT_TRUE(naRede(g, 1.9, 0.5));   // inside A's disc
    EXPECT_TRUE(naRede(g, 10, 0.95));   // on A-B, 2 wide
    EXPECT_FALSE(naRede(g, 10, 1.05));  // just past its edge: the facades
    EXPECT_TRUE(naRede(g, 0.45, 10));   // on A-C, 1 wide
    EXPECT_FALSE(naRede(g, 0.55, 10));
    EXPECT_TRUE(naRede(g, 0.55, 10, 0.1));  // widened
    EXPECT_FALSE(naRede(g, 10, 10));
}

TEST(Alturas, JunctionsAtNoNumberShapeNoGroundAndBreakNothing) {
    Grafo g = colina();
    nodo(g, "D", std::numeric_limits<float>::quiet_NaN(), 5, std::numeric_limits<float>::infinity(), 2);
    ramo(g, 0, 3, 1);
    ramo(g, 0, 9, 1);  // an end that names no node
    const CampoAlturas campo(g);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {8.0, 8.0}, {-100.0, 5.0}})
        EXPECT_TRUE(std::isfinite(campo.altura(x, y))) << x << "," << y;
    EXPECT_NEAR(campo.altura(10, 0), 2, 1e-9);
    EXPECT_EQ(CampoAlturas(Grafo{}).altura(3, 4), 0);  // no junctions: flat at 0
}

// A town of hills: a jittered 8 x 8 grid of junctions 20 apart at random heights and sizes, grid roads of
// random widths and a few diagonals, some discs nearly touching.
Grafo vila(unsigned semente) {
    std::mt19937 rng(semente);
    const auto u = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    Grafo g;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            nodo(g, "n", static_cast<float>(i * 20 + u(-6, 6)), static_cast<float>(j * 20 + u(-6, 6)),
                 static_cast<float>(u(0, 6)), static_cast<float>(u(1, 4)));
    for (int k = 0; k < 64; ++k) {
        if (k % 8 < 7) ramo(g, k, k + 1, static_cast<float>(u(0.5, 3)));
        if (k < 56) ramo(g, k, k + 8, static_cast<float>(u(0.5, 3)));
        if (k % 8 < 7 && k < 56 && u(0, 1) < 0.2) ramo(g, k, k + 9, static_cast<float>(u(0.5, 3)));
    }
    return g;
}

TEST(Alturas, TheBucketsGiveTheSameHeightsAsLookingAtEveryRoad) {
    for (unsigned semente : {1u, 2u, 3u}) {
        const Grafo g = vila(semente);
        const CampoAlturas rapido(g), referencia(g, false);
        std::mt19937 rng(semente);
        std::uniform_real_distribution<double> onde(-40, 190);
        for (int k = 0; k < 20000; ++k) {
            const double x = onde(rng), y = onde(rng);
            ASSERT_NEAR(rapido.altura(x, y), referencia.altura(x, y), 1e-9) << x << "," << y;
        }
        // Far outside the map, and on every junction and road's middle.
        for (auto [x, y] : {std::pair{-500.0, 3.0}, {1e4, -1e4}, {80.0, 1e6}})
            EXPECT_NEAR(rapido.altura(x, y), referencia.altura(x, y), 1e-9) << x << "," << y;
        for (const auto& r : g.ramos) {
            const Nodo& a = *g.nodos[static_cast<size_t>(r->indiceNodo1)];
            const Nodo& b = *g.nodos[static_cast<size_t>(r->indiceNodo2)];
            const double x = (a.posX + b.posX) / 2.0, y = (a.posY + b.posY) / 2.0;
            ASSERT_NEAR(rapido.altura(x, y), referencia.altura(x, y), 1e-9) << x << "," << y;
        }
    }
}

TEST(Alturas, WhereNoRoadReachesTheGroundIsTheSmoothSurface) {
    const Grafo g = vila(4);
    const CampoAlturas campo(g);
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> onde(-40, 190), lado(0.5, 12);
    int longe = 0, perto = 0;
    for (int k = 0; k < 4000; ++k) {
        const double x0 = onde(rng), y0 = onde(rng), s = lado(rng);
        if (campo.tocaRede(x0, y0, x0 + s, y0 + s)) {
            ++perto;
            continue;
        }
        ++longe;
        for (double fy : {0.0, 0.3, 0.7, 1.0})
            for (double fx : {0.0, 0.5, 1.0})
                ASSERT_NEAR(campo.altura(x0 + fx * s, y0 + fy * s), campo.suave(x0 + fx * s, y0 + fy * s),
                            1e-9)
                    << x0 << "," << y0 << " side " << s;
    }
    EXPECT_GT(longe, 100);
    EXPECT_GT(perto, 100);
    EXPECT_TRUE(campo.tocaRede(g.nodos[0]->posX, g.nodos[0]->posY, g.nodos[0]->posX, g.nodos[0]->posY));
    EXPECT_FALSE(campo.tocaRede(1000, 1000, 1010, 1010));
}

// The smooth surface is the mean of the junctions' heights weighted by 1 / (distance² + radius²), however
// many junctions there are (the sum takes them in pairs and handles an odd one out apart).
TEST(Alturas, TheSmoothSurfaceWeighsEveryJunctionWhateverTheirNumber) {
    for (int quantos : {1, 2, 3, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE(quantos);
        const Grafo g = juncoesAoAcaso(quantos, 30);
        const CampoAlturas campo(g);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {12.5, -7.25}, {-40.0, 33.0}, {1e4, -1e4}}) {
            double soma = 0, pesos = 0;
            for (const auto& n : g.nodos) {
                const double r = std::max(1.0f, n->raio);
                const double w = 1 / ((x - n->posX) * (x - n->posX) + (y - n->posY) * (y - n->posY) + r * r);
                soma += w * n->posZ, pesos += w;
            }
            EXPECT_NEAR(campo.suave(x, y), soma / pesos, 1e-12 * (1 + std::fabs(soma / pesos)))
                << x << "," << y;
        }
    }
    EXPECT_EQ(CampoAlturas(Grafo{}).suave(3, 4), 0);  // no junction: level ground
}

// The smooth surface's sum runs in four lanes (junctions 0, 4, 8... in the first, 1, 5, 9... in the second
// and so on), the lanes then added pairwise and the junctions left over one by one: the same bits whether
// the processor adds four at a time or two, so a map's ground is the same on every machine.
TEST(Alturas, TheSmoothSurfaceAddsItsJunctionsInTheSameOrderOnEveryProcessor) {
    for (int quantos : {3, 4, 7, 300}) {
        SCOPED_TRACE(quantos);
        const Grafo g = juncoesAoAcaso(quantos, 300);
        const CampoAlturas campo(g);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {12.5, -7.25}, {-140.0, 233.0}, {1e4, -1e4}}) {
            double soma[4] = {}, pesos[4] = {};
            const auto peso = [&](size_t k) {
                const Nodo& n = *g.nodos[k];
                const double r = std::max(1.0f, n.raio);
                const double dx = x - n.posX, dy = y - n.posY;
                return 1.0 / (dx * dx + dy * dy + r * r);
            };
            size_t k = 0;
            for (; k + 4 <= g.nodos.size(); k += 4)
                for (size_t l = 0; l < 4; ++l) {
                    const double w = peso(k + l);
                    soma[l] += w * g.nodos[k + l]->posZ, pesos[l] += w;
                }
            double s = (soma[0] + soma[1]) + (soma[2] + soma[3]),
                   p = (pesos[0] + pesos[1]) + (pesos[2] + pesos[3]);
            for (; k < g.nodos.size(); ++k) {
                const double w = peso(k);
                s += w * g.nodos[k]->posZ, p += w;
            }
            EXPECT_EQ(campo.suave(x, y), s / p) << x << "," << y;
        }
    }
}

TEST(Simbolos, DeliveryPointsTakeTheShapesInNodeOrderAndWrapRound) {
    Grafo g;
    nodo(g, "armazem", 0, 0, 0, 2);
    for (int k = 0; k < NUM_SIMBOLOS + 2; ++k) {
        const std::string id = "p" + std::to_string(k);
        nodo(g, "x", 0, 0, 0, 2, true);
        g.nodos.back()->idNodo = id;
        nodo(g, "cruzamento", 0, 0, 0, 2);
    }
    EXPECT_EQ(simboloDoNodo(g, 0), -1);  // not a delivery point
    for (int k = 0; k < NUM_SIMBOLOS + 2; ++k) {
        EXPECT_EQ(simboloDoNodo(g, 1 + 2 * k), k % NUM_SIMBOLOS) << k;
        EXPECT_EQ(simboloDoNodo(g, 2 + 2 * k), -1) << k;
        EXPECT_EQ(simboloDoDestino(g, "p" + std::to_string(k)), k % NUM_SIMBOLOS) << k;
    }
    EXPECT_EQ(simboloDoNodo(g, -1), -1);
    EXPECT_EQ(simboloDoNodo(g, 999), -1);
    EXPECT_EQ(simboloDoDestino(g, "armazem"), -1);
    EXPECT_EQ(simboloDoDestino(g, "nenhum"), -1);
    EXPECT_EQ(simboloDoDestino(g, ""), -1);
}

}  // namespace

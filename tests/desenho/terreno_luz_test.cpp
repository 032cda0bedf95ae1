// tests/desenho/terreno_luz_teste.cpp — the ground mesh (roads lie on it, it reaches past the far plane, it
// survives hostile maps) and the light of the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "camara.h"
#include "luz_do_dia.h"
#include "mundo/mundo.h"
#include "terreno.h"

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

// A map far off, with no number at all or vast still gives a finite mesh of bounded size, and its blocks
// hold every cell once, however large the grid.
TEST(Terreno, HostileMapsGiveAFiniteBoundedMesh) {
    Grafo nenhum;
    Grafo longe = colinas();
    nodo(longe, 1e30f, -1e30f, 0, 1e30f);
    Grafo semNumero = colinas();
    nodo(semNumero, std::numeric_limits<float>::quiet_NaN(), 0, std::numeric_limits<float>::infinity(), 2);
    ramo(semNumero, 0, 4, 1);
    Grafo vasto;  // two junctions 9,000 map units apart: the grid's step grows to keep it 400 cells a side
    nodo(vasto, 0, 0, 0, 2);
    nodo(vasto, 9000, 9000, 10, 2);
    ramo(vasto, 0, 1, 2);
    for (const Grafo* g : {&nenhum, &longe, &semNumero, &vasto}) {
        const MalhaTerreno m = construirTerreno(*g);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_LT(m.vertices.size() / 3, 200000u);
        for (float v : m.vertices) ASSERT_TRUE(std::isfinite(v));
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size() / 3);
        for (std::uint32_t i : m.indicesSaias) ASSERT_LT(i, m.vertices.size() / 3);
        // However large the map, a frame weighs a bounded number of blocks, and they hold every cell once.
        EXPECT_LE(m.blocos, 64);
        std::uint32_t nosBlocos = 0;
        for (const MalhaTerreno::Bloco& b : m.bloco) {
            ASSERT_LE(b.primeiro + b.quantos, m.inicioAnel);
            nosBlocos += b.quantos;
        }
        EXPECT_EQ(nosBlocos, m.inicioAnel);
    }
}

// A hilly town: a jittered 5 x 5 grid of junctions 20 apart at random heights and sizes, roads of random
// widths between grid neighbours.
Grafo vila(unsigned semente) {
    std::mt19937 rng(semente);
    const auto u = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    Grafo g;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            nodo(g, static_cast<float>(i * 20 + u(-5, 5)), static_cast<float>(j * 20 + u(-5, 5)),
                 static_cast<float>(u(0, 6)), static_cast<float>(u(1.5, 3)));
    for (int k = 0; k < 25; ++k) {
        if (k % 5 < 4) ramo(g, k, k + 1, static_cast<float>(u(1, 2.5)));
        if (k < 20) ramo(g, k, k + 5, static_cast<float>(u(1, 2.5)));
    }
    return g;
}

// Near, the ground follows the roads to half a world unit; far, it may lie lower by its looser tolerance,
// and very far, lowered, by twice its own; never over a road.
TEST(Terreno, RoadsOfAHillyTownLieOnTheGround) {
    const Grafo g = vila(7);
    const CampoAlturas campo(g);
    for (const auto& [detalhe, abaixo] :
         {std::pair{DetalheTerreno::Perto, 0.0},
          std::pair{DetalheTerreno::Longe, 5 * TOLERANCIA_ABAIXO_LONGE},
          std::pair{DetalheTerreno::MuitoLonge, 5 * 2 * TOLERANCIA_MUITO_LONGE}}) {
        SCOPED_TRACE(static_cast<int>(detalhe));
        const MalhaTerreno m = construirTerreno(g, detalhe);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> ao(0, 1), lado(-0.48, 0.48);
        for (int k = 0; k < 300; ++k) {
            const auto& r = g.ramos[static_cast<size_t>(k) % g.ramos.size()];
            const Nodo& a = *g.nodos[static_cast<size_t>(r->indiceNodo1)];
            const Nodo& b = *g.nodos[static_cast<size_t>(r->indiceNodo2)];
            const double dx = b.posX - a.posX, dy = b.posY - a.posY, c = std::hypot(dx, dy), u = ao(rng),
                         l = lado(rng);
            const double x = a.posX + u * dx - l * r->largura * dy / c,
                         y = a.posY + u * dy + l * r->largura * dx / c;
            const double estrada = 5 * campo.altura(x, y) + 0.05, chao = alturaMalha(m, 5 * x, 5 * y);
            ASSERT_TRUE(std::isfinite(chao)) << x << "," << y;
            EXPECT_LT(chao, estrada) << x << "," << y;
            EXPECT_GT(chao, estrada - 0.5 - abaixo) << x << "," << y;
        }
        // On every disc, at its centre and half way to its rim: the junction's own height, under the disc.
        for (const auto& n : g.nodos)
            for (double f : {0.0, 0.5}) {
                const double chao = alturaMalha(m, 5 * (n->posX + f * n->raio), 5 * n->posY);
                EXPECT_LT(chao, 5 * n->posZ + 0.05);
                EXPECT_NEAR(chao, 5 * n->posZ - FOLGA_ESTRADA - abaixo / 2, 0.06 + abaixo / 2);
            }
    }
}

// Very far, the open ground keeps to its band about its lowered heights, even round a steep hill (a hair
// more between the grid points it was fitted at).
TEST(Terreno, TheVeryFarOpenGroundKeepsToItsBand) {
    Grafo g = vila(7);
    nodo(g, 30, 30, 25, 2);  // a lone junction high above the town: a hill no road climbs
    const CampoAlturas campo(g);
    const MalhaTerreno m = construirTerreno(g, DetalheTerreno::MuitoLonge);
    for (double y = -5; y <= 85; y += 0.7)
        for (double x = -5; x <= 85; x += 0.7) {
            const double altura = 5 * campo.altura(x, y), chao = alturaMalha(m, 5 * x, 5 * y);
            const double rebaixada = altura - 5 * TOLERANCIA_MUITO_LONGE;
            ASSERT_LT(chao, rebaixada + 5 * TOLERANCIA_LONGE_MUITO_LONGE + 0.05) << x << "," << y;
            ASSERT_GT(chao, rebaixada - 5 * TOLERANCIA_LONGE_MUITO_LONGE - 0.05) << x << "," << y;
        }
}

// The far mesh, for the free camera framing a whole map, has far fewer triangles than the near one, and
// the very far one fewer still; the views that follow the truck and a free camera brought close draw the
// near one, and only a view with no part of the map near its eye the very far one.
TEST(Terreno, TheWholeMapViewDrawsACoarserGround) {
    for (const unsigned semente : {3u, 7u}) {
        const Grafo g = vila(semente);
        const size_t perto = construirTerreno(g, DetalheTerreno::Perto).indices.size();
        const size_t longe = construirTerreno(g, DetalheTerreno::Longe).indices.size();
        const size_t muitoLonge = construirTerreno(g, DetalheTerreno::MuitoLonge).indices.size();
        EXPECT_LT(longe * 10, perto * 7) << longe / 3 << " far triangles, " << perto / 3 << " near";
        EXPECT_LT(muitoLonge * 10, longe * 7) << muitoLonge / 3 << " very far triangles, " << longe / 3;
    }
    struct Caso {
        int32_t modo;
        float distancia;
        double perto;  // the nearest part of the map; below 0: not given
        int altura;    // of the view, pixels
        DetalheTerreno esperado;
    };
    for (const Caso c : {
             Caso{CAMARA_LIVRE, 545, -1, 600, DetalheTerreno::Longe},
             Caso{CAMARA_LIVRE, static_cast<float>(DISTANCIA_TERRENO_LONGE), -1, 600, DetalheTerreno::Longe},
             Caso{CAMARA_LIVRE, 200, -1, 600, DetalheTerreno::Perto},
             Caso{CAMARA_CAMIAO, 545, -1, 600, DetalheTerreno::Perto},
             Caso{CAMARA_PERSEGUICAO, 545, -1, 600, DetalheTerreno::Perto},
             Caso{CAMARA_CONDUTOR, 545, -1, 600, DetalheTerreno::Perto},
             // The 300-junction planning view, and the same map seen from nearer or on a taller window.
             Caso{CAMARA_LIVRE, 2657, 1449, 600, DetalheTerreno::MuitoLonge},
             Caso{CAMARA_LIVRE, 2657, 1449, 1200, DetalheTerreno::Longe},
             Caso{CAMARA_LIVRE, 2657, DISTANCIA_TERRENO_MUITO_LONGE, 600, DetalheTerreno::MuitoLonge},
             Caso{CAMARA_LIVRE, 2657, DISTANCIA_TERRENO_MUITO_LONGE - 1, 600, DetalheTerreno::Longe},
             Caso{CAMARA_LIVRE, 2657, 0, 600, DetalheTerreno::Longe},
             Caso{CAMARA_LIVRE, 2000, -1, 600, DetalheTerreno::MuitoLonge},
             Caso{CAMARA_LIVRE, 200, 5000, 600, DetalheTerreno::Perto},
             Caso{CAMARA_PERSEGUICAO, 2657, 1449, 600, DetalheTerreno::Perto},
         }) {
        Camara cam;
        cam.modo = c.modo;
        cam.distancia = c.distancia;
        EXPECT_EQ(detalheTerreno(cam, c.perto, c.altura), c.esperado)
            << c.modo << " at " << c.distancia << ", nearest " << c.perto << ", " << c.altura << " px";
    }
}

// A map's second level reads the heights its first level sampled (the same grid) and comes out exactly as
// when built alone; heights kept from another map's grid are thrown away, not read.
TEST(Terreno, TheSecondLevelReadsTheFirstsHeightsAndIsTheSameMesh) {
    const auto igual = [](const MalhaTerreno& a, const MalhaTerreno& b) {
        return a.vertices == b.vertices && a.normais == b.normais && a.coordenadas == b.coordenadas &&
               a.indices == b.indices;
    };
    const Grafo g = vila(3), outro = vila(5);
    for (const auto& [primeiro, segundo] : {std::pair{DetalheTerreno::Longe, DetalheTerreno::Perto},
                                            std::pair{DetalheTerreno::Perto, DetalheTerreno::Longe}}) {
        AmostrasTerreno amostras;
        construirTerreno(g, primeiro, amostras);
        const size_t amostradas = static_cast<size_t>(std::count_if(
            amostras.alturas.begin(), amostras.alturas.end(), [](double h) { return !std::isnan(h); }));
        EXPECT_GT(amostradas, amostras.alturas.size() / 4);
        EXPECT_TRUE(igual(construirTerreno(g, segundo, amostras), construirTerreno(g, segundo)));
        EXPECT_TRUE(igual(construirTerreno(outro, segundo, amostras), construirTerreno(outro, segundo)));
    }
}

// Every edge between two triangles is shared by exactly those two, walked once each way; the only open
// edges are on the far ring. So neighbouring cells of different sizes meet without a crack.
TEST(Terreno, CellsOfEverySizeMeetWithoutACrackAndOnlyTheFarRingIsOpen) {
    std::vector<Grafo> grafos;
    grafos.push_back(colinas());
    grafos.push_back(vila(3));
    grafos.emplace_back();
    for (const Grafo& g : grafos)
        for (const DetalheTerreno detalhe :
             {DetalheTerreno::Perto, DetalheTerreno::Longe, DetalheTerreno::MuitoLonge}) {
            const MalhaTerreno m = construirTerreno(g, detalhe);
            std::map<std::pair<std::uint32_t, std::uint32_t>, int> arestas;
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t a = m.indices[t + static_cast<size_t>(k)];
                    const std::uint32_t b = m.indices[t + static_cast<size_t>((k + 1) % 3)];
                    ASSERT_NE(a, b) << "degenerate triangle " << t / 3;
                    const int vezes = ++arestas[std::pair{a, b}];
                    ASSERT_EQ(vezes, 1) << "edge walked twice the same way";
                }
            // The far ring lies ALCANCE_TERRENO from the middle of everything.
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (size_t v = 0; v < m.vertices.size(); v += 3) {
                x0 = std::min(x0, m.vertices[v]), x1 = std::max(x1, m.vertices[v]);
                y0 = std::min(y0, m.vertices[v + 1]), y1 = std::max(y1, m.vertices[v + 1]);
            }
            const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
            int abertas = 0;
            for (const auto& [aresta, n] : arestas) {
                if (arestas.count(std::pair{aresta.second, aresta.first})) continue;
                ++abertas;
                for (std::uint32_t v : {aresta.first, aresta.second}) {
                    const double d = std::hypot(m.vertices[v * 3] - cx, m.vertices[v * 3 + 1] - cy);
                    ASSERT_GT(d, ALCANCE_TERRENO - 100) << "an open edge inside the ground at vertex " << v;
                }
            }
            EXPECT_GT(abertas, 3);
        }
}

// Ground takes big cells where it is flat and fine ones only where roads meet it on a slope: a level map
// is two triangles and its skirt; a road climbing between two junctions is lined with small cells while
// the open ground round it stays coarse.
TEST(Terreno, TheMeshIsFineOnlyWhereTheGroundNeedsIt) {
    Grafo plano;
    nodo(plano, 0, 0, 0, 2);
    nodo(plano, 40, 0, 0, 2);
    ramo(plano, 0, 1, 2);
    EXPECT_LT(construirTerreno(plano).indices.size() / 3, 40u);

    Grafo subida;
    nodo(subida, 0, 0, 0, 2);
    nodo(subida, 40, 0, 4, 2);
    ramo(subida, 0, 1, 2);
    const MalhaTerreno m = construirTerreno(subida);
    // The finest grid over the map alone: 60 x 22 map units at 0.5, two triangles a cell.
    const size_t grelha = static_cast<size_t>(60 / PASSO_TERRENO * 22 / PASSO_TERRENO * 2);
    EXPECT_LT(m.indices.size() / 3, grelha / 2);
    // Triangles a square map unit whose middle is within 4 map units of the road, against those farther
    // (out to 60 map units from the first junction: the skirt aside).
    int perto = 0, longe = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        double x = 0, y = 0;
        for (int k = 0; k < 3; ++k)
            x += m.vertices[m.indices[t + static_cast<size_t>(k)] * 3] / 15.0,
                y += m.vertices[m.indices[t + static_cast<size_t>(k)] * 3 + 1] / 15.0;
        if (std::hypot(x, y) > 60) continue;  // the skirt
        (x > -4 && x < 44 && std::fabs(y) < 4 ? perto : longe)++;
    }
    const double areaPerto = 48.0 * 8, areaLonge = std::numbers::pi * 60 * 60 - areaPerto;
    EXPECT_GT(perto / areaPerto, 5 * longe / areaLonge);

    // A road climbing across the grid's diagonal and its mirror image take as many triangles: each cell
    // is cut along whichever of its diagonals follows the ground.
    for (const DetalheTerreno detalhe : {DetalheTerreno::Perto, DetalheTerreno::Longe}) {
        Grafo diagonal, espelho;
        for (Grafo* g : {&diagonal, &espelho}) {
            nodo(*g, 0, 0, 0, 2);
            nodo(*g, g == &diagonal ? 30 : -30, 30, 6, 2);
            ramo(*g, 0, 1, 2);
        }
        EXPECT_EQ(construirTerreno(diagonal, detalhe).indices.size(),
                  construirTerreno(espelho, detalhe).indices.size())
            << static_cast<int>(detalhe);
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

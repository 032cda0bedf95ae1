// tests/desenho/circulos_test.cpp — how much of the city a view draws at its size on screen: the sides of
// the junctions' circles, and how near the free camera the map can come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "camara.h"
#include "cena.h"
#include "cidade_quadrada.h"
#include "mundo/mundo.h"

namespace {

// How far the sides of a circle of `fatias` sides and `raio` pixels stray inside it, in pixels.
double desvio(double raio, int fatias) {
    return raio * (1 - std::cos(std::numbers::pi / fatias));
}

TEST(Circulos, TheFewestSidesThatKeepEveryCircleWithinHalfAPixel) {
    struct Caso {
        double raioPixeis;
        int fatias;
    };
    for (const Caso c : {Caso{0, 4}, Caso{1.7, 4}, Caso{1.8, 6}, Caso{3.6, 6}, Caso{3.8, 8}, Caso{6.5, 8},
                         Caso{6.7, 16}, Caso{17.5, 16}, Caso{25.9, 16}, Caso{26.1, 32}, Caso{1000, 32},
                         Caso{std::numeric_limits<double>::infinity(), 32},
                         Caso{std::numeric_limits<double>::quiet_NaN(), 32}})
        EXPECT_EQ(fatiasCirculo(c.raioPixeis), c.fatias) << c.raioPixeis << " pixels";
    // Every size: within half a pixel (the full circle aside), and the next fewer sides would not be.
    for (double r = 0; r < 60; r += 0.125) {
        const int n = fatiasCirculo(r);
        if (n < FATIAS_CIRCULO_MAX) {
            EXPECT_LE(desvio(r, n), 0.5) << r << " pixels, " << n << " sides";
        }
        const auto nivel = std::find(NIVEIS_FATIAS.begin(), NIVEIS_FATIAS.end(), n);
        ASSERT_NE(nivel, NIVEIS_FATIAS.end()) << n;
        if (nivel + 1 != NIVEIS_FATIAS.end()) {
            EXPECT_GT(desvio(r, *(nivel + 1)), 0.5) << r << " pixels, " << n << " sides";
        }
    }
}

// A camera's matrices, column-major: looking from `olho` at `alvo`, z up, and a perspective of `campo`
// degrees high over a 4:3 view.
struct Matrizes {
    double modelo[16], projeccao[16];
};
Matrizes camaraOlhando(const double olho[3], const double alvo[3], double campo) {
    double f[3] = {alvo[0] - olho[0], alvo[1] - olho[1], alvo[2] - olho[2]};
    const auto normalizar = [](double v[3]) {
        const double c = std::hypot(v[0], v[1], v[2]);
        for (int k = 0; k < 3; ++k) v[k] /= c;
    };
    normalizar(f);
    double lado[3] = {f[1], -f[0], 0};  // f × z
    normalizar(lado);
    const double cima[3] = {lado[1] * f[2] - lado[2] * f[1], lado[2] * f[0] - lado[0] * f[2],
                            lado[0] * f[1] - lado[1] * f[0]};
    Matrizes m{};
    for (int k = 0; k < 3; ++k) {
        m.modelo[k * 4] = lado[k], m.modelo[k * 4 + 1] = cima[k], m.modelo[k * 4 + 2] = -f[k];
        m.modelo[12] -= lado[k] * olho[k], m.modelo[13] -= cima[k] * olho[k], m.modelo[14] += f[k] * olho[k];
    }
    m.modelo[15] = 1;
    const double g = 1 / std::tan(campo / 2 * std::numbers::pi / 180), perto = 1, longe = 5000;
    m.projeccao[0] = g * 3 / 4, m.projeccao[5] = g;
    m.projeccao[10] = (longe + perto) / (perto - longe), m.projeccao[11] = -1;
    m.projeccao[14] = 2 * longe * perto / (perto - longe);
    return m;
}

// Window pixels (x, y) of a world point; false behind the eye.
bool projectar(const Matrizes& m, const double p[3], int largura, int altura, double janela[2]) {
    double olho[4], c[4];
    for (int k = 0; k < 4; ++k)
        olho[k] = m.modelo[k] * p[0] + m.modelo[4 + k] * p[1] + m.modelo[8 + k] * p[2] + m.modelo[12 + k];
    for (int k = 0; k < 4; ++k)
        c[k] = m.projeccao[k] * olho[0] + m.projeccao[4 + k] * olho[1] + m.projeccao[8 + k] * olho[2] +
               m.projeccao[12 + k] * olho[3];
    if (c[3] <= 0) return false;
    janela[0] = (c[0] / c[3] + 1) * largura / 2, janela[1] = (c[1] / c[3] + 1) * altura / 2;
    return true;
}

// Each junction's circles, at the sides fatiasDoNodo gives it, stray within about half a pixel of the
// circle on screen wherever it stands in the view (a tenth more at the view's corners, where the
// perspective stretches it most); a junction far off gets fewer sides than one near the eye.
TEST(Circulos, EachJunctionTakesTheFewestSidesItsOwnSizeOnScreenAllows) {
    constexpr int LARGURA = 800, ALTURA = 600;
    const double olho[3] = {0, -60, 25}, alvo[3] = {0, 0, 0};
    const Matrizes m = camaraOlhando(olho, alvo, 60);
    int menosLados = FATIAS_CIRCULO_MAX;
    for (double y = -20; y <= 1600; y += 23)
        for (double x = -400; x <= 400; x += 17) {
            Nodo n;
            n.posX = static_cast<float>(x / 5), n.posY = static_cast<float>(y / 5), n.posZ = 0.5f;
            n.raio = 2;
            const int lados = fatiasDoNodo(n, m.modelo, m.projeccao, ALTURA);
            // The rim and the sides' middles on screen, where the scene draws the disc (world units).
            double pior = 0;
            bool visivel = true;
            for (int k = 0; k < lados; ++k) {
                const double a0 = 2 * std::numbers::pi * k / lados,
                             a1 = 2 * std::numbers::pi * (k + 1) / lados;
                const double am = (a0 + a1) / 2, r = 5 * n.raio, cz = 5 * n.posZ + 0.05;
                const double arco[3] = {x + r * std::cos(am), y + r * std::sin(am), cz};
                const double meio[3] = {x + r * (std::cos(a0) + std::cos(a1)) / 2,
                                        y + r * (std::sin(a0) + std::sin(a1)) / 2, cz};
                double pa[2], pm[2];
                if (!projectar(m, arco, LARGURA, ALTURA, pa) || !projectar(m, meio, LARGURA, ALTURA, pm)) {
                    visivel = false;
                    break;
                }
                pior = std::max(pior, std::hypot(pa[0] - pm[0], pa[1] - pm[1]));
            }
            double centro[2];
            const double c[3] = {x, y, 5 * n.posZ};
            if (!visivel || !projectar(m, c, LARGURA, ALTURA, centro) || centro[0] < 0 ||
                centro[0] > LARGURA || centro[1] < 0 || centro[1] > ALTURA)
                continue;  // off the view: nothing to see
            if (lados < FATIAS_CIRCULO_MAX) {
                EXPECT_LE(pior, 0.5) << x << "," << y << ": " << lados << " sides";
            }
            menosLados = std::min(menosLados, lados);
        }
    EXPECT_LE(menosLados, 8) << "the far junctions keep " << menosLados << " sides";
    // Reaching the eye's plane: every side; wholly behind the eye: the fewest.
    Nodo perto;
    perto.posX = 0, perto.posY = -12, perto.posZ = 5, perto.raio = 2;
    EXPECT_EQ(fatiasDoNodo(perto, m.modelo, m.projeccao, ALTURA), FATIAS_CIRCULO_MAX);
    Nodo atras = perto;
    atras.posY = -40;
    EXPECT_EQ(fatiasDoNodo(atras, m.modelo, m.projeccao, ALTURA), NIVEIS_FATIAS.back());
}

// From every bearing and height of the free camera's orbit, no junction's disc comes nearer the eye than
// distanciaMaisPerto; framed, that is the camera's distance less the map's ball, and a moved orbit centre
// brings it nearer by as much.
TEST(Circulos, NoPartOfTheMapComesNearerTheFreeCameraThanItsNearestDistance) {
    const Grafo g = cidadeQuadrada(15, 20);
    const EnquadramentoMapa e = enquadramentoMapa(g, 60);
    for (const double deslocado : {0.0, 50.0}) {
        Camara c;
        c.modo = CAMARA_LIVRE;
        c.distancia = static_cast<float>(e.distancia);
        for (int k = 0; k < 3; ++k) c.centroMapa[k] = e.centro[k];
        c.centroMapa[0] += deslocado * 0.6, c.centroMapa[1] += deslocado * 0.8;
        const double perto = distanciaMaisPerto(c, g);
        EXPECT_NEAR(perto, c.distancia - e.raio - deslocado, 1e-3);
        for (int a = 0; a < 360; a += 15)
            for (const double elevacao : {0.1, 0.785, 1.5}) {
                const double az = a * std::numbers::pi / 180;
                const double olho[3] = {c.centroMapa[0] + c.distancia * std::cos(az) * std::cos(elevacao),
                                        c.centroMapa[1] + c.distancia * std::sin(az) * std::cos(elevacao),
                                        c.centroMapa[2] + c.distancia * std::sin(elevacao)};
                double menor = std::numeric_limits<double>::max();
                for (const auto& n : g.nodos)
                    menor = std::min(menor, std::hypot(5 * n->posX - olho[0], 5 * n->posY - olho[1],
                                                       5 * n->posZ - olho[2]) -
                                                5 * n->raio);
                EXPECT_GE(menor, perto) << a << " degrees, elevation " << elevacao;
            }
    }
    // The views that follow the truck stand in the map; so does a free camera brought inside its ball.
    for (const int32_t modo : {CAMARA_CAMIAO, CAMARA_PERSEGUICAO, CAMARA_CONDUTOR}) {
        Camara c;
        c.modo = modo;
        c.distancia = static_cast<float>(e.distancia);
        EXPECT_EQ(distanciaMaisPerto(c, g), 0) << "camera " << modo;
    }
    Camara c;
    c.modo = CAMARA_LIVRE;
    c.distancia = 200;
    for (int k = 0; k < 3; ++k) c.centroMapa[k] = e.centro[k];
    EXPECT_EQ(distanciaMaisPerto(c, g), 0);
}

}  // namespace

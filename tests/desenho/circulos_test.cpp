// tests/desenho/circulos_test.cpp — how much of the city a view draws at its size on screen: the sides of
// the junctions' circles, and how near the free camera the map can come.
#include <gtest/gtest.h>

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
    for (const Caso c :
         {Caso{0, 8}, Caso{3.6, 8}, Caso{6.5, 8}, Caso{6.7, 16}, Caso{17.5, 16}, Caso{25.9, 16},
          Caso{26.1, 32}, Caso{1000, 32}, Caso{std::numeric_limits<double>::infinity(), 32},
          Caso{std::numeric_limits<double>::quiet_NaN(), 32}})
        EXPECT_EQ(fatiasCirculo(c.raioPixeis), c.fatias) << c.raioPixeis << " pixels";
    // Every size: within half a pixel (the full circle aside), and half as many sides would not be.
    for (double r = 0; r < 60; r += 0.125) {
        const int n = fatiasCirculo(r);
        if (n < FATIAS_CIRCULO_MAX) {
            EXPECT_LE(desvio(r, n), 0.5) << r << " pixels, " << n << " sides";
        }
        if (n > 8) {
            EXPECT_GT(desvio(r, n / 2), 0.5) << r << " pixels, " << n << " sides";
        }
    }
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

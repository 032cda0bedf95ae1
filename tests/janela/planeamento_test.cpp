// tests/janela/planeamento_test.cpp — the planning screen: clicked junctions, the GPS's failure on screen,
// and a camera that starts with the whole map in view.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "desenho/desenho.h"
#include "janela/janela.h"
#include "jogo_teste.h"
#include "mapa_exemplo.h"

namespace {

using PlaneamentoTest = JogoTeste;

TEST_F(PlaneamentoTest, AClickedJunctionWithNoRoadToTheRoutesEndIsSaidOnScreen) {
    mapa("exemplo.txt", MAPA_EXEMPLO);  // roads A-B and B-C; the truck stands at A
    ASSERT_TRUE(iniciarJogo(0));
    mostrarAviso("", 0);
    testing::internal::CaptureStdout();
    escolherNo(3);  // C: no road from A
    EXPECT_TRUE(jogo->viagem.percurso.empty());
    // The notice names the delivery point by its name on the map, never by the junction's id.
    EXPECT_EQ(avisoActual(), "Não há estrada do fim do percurso para Loja2: clique num cruzamento vizinho");
    escolherNo(2);  // B: joined to A
    ASSERT_EQ(jogo->viagem.percurso.size(), 1u);
    EXPECT_EQ(jogo->viagem.percurso[0]->idNodo, "B");
    escolherNo(3);  // C after B
    EXPECT_EQ(jogo->viagem.percurso.size(), 2u);
    escolherNo(0);  // no junction under the pointer: no line, nothing
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Escolhido Nó 2\nEscolhido Nó 1\nEscolhido Nó 2\n");

    // The notice goes away by itself after its few seconds of ticks.
    mostrarAviso("Não há estrada de A para C");
    int ticks = 0;
    while (!avisoActual().empty() && ticks < 1000) {
        tickJogo(0);
        ++ticks;
    }
    EXPECT_EQ(ticks, DURACAO_AVISO_MS / 50);
}

TEST_F(PlaneamentoTest, KeyDWithNoRouteFromTheGpsSaysSoOnScreen) {
    mapa("exemplo.txt", MAPA_EXEMPLO);
    ASSERT_TRUE(iniciarJogo(0));  // no rule file in this folder: the planner answers nothing
    mostrarAviso("", 0);
    testing::internal::CaptureStdout();
    teclado('d', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GPS não retornou nenhum nó\n");
    EXPECT_EQ(avisoActual(), "O GPS não encontrou nenhum percurso");
}

TEST_F(PlaneamentoTest, PlanningStartsWithTheWholeMapInView) {
    // A map far from the origin and wider than the old fixed view (100 units away, about the origin).
    mapa(
        "longe.txt",
        "3\nA,200,150,0,0,a,3,1,0,0\nB,290,150,4,1,b,2,0,1,0\nC,200,230,0,1,c,2,0,0,1\n2\nR1,A,B\nR2,A,C\n0\n"
        "1\nT,A,1,1,1,1\n1\nE1,B,0,0,1\n1\n9,0\n1\n0,0\n");
    ASSERT_TRUE(iniciarJogo(0));
    ASSERT_EQ(camara.modo, CAMARA_LIVRE);
    EXPECT_DOUBLE_EQ(camara.centroMapa[0], 5 * (197 + 292) / 2.0);
    EXPECT_DOUBLE_EQ(camara.centroMapa[1], 5 * (147 + 232) / 2.0);

    // Where the free camera stands (as colocarCamara places it), and every junction's edge inside the cone
    // of half the vertical field of view (the horizontal one is wider) and nearer than the far plane.
    const double e[3] = {
        camara.centroMapa[0] + camara.distancia * std::cos(camara.azimute) * std::cos(camara.elevacao),
        camara.centroMapa[1] + camara.distancia * std::sin(camara.azimute) * std::cos(camara.elevacao),
        camara.centroMapa[2] + camara.distancia * std::sin(camara.elevacao)};
    const double meioCampo = camara.campoVisao / 2 * std::numbers::pi / 180;
    for (const auto& n : jogo->mapa.grafo->nodos) {
        for (const double dx : {-1.0, 1.0}) {
            for (const double dy : {-1.0, 1.0}) {
                const double p[3] = {5 * (n->posX + dx * n->raio), 5 * (n->posY + dy * n->raio),
                                     5.0 * n->posZ};
                double v[3], c[3], pv = 0, nv = 0, nc = 0;
                for (int i = 0; i < 3; ++i) {
                    v[i] = p[i] - e[i];
                    c[i] = camara.centroMapa[i] - e[i];
                    pv += v[i] * c[i];
                    nv += v[i] * v[i];
                    nc += c[i] * c[i];
                }
                const double angulo = std::acos(pv / std::sqrt(nv * nc));
                EXPECT_LT(angulo, meioCampo) << n->idNodo;
                EXPECT_LT(std::sqrt(nv), camara.planoLonge) << n->idNodo;
            }
        }
    }
    // Key i puts the camera back on the same view.
    const float distancia = camara.distancia;
    camara.distancia = 3;
    teclado('i', 0, 0);
    EXPECT_FLOAT_EQ(camara.distancia, distancia);
}

}  // namespace

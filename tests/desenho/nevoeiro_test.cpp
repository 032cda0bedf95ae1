// tests/desenho/nevoeiro_test.cpp — the haze of the planning view follows the free camera's frame: a big
// map is seen through it instead of lost in it, while small maps and the truck's views keep theirs.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "camara.h"
#include "cena.h"
#include "ceu.h"
#include "cidade_quadrada.h"
#include "comum/contexto_gl.h"
#include "janela/janela.h"
#include "luz_do_dia.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "terreno.h"

// GCC 12 warns falsely (-Wrestrict) on the generator's string concatenation once it is inlined at -O2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include "../rota/gerador_mapas.h"
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

// Where the free camera's eye stands for the frame `e` at azimuth `azimute` and elevation `elevacao`.
void olho(const EnquadramentoMapa& e, double azimute, double elevacao, double o[3]) {
    o[0] = e.centro[0] + e.distancia * std::cos(azimute) * std::cos(elevacao);
    o[1] = e.centro[1] + e.distancia * std::sin(azimute) * std::cos(elevacao);
    o[2] = e.centro[2] + e.distancia * std::sin(elevacao);
}

TEST(Nevoeiro, TheFreeCameraSeesEveryJunctionOfABigMapThroughTheHazeFromAnyBearing) {
    struct Caso {
        int lado;
        float passo;
    };
    // From the size of the largest shipped map to a generated town of 324 junctions.
    for (const Caso c : {Caso{9, 8}, Caso{18, 20}, Caso{40, 25}}) {
        SCOPED_TRACE(c.lado);
        const Grafo g = cidadeQuadrada(c.lado, c.passo);
        const EnquadramentoMapa e = enquadramentoMapa(g, Camara{}.campoVisao);
        Camara cam;
        cam.modo = CAMARA_LIVRE;
        cam.nevoeiroLonge = static_cast<float>(e.nevoeiroLonge);
        const AlcanceNevoeiro a = alcanceNevoeiro(cam);
        ASSERT_LT(a.inicio, a.fim);
        EXPECT_LE(a.fim, e.planoLonge) << "the haze must be whole before the far plane cuts the ground";
        for (int k = 0; k < 8; ++k) {
            double o[3];
            olho(e, k * M_PI / 4, Camara{}.elevacao, o);
            for (const auto& n : g.nodos) {
                const double d =
                    std::hypot(5 * n->posX - o[0], 5 * n->posY - o[1], 5 * n->posZ - o[2]) + 5 * n->raio;
                ASSERT_LT(d, a.fim) << "a junction lies in the whole haze, bearing " << k * 45;
            }
        }
    }
}

TEST(Nevoeiro, SmallMapsAndTheTrucksViewsKeepTheUsualHaze) {
    const AlcanceNevoeiro usual;
    EXPECT_EQ(usual.inicio, 220);
    EXPECT_EQ(usual.fim, 500);
    // A village that fits within 500 units keeps it in the free camera.
    const EnquadramentoMapa pequeno = enquadramentoMapa(cidadeQuadrada(4, 10), Camara{}.campoVisao);
    EXPECT_EQ(pequeno.nevoeiroLonge, 500);
    // On a big map the views that follow the truck keep it; the free camera's is stretched in proportion.
    const EnquadramentoMapa grande = enquadramentoMapa(cidadeQuadrada(18, 20), Camara{}.campoVisao);
    ASSERT_GT(grande.nevoeiroLonge, 1000);
    for (const int32_t modo : {CAMARA_LIVRE, CAMARA_CAMIAO, CAMARA_PERSEGUICAO, CAMARA_CONDUTOR}) {
        Camara cam;
        cam.modo = modo;
        for (const double longe : {500.0, pequeno.nevoeiroLonge, grande.nevoeiroLonge}) {
            cam.nevoeiroLonge = static_cast<float>(longe);
            const AlcanceNevoeiro a = alcanceNevoeiro(cam);
            const bool esticado = modo == CAMARA_LIVRE && longe > 500;
            EXPECT_FLOAT_EQ(a.fim, esticado ? static_cast<float>(longe) : 500) << modo << " " << longe;
            EXPECT_FLOAT_EQ(a.inicio / a.fim, 220.0f / 500) << modo << " " << longe;
        }
    }
    // No number at all keeps the usual haze.
    Camara cam;
    cam.nevoeiroLonge = std::nanf("");
    EXPECT_EQ(alcanceNevoeiro(cam).fim, 500);
    cam.nevoeiroLonge = INFINITY;
    EXPECT_EQ(alcanceNevoeiro(cam).fim, 500);
}

// Whether world point (x, y) lies on the ground mesh, seen from above.
bool sobreOChao(const MalhaTerreno& m, double x, double y) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const float* a = &m.vertices[m.indices[t] * 3];
        const float* b = &m.vertices[m.indices[t + 1] * 3];
        const float* c = &m.vertices[m.indices[t + 2] * 3];
        const auto lado = [x, y](const float* p, const float* q) {
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
        };
        if (lado(a, b) >= 0 && lado(b, c) >= 0 && lado(c, a) >= 0) return true;
    }
    return false;
}

// Wherever the free camera stands on its orbit (at most its distance from the map's middle, seen from
// above), its far plane meets ground, not the ground's edge with the sky showing past it.
TEST(Nevoeiro, TheGroundOfABigMapReachesPastTheFarPlaneFromTheFreeCamerasOrbit) {
    for (const int lado : {9, 18}) {
        SCOPED_TRACE(lado);
        const Grafo g = cidadeQuadrada(lado, 20);
        const EnquadramentoMapa e = enquadramentoMapa(g, Camara{}.campoVisao);
        ASSERT_GT(e.planoLonge, 500);
        const MalhaTerreno m = construirTerreno(g);
        const double alcance = e.distancia + e.planoLonge;
        for (int k = 0; k < 72; ++k) {
            const double a = k * 5 * M_PI / 180;
            EXPECT_TRUE(
                sobreOChao(m, e.centro[0] + alcance * std::cos(a), e.centro[1] + alcance * std::sin(a)))
                << k * 5 << " degrees";
        }
    }
}

// The planning view of a generated 300-junction town, drawn as the game draws it: most of the 3D view
// must show something other than the haze's colour.
TEST(Nevoeiro, APlanningViewOfThreeHundredJunctionsShowsTheMapNotOnlyHaze) {
    constexpr int LADO = 64;  // the hidden window every test of this program shares
    if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    const fs::path corrida(KORVA_RUN_DIR);
    if (!fs::exists(corrida / "images")) GTEST_SKIP() << "no run folder " << corrida;
    const fs::path antes = fs::current_path();
    const fs::path pasta = fs::temp_directory_path() / ("korva_nevoeiro_" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    for (const char* p : {"images", "models"})
        if (!fs::exists(pasta / p)) fs::create_directory_symlink(corrida / p, pasta / p);
    fs::current_path(pasta);
    OpcoesMapa opcoes;
    opcoes.nodos = 300;
    opcoes.pontos = 12;
    opcoes.semente = 14;
    std::ofstream("gerado_300.txt", std::ios::binary) << gerarMapa(opcoes);

    testing::internal::CaptureStdout();
    carregarRecursosCena();
    jogo = new Jogo();
    const bool carregado = iniciarMapa("gerado_300.txt");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(carregado);
    reporCamara();
    enquadrarMapa();
    camara.modo = CAMARA_LIVRE;
    jogo->mapa.horaInicial = 12;
    prepararCeu(*jogo);

    glViewport(0, 0, LADO, LADO);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camara.campoVisao, 1, 1, camara.planoLonge);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    desenharMundo(*jogo, colocarCamara(*jogo));
    glFinish();
    std::vector<unsigned char> pixeis(LADO * LADO * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, LADO, LADO, GL_RGB, GL_UNSIGNED_BYTE, pixeis.data());

    const LuzDoDia& luz = luzActual();
    size_t fora = 0;
    for (size_t k = 0; k + 2 < pixeis.size(); k += 3) {
        int diferenca = 0;
        for (int c = 0; c < 3; ++c)
            diferenca = std::max(diferenca, std::abs(pixeis[k + static_cast<size_t>(c)] -
                                                     static_cast<int>(255 * luz.nevoeiro[c] + 0.5f)));
        if (diferenca > 24) ++fora;
    }
    // The map fills the middle of the view; sky and far ground make up the rest.
    EXPECT_GT(fora * 3, pixeis.size() / 3) << fora << " of " << pixeis.size() / 3 << " pixels are not haze";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    delete jogo;
    jogo = nullptr;
    reporCamara();
    camara.planoLonge = camara.nevoeiroLonge = 500;
    fs::current_path(antes);
    fs::remove_all(pasta);
}

}  // namespace

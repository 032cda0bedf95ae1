// tests/desenho/quadros_conducao_teste.cpp — a shipped map driven under the chase camera and drawn by the
// game's own scene code into an 800 x 600 window: on every sampled frame the truck covers less than a third
// of the picture, sits in its lower third, and road lies visible ahead of it.
//
// How it is measured: each frame is drawn twice, with and without the truck model; the pixels that differ
// are the truck. The road ahead comes from a depth read: pixels above the truck are taken back into the
// scene (gluUnProject) and must land on a road or junction disc, ahead of the truck.
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "janela/janela.h"
#include "janela_quadro.h"
#include "luz_do_dia.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "programa_gl.h"
#include "sombreadores.h"
#include "terreno.h"

namespace {

namespace fs = std::filesystem;
constexpr int L = 800, A = 600;

struct Quadro {
    std::vector<unsigned char> cor;
    std::vector<float> profundidade;
    std::array<double, 16> vista{}, projeccao{};
    std::array<int, 4> janela{};
};

Quadro desenharQuadro() {
    Quadro q;
    glViewport(0, 0, L, A);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camara.campoVisao, static_cast<double>(L) / A, 1, 500);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // The display callback's order for the 3D states, panels aside.
    const AngulosCeu ceu = colocarCamara(*jogo);
    glGetDoublev(GL_MODELVIEW_MATRIX, q.vista.data());
    glGetDoublev(GL_PROJECTION_MATRIX, q.projeccao.data());
    glGetIntegerv(GL_VIEWPORT, q.janela.data());
    glColor3f(1, 1, 1);
    comecarLuzDoDia();
    desenharChao();
    acabarLuzDoDia();
    desenharCeu(*jogo, ceu);
    comecarLuzDoDia();
    desenharCena();
    acabarLuzDoDia();
    glFinish();
    q.cor.resize(static_cast<size_t>(L) * A * 3);
    q.profundidade.resize(static_cast<size_t>(L) * A);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, L, A, GL_RGB, GL_UNSIGNED_BYTE, q.cor.data());
    glReadPixels(0, 0, L, A, GL_DEPTH_COMPONENT, GL_FLOAT, q.profundidade.data());
    return q;
}

class QuadrosConducao : public ::testing::Test {
  protected:
    fs::path pasta = fs::temp_directory_path() / ("korva_quadros_conducao_" + std::to_string(::getpid()));
    fs::path antes = fs::current_path();
    int janelaJogo = 0;

    void SetUp() override {
        if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
        const fs::path run = KORVA_RUN_DIR;
        if (!fs::exists(run / "models/BLITZ_L.3DS")) GTEST_SKIP() << "no run folder at " << run;
        fs::create_directories(pasta);
        for (const char* f : {"images", "models", "mapas", "exemplo.pl"})
            if (!fs::exists(pasta / f)) fs::create_symlink(run / f, pasta / f);
        fs::current_path(pasta);
        janelaJogo = abrirJanelaQuadro("Cargora quadros", L, A);
        jogo = new Jogo();
        carregarRecursosCena();
    }
    void TearDown() override {
        delete jogo;
        jogo = nullptr;
        if (janelaJogo) glutDestroyWindow(janelaJogo);
        fs::current_path(antes);
        fs::remove_all(pasta);
    }
};

// The route: a walk of eight roads from the truck's start through junctions that are no delivery points
// (so the drive never stops to unload), never straight back, new junctions first, far ones first.
std::vector<Nodo*> percursoLongo(const Grafo& g, int32_t inicio) {
    std::vector<Nodo*> percurso;
    std::vector<bool> visto(g.nodos.size(), false);
    int32_t aqui = inicio, antes = -1;
    visto[static_cast<size_t>(inicio)] = true;
    const Nodo& origem = *g.nodo(inicio);
    for (int passo = 0; passo < 8; ++passo) {
        int32_t melhor = -1;
        double melhorValor = -1;
        for (const auto& r : g.ramos) {
            const int32_t j = r->indiceNodo1 == aqui   ? r->indiceNodo2
                              : r->indiceNodo2 == aqui ? r->indiceNodo1
                                                       : -1;
            const Nodo* n = g.nodo(j);
            if (!n || n->pontoEntrega || j == antes || j == aqui) continue;
            const double valor = (visto[static_cast<size_t>(j)] ? 0 : 1e6) +
                                 std::hypot(n->posX - origem.posX, n->posY - origem.posY);
            if (valor > melhorValor) melhor = j, melhorValor = valor;
        }
        if (melhor < 0) break;
        percurso.push_back(g.nodo(melhor));
        visto[static_cast<size_t>(melhor)] = true;
        antes = aqui;
        aqui = melhor;
    }
    return percurso;
}

// Keeps a frame as a picture when KORVA_QUADROS names a folder (the screenshots of the closing note).
void guardar(const Quadro& q, const std::string& nome) {
    const char* pasta = std::getenv("KORVA_QUADROS");
    if (!pasta) return;
    FILE* f = std::fopen((std::string(pasta) + "/" + nome + ".ppm").c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", L, A);
    for (int y = A - 1; y >= 0; --y) std::fwrite(&q.cor[static_cast<size_t>(y) * L * 3], 1, L * 3, f);
    std::fclose(f);
}

TEST_F(QuadrosConducao, ChaseCameraShowsASmallTruckLowDownAndTheRoadAheadOnEveryShippedMap) {
    std::vector<std::string> mapas;
    for (const auto& e : fs::directory_iterator("mapas"))
        if (e.path().extension() == ".txt") mapas.push_back(e.path().filename().string());
    std::sort(mapas.begin(), mapas.end());
    ASSERT_GE(mapas.size(), 5u);
    for (const std::string& mapa : mapas) {
        SCOPED_TRACE(mapa);
        ASSERT_TRUE(iniciarMapa("mapas/" + mapa));
        prepararCeu(*jogo);
        const Grafo& g = *jogo->mapa.grafo;
        jogo->viagem.percurso = percursoLongo(g, g.indiceNodo(jogo->viagem.nodoActual->idNodo));
        ASSERT_GE(jogo->viagem.percurso.size(), 2u);
        jogo->estado = ESTADO_CONDUCAO;
        camara.modo = CAMARA_PERSEGUICAO;
        camara.distancia = 100;

        int quadros = 0;
        double pior = 0;
        for (int tick = 0; tick < 20000 && jogo->estado == ESTADO_CONDUCAO; ++tick) {
            executar(tickConducao(*jogo));
            if (tick % 50 != 25) continue;
            // The sky box turns by the angles the previous frame's camera left: one frame first, so that
            // both measured frames share them.
            desenharQuadro();
            modeloCamiao.visivel = true;
            const Quadro com = desenharQuadro();
            modeloCamiao.visivel = false;
            const Quadro sem = desenharQuadro();
            modeloCamiao.visivel = true;

            // The truck: every pixel the model changes.
            long pixeis = 0;
            double somaLinhas = 0;
            int topo = A;  // rows from the top of the picture
            for (int y = 0; y < A; ++y)
                for (int x = 0; x < L; ++x) {
                    const size_t i = (static_cast<size_t>(y) * L + x) * 3;
                    if (com.cor[i] == sem.cor[i] && com.cor[i + 1] == sem.cor[i + 1] &&
                        com.cor[i + 2] == sem.cor[i + 2])
                        continue;
                    ++pixeis;
                    somaLinhas += A - 1 - y;
                    topo = std::min(topo, A - 1 - y);
                }
            const std::string onde = "tick " + std::to_string(tick);
            ASSERT_GT(pixeis, 500) << onde << ": the truck is not in the picture";
            const double parte = static_cast<double>(pixeis) / (L * A);
            pior = std::max(pior, parte);
            EXPECT_LT(parte, 1.0 / 3) << onde;
            EXPECT_GT(somaLinhas / pixeis, 2.0 * A / 3) << onde << ": the truck is not in the lower third";

            // The road ahead: pixels above the truck, across the middle, that lie on the road network ahead.
            const Camiao& t = *jogo->viagem.camioes[0];
            const double a = (t.rumo + 90) * std::numbers::pi / 180;
            int naEstrada = 0;
            for (int linha = topo - 2; linha > 0; linha -= 3)
                for (int coluna = 340; coluna <= 460; coluna += 20) {
                    const int y = A - 1 - linha;
                    const float z = com.profundidade[static_cast<size_t>(y) * L + coluna];
                    if (z >= 1) continue;  // sky
                    double p[3];
                    gluUnProject(coluna + 0.5, y + 0.5, z, com.vista.data(), com.projeccao.data(),
                                 com.janela.data(), &p[0], &p[1], &p[2]);
                    const double adiante =
                        (p[0] / 5 - t.posicao.x) * std::cos(a) + (p[1] / 5 - t.posicao.y) * std::sin(a);
                    if (adiante > 0.6 && naRede(g, p[0] / 5, p[1] / 5)) ++naEstrada;
                }
            EXPECT_GE(naEstrada, 10) << onde << ": no road visible ahead of the truck";

            if (quadros % 6 == 3) {  // now and then, the pictures for people: chase and driver, day and night
                const std::string base = fs::path(mapa).stem().string() + "_" + std::to_string(tick);
                const int32_t hora = jogo->mapa.horaInicial;
                for (const auto& [nome, h] : {std::pair{"dia", 12}, std::pair{"noite", 23}}) {
                    jogo->mapa.horaInicial = h;
                    prepararCeu(*jogo);
                    for (const auto& [vista, modo] : {std::pair{"perseguicao", CAMARA_PERSEGUICAO},
                                                      std::pair{"condutor", CAMARA_CONDUTOR}}) {
                        camara.modo = modo;
                        desenharQuadro();
                        guardar(desenharQuadro(), base + "_" + vista + "_" + nome);
                    }
                }
                jogo->mapa.horaInicial = hora;
                camara.modo = CAMARA_PERSEGUICAO;
            }
            ++quadros;
        }
        EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO) << "the route was not driven to its end";
        EXPECT_GT(quadros, 5);
        std::printf("%s: %d frames, largest truck share %.1f %% of the picture\n", mapa.c_str(), quadros,
                    pior * 100);
    }
}

// A picture cleared to magenta, drawn by `desenho` after the camera (given the sky's angles) at the game's
// projection, and read back.
template <class Desenho>
std::vector<unsigned char> sobreMagenta(Desenho&& desenho) {
    glViewport(0, 0, L, A);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camara.campoVisao, static_cast<double>(L) / A, 1, camara.planoLonge);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glLoadIdentity();
    const AngulosCeu ceu = colocarCamara(*jogo);
    glColor3f(1, 1, 1);
    desenho(ceu);
    glFinish();
    std::vector<unsigned char> cor(static_cast<size_t>(L) * A * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, L, A, GL_RGB, GL_UNSIGNED_BYTE, cor.data());
    return cor;
}

// Whether pixel `p` of a picture from sobreMagenta was left as cleared: nothing drawn there.
bool vazio(const std::vector<unsigned char>& cor, size_t p) {
    return cor[p * 3] == 255 && cor[p * 3 + 1] == 0 && cor[p * 3 + 2] == 255;
}

// The ground, then the sky as the game draws them, with the sky cut below the dip the ground covers
// (`cortado`) or whole; `soCeu` leaves the ground out.
std::vector<unsigned char> chaoECeu(bool cortado, bool soCeu = false) {
    return sobreMagenta([&](const AngulosCeu& ceu) {
        comecarLuzDoDia();
        if (!soCeu) desenharChao();
        acabarLuzDoDia();
        desenharCeu(*jogo, ceu, cortado ? depressaoSobChao() : std::numeric_limits<double>::quiet_NaN());
    });
}

// The sky is left out where the ground covers every pixel: from the free camera framing the map, from it
// low over the map and high above it, and from the chase and driver's cameras, the picture is the same as
// with the whole sky behind the ground (to a level of a colour); and the sky drawn alone is really cut
// (the clear colour shows).
TEST_F(QuadrosConducao, TheSkyLeftOutBelowTheGroundChangesNoPixel) {
    for (const char* mapa : {"colinas.txt", "cidade_grande.txt"}) {
        SCOPED_TRACE(mapa);
        ASSERT_TRUE(iniciarMapa(std::string("mapas/") + mapa));
        prepararCeu(*jogo);
        ASSERT_FALSE(jogo->viagem.camioes.empty());
        struct Vista {
            const char* nome;
            int32_t modo;
            double elevacao;  // of the free camera, degrees
            bool cortaSempre;
        };
        for (const Vista v :
             {Vista{"framing", CAMARA_LIVRE, 0, true}, Vista{"low", CAMARA_LIVRE, 8, false},
              Vista{"high", CAMARA_LIVRE, 80, false}, Vista{"chase", CAMARA_PERSEGUICAO, 0, true},
              Vista{"driver", CAMARA_CONDUTOR, 0, false}}) {
            SCOPED_TRACE(v.nome);
            reporCamara();
            enquadrarMapa();
            camara.modo = v.modo;
            if (v.elevacao > 0) camara.elevacao = v.elevacao * std::numbers::pi / 180;
            chaoECeu(false);  // the sky box turns by the angles the previous frame's camera left
            const std::vector<unsigned char> inteiro = chaoECeu(false), cortado = chaoECeu(true);
            // The cut sky's corners fall elsewhere, so its texels blend a level apart here and there.
            size_t diferentes = 0;
            for (size_t k = 0; k < inteiro.size(); ++k) diferentes += std::abs(inteiro[k] - cortado[k]) > 2;
            EXPECT_EQ(diferentes, 0u);
            if (!v.cortaSempre) continue;
            const double dip = depressaoSobChao();
            ASSERT_TRUE(std::isfinite(dip));
            const std::vector<unsigned char> ceu = chaoECeu(true, true);
            size_t vazios = 0;
            for (size_t p = 0; p < ceu.size() / 3; ++p) vazios += vazio(ceu, p);
            EXPECT_GT(vazios, static_cast<size_t>(L * A / 20)) << "the sky was not cut at " << dip << " rad";
        }
    }
    reporCamara();
}

// The ground alone, as the game draws it (near blocks at one level, far ones at another, `blocos`) or the
// near level whole.
std::vector<unsigned char> soChao(bool blocos) {
    return sobreMagenta([&](const AngulosCeu&) {
        comecarLuzDoDia();
        if (blocos) {
            desenharChao();
        } else {
            prepararTerreno(DetalheTerreno::Perto);
            glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
            luzTerreno();
            desenharMalhaTerreno(DetalheTerreno::Perto);
            glPopAttrib();
        }
        acabarLuzDoDia();
    });
}

// From the camera orbiting the truck low over hilly and big maps, all round, the truck at its start and at
// junctions across the map (so that blocks of the two levels meet in every way, big open cells among them):
// the ground in near and far blocks leaves no pixel empty under ground in its column where the near level
// alone shows ground (no gap opens where blocks of the two levels meet), and it is not the near level alone
// (the far blocks are drawn).
TEST_F(QuadrosConducao, NearAndFarBlocksOfTheGroundMeetWithoutAGap) {
    for (const char* mapa : {"colinas.txt", "serra_nublada.txt", "cidade_grande.txt"}) {
        SCOPED_TRACE(mapa);
        ASSERT_TRUE(iniciarMapa(std::string("mapas/") + mapa));
        ASSERT_FALSE(jogo->viagem.camioes.empty());
        const Grafo& g = *jogo->mapa.grafo;
        std::vector<Vec3> lugares = {jogo->viagem.camioes[0]->posicao};
        for (size_t i = 0; i < g.nodos.size(); i += std::max<size_t>(1, g.nodos.size() / 6))
            lugares.push_back({g.nodos[i]->posX, g.nodos[i]->posY, g.nodos[i]->posZ});
        size_t diferentes = 0;  // pixels, all round
        for (size_t lugar = 0; lugar < lugares.size(); ++lugar)
            for (int k = 0; k < 8; ++k) {
                SCOPED_TRACE(testing::Message() << "place " << lugar << ", " << k * 45 << " degrees");
                jogo->viagem.camioes[0]->posicao = lugares[lugar];
                reporCamara();
                camara.modo = CAMARA_CAMIAO;
                camara.distancia = 40;
                camara.elevacao = 0.25;
                camara.azimute = k * std::numbers::pi / 4;
                const std::vector<unsigned char> so = soChao(false), emBlocos = soChao(true);
                // A gap: ground missing below ground in the same column, where the near level alone shows it.
                // (The far level's skyline may lie a pixel lower, showing what is behind: that is no gap.)
                size_t buracos = 0;
                for (int x = 0; x < L; ++x) {
                    bool chaoAcima = false;
                    for (int y = A - 1; y >= 0; --y) {
                        const size_t p = static_cast<size_t>(y) * L + static_cast<size_t>(x);
                        diferentes += !std::equal(&so[p * 3], &so[p * 3 + 3], &emBlocos[p * 3]);
                        if (!vazio(emBlocos, p))
                            chaoAcima = true;
                        else
                            buracos += chaoAcima && !vazio(so, p);
                    }
                }
                EXPECT_EQ(buracos, 0u);
            }
        EXPECT_GT(diferentes, 1000u);
    }
    reporCamara();
}

// The ground and the city as the game draws them (the sky left out), through their shader programs or the
// fixed light and fog.
std::vector<unsigned char> chaoECidade(bool programas) {
    programasPermitidos = programas;
    const std::vector<unsigned char> cor = sobreMagenta([](const AngulosCeu&) {
        comecarLuzDoDia();
        desenharChao();
        desenharCena();
        acabarLuzDoDia();
    });
    programasPermitidos = true;
    return cor;
}

// The ground's and the city's shader programs draw what the fixed light and fog draw, by day and at dusk
// (the city tinted): from the free camera framing the map (the far level), from much further (very far:
// the grid hazed at its vertices, the facades in their colours) and from the chase camera (near and far
// blocks). Only where the very far grid's haze is blended between its vertices may a pixel stray by two
// levels; elsewhere a colour is rounded a level apart at most.
TEST_F(QuadrosConducao, TheGroundsAndCitysShadersDrawWhatTheFixedLightAndFogDraw) {
    ASSERT_TRUE(usarSombreadorTerreno(ProgramaTerreno::Areia)) << "the renderer built no ground shaders";
    largarSombreadorTerreno();
    ASSERT_TRUE(usarSombreadorCena()) << "the renderer built no city shaders";
    largarSombreadorCena();
    ASSERT_TRUE(iniciarMapa("mapas/serra_nublada.txt"));  // hills under a cloudy sky's haze
    struct Vista {
        const char* nome;
        int32_t modo;
        double distancia;  // of the free camera, world units; 0: as framed
        int desvioMaximo;  // levels of a colour
    };
    for (const int hora : {12, 19}) {
        jogo->mapa.horaInicial = hora;
        for (const Vista v : {Vista{"framing", CAMARA_LIVRE, 0, 1}, Vista{"very far", CAMARA_LIVRE, 2500, 2},
                              Vista{"chase", CAMARA_PERSEGUICAO, 0, 1}}) {
            SCOPED_TRACE(std::string(v.nome) + " at " + std::to_string(hora) + "h");
            reporCamara();
            enquadrarMapa();
            camara.modo = v.modo;
            if (v.distancia > 0) {
                camara.distancia = static_cast<float>(v.distancia);
                camara.planoLonge = camara.nevoeiroLonge = static_cast<float>(v.distancia + 1000);
                ASSERT_EQ(detalheTerreno(camara, distanciaMaisPerto(camara, *jogo->mapa.grafo)),
                          DetalheTerreno::MuitoLonge);
            }
            const std::vector<unsigned char> fixo = chaoECidade(false), programas = chaoECidade(true);
            size_t longe = 0, chao = 0;  // channels more than the view's allowance apart; pixels drawn
            for (size_t k = 0; k < fixo.size(); ++k)
                longe += std::abs(fixo[k] - programas[k]) > v.desvioMaximo;
            for (size_t p = 0; p < fixo.size() / 3; ++p) chao += !vazio(fixo, p);
            EXPECT_GT(chao, static_cast<size_t>(L * A / 10)) << "the view shows too little to compare";
            // Else only a texel here and there, where the two work out a pixel's mipmap a hair apart.
            EXPECT_LE(longe, fixo.size() / 10000);
        }
    }
    reporCamara();
}

}  // namespace

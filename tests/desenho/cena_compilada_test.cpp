// tests/desenho/cena_compilada_teste.cpp — the scene replayed from its display lists looks exactly like the
// scene drawn straight from the map, and the lists are compiled once per map and texture set.
#include "cena_compilada.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "janela/janela.h"
#include "textura.h"

namespace {

namespace fs = std::filesystem;

constexpr int LADO = 64;  // the test window

// Equal but for a few edge pixels: Mesa's list compiler turns quads and polygons into indexed triangles, so a
// pixel on an edge may fall to the neighbouring triangle or round a texel lookup differently. At most 1 pixel
// in 1000 may differ; a stale or wrong list changes far more. (At the game's 800 x 600 the frames of every
// shipped map come out identical; see bench_cena --imagens.)
bool mesmaImagem(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return false;
    size_t diferentes = 0;
    for (size_t k = 0; k + 2 < a.size(); k += 3)
        if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2]) ++diferentes;
    return diferentes * 1000 <= a.size() / 3;
}

class CenaCompiladaTeste : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
        const fs::path corrida(KORVA_RUN_DIR);
        if (!fs::exists(corrida / "images")) GTEST_SKIP() << "no run folder " << corrida;
        // The game reads images/, models/ and mapas/ and writes bc.pl: a scratch folder links the first
        // three.
        antes_ = fs::current_path();
        pasta_ = fs::temp_directory_path() / ("korva_cena_compilada_" + std::to_string(::getpid()));
        fs::create_directories(pasta_);
        for (const char* p : {"images", "models", "mapas"})
            if (!fs::exists(pasta_ / p)) fs::create_directory_symlink(corrida / p, pasta_ / p);
        fs::current_path(pasta_);
        static bool carregados = false;
        if (!carregados) {
            testing::internal::CaptureStdout();
            carregarRecursosCena();
            testing::internal::GetCapturedStdout();
            carregados = true;
        }
        jogo = new Jogo();
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        glDepthFunc(GL_LEQUAL);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        reporLuzes();
        reporCamara();
    }
    void TearDown() override {
        cenaImediata = false;
        delete jogo;
        jogo = nullptr;
        if (!antes_.empty()) fs::current_path(antes_);
    }

    // The 3D part of a frame: camera, ground, scene; returns the pixels.
    static std::vector<unsigned char> quadro() {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        aplicarProjeccao(LADO, LADO);
        glLoadIdentity();
        colocarCamara(*jogo);
        desenharChao();
        desenharCena();
        glFinish();
        std::vector<unsigned char> pixeis(LADO * LADO * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, LADO, LADO, GL_RGB, GL_UNSIGNED_BYTE, pixeis.data());
        return pixeis;
    }

    fs::path antes_, pasta_;
};

TEST_F(CenaCompiladaTeste, EveryShippedMapLooksTheSameFromTheListsAsDrawnStraight) {
    size_t mapas = 0;
    for (const auto& entrada : fs::directory_iterator("mapas")) {
        if (entrada.path().extension() != ".txt") continue;
        SCOPED_TRACE(entrada.path().string());
        testing::internal::CaptureStdout();
        const bool carregado = iniciarMapa("mapas/" + entrada.path().filename().string());
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(carregado);
        ++mapas;
        // The planning orbit from above and the chase camera low behind the truck.
        for (const int32_t modo : {CAMARA_LIVRE, CAMARA_PERSEGUICAO}) {
            camara.modo = modo;
            cenaImediata = true;
            const auto directo = quadro();
            cenaImediata = false;
            EXPECT_PRED2(mesmaImagem, quadro(), directo) << "camera " << modo;
            EXPECT_PRED2(mesmaImagem, quadro(), directo) << "replayed, camera " << modo;
        }
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
    EXPECT_GE(mapas, 5u);
}

TEST_F(CenaCompiladaTeste, ListsCompileOncePerMapAndAgainAfterANewMapOrTexture) {
    testing::internal::CaptureStdout();
    ASSERT_TRUE(iniciarMapa("mapas/aldeia.txt"));
    testing::internal::GetCapturedStdout();
    quadro();
    const auto depoisDoPrimeiro = compilacoesCena();
    quadro();
    quadro();
    EXPECT_EQ(compilacoesCena(), depoisDoPrimeiro) << "a frame compiled again";

    testing::internal::CaptureStdout();
    ASSERT_TRUE(iniciarMapa("mapas/colinas.txt"));
    testing::internal::GetCapturedStdout();
    const auto antesDoMapa = compilacoesCena();
    const auto colinas = quadro();
    EXPECT_GT(compilacoesCena(), antesDoMapa) << "the new map was not compiled";
    cenaImediata = true;
    EXPECT_PRED2(mesmaImagem, quadro(), colinas) << "the lists still show the old map";
    cenaImediata = false;

    // A texture loaded again under another name: the ground must bind the new one.
    const unsigned areia = texturas[TEXTURA_AREIA];
    GLTexture outra;
    ASSERT_TRUE(outra.criarCorSolida(255, 0, 255));
    texturas[TEXTURA_AREIA] = outra.textura;
    const auto antesDaTextura = compilacoesCena();
    const auto magenta = quadro();
    EXPECT_GT(compilacoesCena(), antesDaTextura);
    cenaImediata = true;
    EXPECT_PRED2(mesmaImagem, quadro(), magenta);
    cenaImediata = false;
    texturas[TEXTURA_AREIA] = areia;
    glDeleteTextures(1, &outra.textura);
}

TEST(ListaCompilada, ReplaysWithoutCallingTheDrawingAgainUntilTheSceneIsInvalidated) {
    if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    ListaCompilada lista;
    int chamadas = 0;
    const auto desenho = [&chamadas] {
        ++chamadas;
        glBegin(GL_POINTS);
        glVertex2f(0, 0);
        glEnd();
    };
    lista.chamar(desenho);
    lista.chamar(desenho);
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(lista.valida());
    invalidarCena();
    EXPECT_FALSE(lista.valida());
    lista.chamar(desenho);
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

}  // namespace

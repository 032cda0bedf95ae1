// tests/desenho/seleccao_test.cpp — the selection pass: reading hit records and picking the nearest name.
#include "seleccao.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "comum/contexto_gl.h"

namespace {

constexpr GLuint LONGE = std::numeric_limits<GLuint>::max();

struct CasoAcertos {
    const char* nome;
    std::vector<GLuint> registos;  // as a pass writes them: [count, zmin, zmax, names...]
    GLint acertos;                 // what glRenderMode(GL_RENDER) answered
    std::vector<GLuint> esperado;  // the nearest named hit's names
    size_t lidos;                  // records read whole
};

const CasoAcertos CASOS[] = {
    {"NoHits", {}, 0, {}, 0},
    {"OneHit", {1, 100, 200, 7}, 1, {7}, 1},
    {"NearestWinsOverFirst", {1, LONGE / 2, LONGE, 3, 1, LONGE / 4, LONGE, 9}, 2, {9}, 2},
    {"TiesGoToTheFirst", {1, 50, 60, 4, 1, 50, 60, 5}, 2, {4}, 2},
    {"NamelessHitIsSkipped", {0, 0, 0, 1, 10, 20, 6}, 2, {6}, 2},
    {"WholeNameStackIsKept", {3, 10, 20, 1, 2, 3}, 1, {1, 2, 3}, 1},
    {"CountBeyondTheRecordsIsBounded", {1, 10, 20, 8}, 5, {8}, 1},
    {"RecordCutOffByTheEndIsDropped", {1, 10, 20, 8, 4, 0, 0, 1, 2}, 2, {8}, 1},
    {"HugeNameCountIsDropped", {0xFFFFFFFFu, 0, 0, 1}, 1, {}, 0},
    {"OverflowReadsTheRecordsThatFit", {1, 30, 40, 2, 1, 20, 30, 5, 2, 0}, -1, {5}, 2},
};

void PrintTo(const CasoAcertos& caso, std::ostream* os) {
    *os << caso.nome;
}

class LerAcertos : public ::testing::TestWithParam<CasoAcertos> {};

TEST_P(LerAcertos, ReadsOnlyWholeRecordsAndFindsTheNearestName) {
    const CasoAcertos& caso = GetParam();
    const std::vector<Acerto> lidos = lerAcertos(caso.registos, caso.acertos);
    EXPECT_EQ(lidos.size(), caso.lidos);
    EXPECT_EQ(nomesMaisProximos(lidos), caso.esperado);
}

INSTANTIATE_TEST_SUITE_P(Registos, LerAcertos, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

// A real pass under Xvfb: squares named 1..n drawn over the middle of a 64 x 64 window.
class EscolherSobPonteiro : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
        glViewport(0, 0, 64, 64);
    }
    // Window depth is z itself scaled to 0..1: -1 is nearest.
    static void ortho() { glOrtho(-1, 1, -1, 1, 1, -1); }
    // Square `nome` at depth z (ortho: -1 near .. 1 far), covering x0..x1 across the whole height.
    static void quadrado(GLuint nome, double z, double x0 = -0.5, double x1 = 0.5) {
        glLoadName(nome);
        glBegin(GL_QUADS);
        glVertex3d(x0, -0.5, z);
        glVertex3d(x1, -0.5, z);
        glVertex3d(x1, 0.5, z);
        glVertex3d(x0, 0.5, z);
        glEnd();
    }
};

TEST_F(EscolherSobPonteiro, NearestOfOverlappingSquaresOrNoneOutside) {
    auto desenhar = [] {
        glPushName(0);
        quadrado(1, 0.5);
        quadrado(2, -0.5);  // nearer, drawn second
        quadrado(3, 0.0);
        quadrado(4, -0.9, 0.6, 0.9);  // right of the others
    };
    EXPECT_EQ(escolherSobPonteiro(32, 32, ortho, desenhar), std::vector<GLuint>{2});
    EXPECT_EQ(escolherSobPonteiro(60, 32, ortho, desenhar), std::vector<GLuint>{4});  // x 60 is at 0.89
    EXPECT_TRUE(escolherSobPonteiro(2, 2, ortho, desenhar).empty());

    // Both matrices come back as they were.
    GLdouble projeccao[16], modelo[16];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    escolherSobPonteiro(32, 32, ortho, desenhar);
    glGetDoublev(GL_PROJECTION_MATRIX, projeccao);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelo);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(projeccao[i], i % 5 == 0 ? 1 : 0) << i;
        EXPECT_EQ(modelo[i], i % 5 == 0 ? 1 : 0) << i;
    }
    GLint modo = 0;
    glGetIntegerv(GL_RENDER_MODE, &modo);
    EXPECT_EQ(modo, GL_RENDER);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// More hits than the first buffer holds: the pass runs again with room for all and still finds the
// nearest, which is drawn last.
TEST_F(EscolherSobPonteiro, OverflowingTheHitBufferStillFindsTheNearest) {
    constexpr GLuint N = 3000;  // 4 GLuints a record: far more than the first buffer
    auto desenhar = [] {
        glPushName(0);
        for (GLuint i = 1; i <= N; ++i) quadrado(i, 0.9 - 1.8 * i / N);
    };
    EXPECT_EQ(escolherSobPonteiro(32, 32, ortho, desenhar), std::vector<GLuint>{N});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

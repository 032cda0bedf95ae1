// tests/desenho/lotes_test.cpp — the still city's batches: the CPU matrix stack places vertices where
// OpenGL's model-view matrix would, and every primitive becomes the triangles of its material.
#include "lotes.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "comum/contexto_gl.h"
#include "textura.h"

namespace {

// One sequence of matrix operations, given to OpenGL and to a Lotes alike.
struct Passos {
    std::string nome;
    std::function<void(Lotes&)> lotes;
    std::function<void()> gl;
};

const float CISALHAMENTO[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0.4f, 1, 0, 0, 0, 0, 1};

std::vector<Passos> casos() {
    return {
        {"translate", [](Lotes& l) { l.transladar(3, -2, 0.5); }, [] { glTranslated(3, -2, 0.5); }},
        {"rotate about z then x",
         [](Lotes& l) {
             l.rodar(33, 0, 0, 1);
             l.rodar(-12.5, 1, 0, 0);
         },
         [] {
             glRotated(33, 0, 0, 1);
             glRotated(-12.5, 1, 0, 0);
         }},
        {"rotate about a slanted axis", [](Lotes& l) { l.rodar(71, 1, 2, -3); },
         [] { glRotated(71, 1, 2, -3); }},
        {"scale, shear and a road's frame",
         [](Lotes& l) {
             l.transladar(10, 4, 1);
             l.rodar(200, 0, 0, 1);
             l.escalar(5, 5, 2);
             l.multiplicar(CISALHAMENTO);
         },
         [] {
             glTranslated(10, 4, 1);
             glRotated(200, 0, 0, 1);
             glScaled(5, 5, 2);
             glMultMatrixf(CISALHAMENTO);
         }},
        {"push, move, pop, move",
         [](Lotes& l) {
             l.transladar(1, 1, 1);
             l.empurrar();
             l.rodar(90, 0, 1, 0);
             l.transladar(7, 7, 7);
             l.repor();
             l.transladar(0, 2, 0);
         },
         [] {
             glTranslated(1, 1, 1);
             glPushMatrix();
             glRotated(90, 0, 1, 0);
             glTranslated(7, 7, 7);
             glPopMatrix();
             glTranslated(0, 2, 0);
         }},
    };
}

TEST(Lotes, TheMatrixStackPlacesVerticesWhereOpenGLWould) {
    if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    const double quad[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0.75}, {-0.5, 2, 0.75}};
    glMatrixMode(GL_MODELVIEW);
    for (const Passos& caso : casos()) {
        SCOPED_TRACE(caso.nome);
        glPushMatrix();
        glLoadIdentity();
        caso.gl();
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        glPopMatrix();

        Lotes l;
        caso.lotes(l);
        l.comecar(Primitiva::Quads);
        for (const auto& v : quad) l.vertice(v[0], v[1], v[2]);
        l.acabar();
        const auto p = l.posicoes();
        ASSERT_EQ(p.size(), 6u);  // the quad as two triangles: corners 0 1 2 and 0 2 3
        const int cantos[6] = {0, 1, 2, 0, 2, 3};
        for (size_t k = 0; k < 6; ++k) {
            const double* v = quad[cantos[k]];
            for (int e = 0; e < 3; ++e) {
                const double esperado = m[e] * v[0] + m[4 + e] * v[1] + m[8 + e] * v[2] + m[12 + e];
                EXPECT_NEAR(p[k][static_cast<size_t>(e)], esperado, 1e-4) << "vertex " << k << " axis " << e;
            }
        }
    }
}

TEST(Lotes, EveryPrimitiveBecomesTheTrianglesOfItsMaterial) {
    struct Caso {
        Primitiva primitiva;
        int vertices, triangulos;
    };
    const Caso tabela[] = {
        {Primitiva::Quads, 4, 2},        {Primitiva::Quads, 12, 6},     {Primitiva::Quads, 3, 0},
        {Primitiva::Poligono, 32, 30},   {Primitiva::Poligono, 3, 1},   {Primitiva::Poligono, 2, 0},
        {Primitiva::FaixaQuads, 66, 64}, {Primitiva::FaixaQuads, 4, 2}, {Primitiva::FaixaQuads, 2, 0},
    };
    for (const Caso& c : tabela) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.primitiva)) + " with " + std::to_string(c.vertices));
        Lotes l;
        l.comecar(c.primitiva);
        for (int k = 0; k < c.vertices; ++k) l.vertice(k, k % 2, 0);
        l.acabar();
        EXPECT_EQ(l.triangulos(), static_cast<size_t>(c.triangulos));
    }

    // A strip's quads keep their pairs: the first triangle of a two-pair strip is 0 1 3.
    Lotes faixa;
    faixa.comecar(Primitiva::FaixaQuads);
    for (int k = 0; k < 4; ++k) faixa.vertice(k, 0, 0);
    faixa.acabar();
    const auto p = faixa.posicoes();
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0][0], 0);
    EXPECT_EQ(p[1][0], 1);
    EXPECT_EQ(p[2][0], 3);

    // Materials group the triangles, in the order first used, however they alternate.
    Lotes l;
    const Material a{7, Mistura::Nenhuma}, b{7, Mistura::Transparente}, c{9, Mistura::Nenhuma};
    for (const Material& m : {a, b, a, c, b, a}) {
        l.material(m);
        l.comecar(Primitiva::Poligono);
        for (int k = 0; k < 3; ++k) l.vertice(m.textura, static_cast<double>(m.mistura), k);
        l.acabar();
    }
    EXPECT_EQ(l.materiais(), 3u);
    EXPECT_EQ(l.triangulos(), 6u);
    const auto q = l.posicoes();
    ASSERT_EQ(q.size(), 18u);
    const float esperado[6][2] = {{7, 0}, {7, 0}, {7, 0}, {7, 1}, {7, 1}, {9, 0}};  // a a a b b c
    for (size_t t = 0; t < 6; ++t) {
        EXPECT_EQ(q[t * 3][0], esperado[t][0]) << "triangle " << t;
        EXPECT_EQ(q[t * 3][1], esperado[t][1]) << "triangle " << t;
    }
}

// A recording cut into parts: a draw of some parts takes, in each material, only their triangles; what
// comes before the first part goes only with everything.
TEST(Lotes, PartsTakeOnlyTheirOwnTrianglesInEveryMaterial) {
    Lotes l;
    const Material a{1, Mistura::Nenhuma}, b{2, Mistura::Transparente};
    const auto triangulo = [&l](const Material& m, double x) {
        l.material(m);
        l.comecar(Primitiva::Poligono);
        for (int k = 0; k < 3; ++k) l.vertice(x, k, 0);
        l.acabar();
    };
    triangulo(a, -1);  // before any part
    l.abrirParte();    // part 0: both materials
    triangulo(a, 0);
    triangulo(b, 0);
    l.abrirParte();  // part 1: only the second
    triangulo(b, 1);
    l.abrirParte();  // part 2: nothing
    l.abrirParte();  // part 3: the first, twice
    triangulo(a, 3);
    triangulo(a, 3.5);
    // Each triangle by its x, lot after lot (the first material's, then the second's).
    const auto xs = [&l](const Lotes::Partes* partes) {
        std::vector<float> x;
        const auto p = l.posicoes(partes);
        for (size_t k = 0; k < p.size(); k += 3) x.push_back(p[k][0]);
        return x;
    };
    const Lotes::Partes zero{0}, um{1}, dois{2}, umETres{1, 3}, todas{0, 1, 2, 3}, foraDeAlcance{7};
    EXPECT_EQ(xs(nullptr), (std::vector<float>{-1, 0, 3, 3.5, 0, 1}));
    EXPECT_EQ(xs(&zero), (std::vector<float>{0, 0}));
    EXPECT_EQ(xs(&um), (std::vector<float>{1}));
    EXPECT_EQ(xs(&dois), (std::vector<float>{}));
    EXPECT_EQ(xs(&umETres), (std::vector<float>{3, 3.5, 1}));
    EXPECT_EQ(xs(&todas), (std::vector<float>{0, 3, 3.5, 0, 1}));
    EXPECT_EQ(xs(&foraDeAlcance), (std::vector<float>{}));
}

// From afar each picture is drawn untextured in the colour of its smallest mipmap, the untextured pieces
// in their own colours: a red and blue checker shows purple beside a green piece.
TEST(Lotes, FromAfarEachPictureIsDrawnInItsSmallestMipmapsColour) {
    if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    const unsigned char xadrez[12] = {255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0};
    GLuint textura = 0;
    glGenTextures(1, &textura);
    glBindTexture(GL_TEXTURE_2D, textura);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, xadrez);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 std::array<unsigned char, 3>{128, 0, 127}.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::array<float, 4> media = corMenorMipmap(textura);
    EXPECT_NEAR(media[0], 128 / 255.0, 1e-3);
    EXPECT_NEAR(media[1], 0, 1e-3);
    EXPECT_NEAR(media[2], 127 / 255.0, 1e-3);
    EXPECT_NEAR(media[3], 1, 1e-3);
    EXPECT_EQ(corMenorMipmap(0), (std::array<float, 4>{0, 0, 0, 1}));

    Lotes l;
    const auto quadrado = [&l](double x0, double x1) {
        l.comecar(Primitiva::Quads);
        for (const auto& [x, y] : {std::pair{x0, -1.0}, {x1, -1.0}, {x1, 1.0}, {x0, 1.0}}) {
            l.coordenada((x + 1) / 2, (y + 1) / 2);
            l.vertice(x, y, 0);
        }
        l.acabar();
    };
    l.material({textura, Mistura::Nenhuma});
    quadrado(-1, 0);
    l.material({});
    l.cor(0, 1, 0);
    quadrado(0, 1);
    quadroPlano(64, GL_MODULATE, 0, 0, 0);
    l.desenharEmCores(corMenorMipmap);
    glFinish();
    std::array<std::uint8_t, 3> esquerda{}, direita{};
    glReadBuffer(GL_BACK);
    glReadPixels(8, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, esquerda.data());
    glReadPixels(56, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, direita.data());
    EXPECT_EQ(esquerda, (std::array<std::uint8_t, 3>{128, 0, 127}));
    EXPECT_EQ(direita, (std::array<std::uint8_t, 3>{0, 255, 0}));
    // Drawn as recorded, the checker's own texels show instead.
    glClear(GL_COLOR_BUFFER_BIT);
    l.desenhar();
    glFinish();
    glReadPixels(8, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, esquerda.data());
    EXPECT_NE(esquerda, (std::array<std::uint8_t, 3>{128, 0, 127}));
    glDeleteTextures(1, &textura);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

}  // namespace

// tests/desenho/fonte_teste.cpp — map names in UTF-8 or Latin-1 become whole characters; the DejaVu atlas
// gives every Latin-1 letter a width; a missing font falls back to the stroke font with one line.
#include "fonte.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "comum/contexto_gl.h"
#include "texto.h"

namespace {

TEST(Fonte, TextsAreReadAsUtf8WhenWellFormedAndOtherwiseAsLatin1) {
    struct Caso {
        std::string bytes;
        std::u32string pontos;
    } casos[] = {
        {"Praça", U"Praça"},  // UTF-8
        {"Pra\xE7"
         "a",
         U"Praça"},                                          // the same name saved as Latin-1
        {"Z\xC3\xA9", U"Zé"},                                // UTF-8, two bytes
        {"Z\xE9", U"Zé"},                                    // Latin-1
        {"\xE2\x82\xAC 5", U"€ 5"},                          // three bytes
        {"\xF0\x9F\x9A\x9A", U"\U0001F69A"},                 // four bytes
        {"\xC0\xAF", std::u32string{0xC0, 0xAF}},            // overlong: not UTF-8
        {"\xED\xA0\x80", std::u32string{0xED, 0xA0, 0x80}},  // a surrogate: not UTF-8
        {"S\xC3", std::u32string{'S', 0xC3}},                // cut short at the end
        {"", U""},
    };
    for (const Caso& c : casos) EXPECT_EQ(pontosDeCodigo(c.bytes), c.pontos) << c.bytes;
}

class FonteGl : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    }
    void TearDown() override { descarregarFonte(); }
};

TEST_F(FonteGl, EveryLatin1LetterHasAWidthAndAccentsAreKept) {
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(carregarFonte()) << "fonts-dejavu-core is a build dependency";
    ASSERT_TRUE(fonteCarregada());
    for (char32_t p = 0x21; p <= 0xFF; ++p) {
        if (p >= 0x7F && p <= 0xA0) continue;  // controls and the no-break space
        EXPECT_GT(larguraFonte(std::u32string(1, p)), 0) << static_cast<unsigned>(p);
    }
    // "Zé" is wider than "Z" by the width of the é, in either encoding.
    EXPECT_GT(larguraTexto("Z\xC3\xA9"), larguraTexto("Z") + 20);
    EXPECT_DOUBLE_EQ(larguraTexto("Z\xC3\xA9"), larguraTexto("Z\xE9"));
    // A character outside the atlas shows as '?' rather than vanishing.
    EXPECT_DOUBLE_EQ(larguraFonte(U"\U0001F69A"), larguraFonte(U"?"));
    GLint ligada = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &ligada);
    EXPECT_EQ(ligada, 0);  // the atlas upload leaves the binding as it was
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FonteGl, NoFontFileFallsBackToTheStrokeFontWithOneLine) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(carregarFonte({"/nao/existe/DejaVuSans.ttf", "/etc/passwd"}));
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saida, "Fonte DejaVuSans.ttf não encontrada (pacote fonts-dejavu-core): texto em traço\n");
    EXPECT_FALSE(fonteCarregada());
    // The stroke font still writes accented names, with the letters' bare forms.
    EXPECT_DOUBLE_EQ(larguraTexto("Z\xC3\xA9"), larguraTexto("Ze"));
    EXPECT_DOUBLE_EQ(larguraTexto("\xC3\x87"), larguraTexto("C"));
}

}  // namespace

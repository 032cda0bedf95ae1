// tests/desenho/gl_test.cpp — what the loaders make in OpenGL: texture pixels and parameters, the file-name
// rules of GLTexture, the scene table's console line, and a model drawn with its solid-colour material.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <utility>

#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "escritores_teste.h"
#include "textura.h"

namespace {

using namespace teste;
namespace fs = std::filesystem;

// Fixture for tests that need a live GL context: it skips without a display, gives each test its
// own temporary folder and removes that folder afterwards; its static helpers bind the texture
// they query, so any check of the current binding must come before them.
class Gl : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
        // Lower case on purpose: GLTexture lower-cases the file names it is given.
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The process id in the folder name keeps two test processes running the same test from
        // sharing, and then deleting, each other's files.
        pasta_ = fs::temp_directory_path() / ("korva_gl_" + nome + "_" + std::to_string(::getpid()));
        fs::create_directories(pasta_);
        // Drains errors left by earlier tests or by context creation, so each later glGetError
        // check sees only what the test itself caused.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        // Empty when SetUp skipped before setting it, so a skipped test removes nothing.
        if (!pasta_.empty()) fs::remove_all(pasta_);
    }
    std::string caminho(const std::string& nome) const { return (pasta_ / nome).string(); }

    static GLint parametro(unsigned textura, GLenum nome) {
        GLint valor = 0;
        glBindTexture(GL_TEXTURE_2D, textura);
        glGetTexParameteriv(GL_TEXTURE_2D, nome, &valor);
        return valor;
    }
    static GLint nivel(unsigned textura, GLint n, GLenum nome) {
        GLint valor = 0;
        glBindTexture(GL_TEXTURE_2D, textura);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, nome, &valor);
        return valor;
    }
    // Reads level 0 back as tightly packed RGB; the buffer is sized width × height × 3 from the
    // level's own size.
    static Bytes pixeisRgb(unsigned textura) {
        glBindTexture(GL_TEXTURE_2D, textura);
        Bytes p(static_cast<std::size_t>(nivel(textura, 0, GL_TEXTURE_WIDTH) *
                                         nivel(textura, 0, GL_TEXTURE_HEIGHT) * 3));
        // The default pack alignment of 4 would pad rows whose width × 3 is not a multiple of 4,
        // writing past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    fs::path pasta_;
};

// 4 x 2 (a power of two, so GLU uploads it unscaled); rows bottom first as the BMP reader gives them.
Bmp bmpQuatroPorDois() {
    Bmp b(4, 2, 24);
    // Packed 0xRRGGBB values, bottom row first, since the BMP is bottom-up and valores follow file
    // order.
    b.valores = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x102030, 0x405060, 0x708090, 0xA0B0C0};
    return b;
}
// The same eight pixels split into bytes: 0xFF0000 gives 255, 0, 0 and 0x102030 gives 16, 32, 48.
const Bytes PIXEIS_QUATRO_POR_DOIS{255, 0,  0,  0,  255, 0,  0,   0,   255, 255, 255, 255,
                                   16,  32, 48, 64, 80,  96, 112, 128, 144, 160, 176, 192};

TEST_F(Gl, CarregarTexturaUploadsTheBmpWithTheAskedFiltersAndEnvironment) {
    gravar(caminho("ceu.bmp"), bmpQuatroPorDois().bytes());
    for (const bool mipmaps : {true, false}) {
        unsigned textura = 0;
        // MODULATE is set first, so reading GL_REPLACE afterwards shows the loader set the
        // environment itself.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        ASSERT_TRUE(carregarTextura(true, caminho("ceu.bmp"), textura, GL_REPLACE, mipmaps));
        ASSERT_NE(textura, 0u);
        GLint ligada = -1, ambiente = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &ligada);
        // The loader must leave texture unit binding 0 as it was, not its new texture.
        EXPECT_EQ(ligada, 0);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &ambiente);
        EXPECT_EQ(ambiente, GL_REPLACE);
        EXPECT_EQ(pixeisRgb(textura), PIXEIS_QUATRO_POR_DOIS);
        EXPECT_EQ(parametro(textura, GL_TEXTURE_MIN_FILTER), mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
        EXPECT_EQ(parametro(textura, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        EXPECT_EQ(nivel(textura, 2, GL_TEXTURE_WIDTH), 1);  // 4 x 2, 2 x 1, 1 x 1: a complete chain
        EXPECT_EQ(nivel(textura, 2, GL_TEXTURE_HEIGHT), 1);
    }
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(Gl, CarregarTexturaReadsJpegAndLeavesTheNameAloneOnFailure) {
    gravar(caminho("areia.jpg"), jpegPadrao(8, 8));
    // A JPEG start-of-image marker followed by junk: the reader gets past the signature and then
    // fails.
    gravar(caminho("lixo.jpg"), Bytes{0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3});
    unsigned textura = 0;
    ASSERT_TRUE(carregarTextura(false, caminho("areia.jpg"), textura, GL_REPLACE, true));
    EXPECT_EQ(nivel(textura, 0, GL_TEXTURE_WIDTH), 8);
    // Corrupt, absent and empty names must all fail, leaving 1234 in place so a failed load never
    // overwrites a texture name the caller holds.
    for (const char* nome : {"lixo.jpg", "absent.jpg", ""}) {
        unsigned intacta = 1234;
        EXPECT_FALSE(carregarTextura(false, nome[0] ? caminho(nome) : "", intacta, GL_REPLACE, true)) << nome;
        EXPECT_EQ(intacta, 1234u) << nome;
    }
    unsigned intacta = 1234;
    EXPECT_FALSE(carregarTextura(true, caminho("absent.bmp"), intacta, GL_REPLACE, true));
    EXPECT_EQ(intacta, 1234u);
}

TEST_F(Gl, GLTextureLowerCasesTheNameAndPicksTheLoaderByExtension) {
    gravar(caminho("sand.jpg"), jpegPadrao(16, 8));
    GLTexture t;
    // The mixed-case name only finds the file because pasta_ itself is lower case and the file was
    // written lower case.
    EXPECT_TRUE(t.carregar(caminho("Sand.JPG")));
    EXPECT_NE(t.textura, 0u);
    EXPECT_EQ(t.nomeFicheiro, caminho("sand.jpg"));
    EXPECT_EQ(t.largura, 16);
    EXPECT_EQ(t.altura, 8);
    // GLTexture's filters are linear, unlike carregarTextura's nearest magnification above.
    EXPECT_EQ(parametro(t.textura, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(parametro(t.textura, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    GLTexture nenhum;  // no known extension: nothing is loaded
    EXPECT_FALSE(nenhum.carregar(caminho("sand.png")));
    EXPECT_EQ(nenhum.textura, 0u);
}

TEST_F(Gl, ANameWithBothExtensionsIsTriedAsJpegThenAsBmp) {
    gravar(caminho("a.jpg.bmp"), bmpQuatroPorDois().bytes());
    GLTexture t;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(t.carregar(caminho("a.jpg.bmp")));
    // The stderr line shows the JPEG reader is tried first and fails before the BMP reader
    // succeeds.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "JPEG read error\n");
    EXPECT_EQ(pixeisRgb(t.textura), PIXEIS_QUATRO_POR_DOIS);
}

TEST_F(Gl, TgaKeepsAlphaAtThirtyTwoBitsAndItsSizeWhenRefused) {
    // Thirty-two-bit files get attribute byte 8 from the writer, so they carry alpha; 24-bit files
    // carry none.
    gravar(caminho("casas.tga"), tga(2, 2, 32, Bytes(16, 200)));
    gravar(caminho("rgb.tga"), tga(2, 2, 24, Bytes(12, 100)));
    // The header claims 7 × 5 × 3 = 105 bytes of pixels but only 10 follow.
    gravar(caminho("curto.tga"), tga(7, 5, 24, Bytes(10, 0)));
    GLTexture casas, rgb;
    ASSERT_TRUE(casas.carregarTga(caminho("casas.tga")));
    ASSERT_TRUE(rgb.carregarTga(caminho("rgb.tga")));
    EXPECT_TRUE(casas.nomeFicheiro.empty());
    EXPECT_EQ(nivel(casas.textura, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    EXPECT_EQ(nivel(rgb.textura, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
    GLTexture curto;
    curto.textura = 99;
    EXPECT_FALSE(curto.carregarTga(caminho("curto.tga")));
    // A refused file keeps the texture name it had, while the size read from the header is kept.
    EXPECT_EQ(curto.textura, 99u);
    EXPECT_EQ(curto.largura, 7);
    EXPECT_EQ(curto.altura, 5);
}

TEST_F(Gl, SolidColourIsTwoByTwoOfThatColour) {
    GLTexture t;
    ASSERT_TRUE(t.criarCorSolida(200, 30, 7));
    EXPECT_EQ(nivel(t.textura, 0, GL_TEXTURE_WIDTH), 2);
    // Four pixels of three bytes each.
    EXPECT_EQ(pixeisRgb(t.textura), (Bytes{200, 30, 7, 200, 30, 7, 200, 30, 7, 200, 30, 7}));
}

// Runs a block with the working directory changed, and changes it back whatever happens.
class NaPasta {
  public:
    // The old directory is stored before changing, so the destructor can return to it even when an
    // ASSERT leaves the block early.
    explicit NaPasta(const fs::path& p) : antiga_(fs::current_path()) { fs::current_path(p); }
    ~NaPasta() { fs::current_path(antiga_); }

  private:
    fs::path antiga_;
};

TEST_F(Gl, SceneTexturesReportEachMissingImageAndFillTheOthers) {
    gravar(pasta_ / "images" / "pavement-road.jpg", jpegPadrao(8, 8));
    gravar(pasta_ / "images" / "houses2.bmp", bmpQuatroPorDois().bytes());
    gravar(pasta_ / "images" / "sand.jpg", jpegPadrao(8, 8));
    gravar(pasta_ / "images" / "houses1.tga", tga(2, 2, 32, Bytes(16, 50)));
    // Clears the shared scene tables so textures left by other tests cannot satisfy the checks
    // below.
    texturas.fill(0);
    texturaCasas = GLTexture{};
    std::string saida;
    {
        // carregarTexturasCena opens paths relative to the working directory, such as
        // images/sand.jpg; the inner block restores the directory before the EXPECTs.
        NaPasta aqui(pasta_);
        ::testing::internal::CaptureStdout();
        carregarTexturasCena();
        saida = ::testing::internal::GetCapturedStdout();
    }
    // One line per missing image, in load order, each ending in a space before the newline.
    EXPECT_EQ(saida,
              "Error loading texture pavement-stone.jpg \n"
              "Error loading texture pavement-street.jpg \n"
              "Error loading texture houses2_mask.bmp \n"
              "Error loading texture rotunda.jpg \n"
              "Error loading texture btn_off.jpg \n");
    EXPECT_NE(texturas[TEXTURA_ESTRADA], 0u);
    EXPECT_EQ(texturas[TEXTURA_PEDRA], 0u);
    EXPECT_NE(texturas[TEXTURA_CASAS2], 0u);
    EXPECT_NE(texturas[TEXTURA_AREIA], 0u);
    EXPECT_EQ(parametro(texturas[TEXTURA_ESTRADA], GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    // The sand, read once per pixel from its nearest mipmap; its mean colour for the very far ground:
    // the pattern's (4x, 4y, 128) over 8 x 8 pixels averages (14, 14, 128).
    EXPECT_EQ(parametro(texturas[TEXTURA_AREIA], GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    // Components are scaled by 255 to compare in byte units; the tolerance of 3 absorbs JPEG
    // rounding.
    for (const auto& [c, media] : {std::pair{0, 14}, std::pair{1, 14}, std::pair{2, 128}})
        EXPECT_NEAR(corMediaAreia[static_cast<size_t>(c)] * 255, media, 3) << "component " << c;
    EXPECT_NE(texturaCasas.textura, 0u);
    EXPECT_TRUE(texturaCasas.nomeFicheiro.empty());
}

// Three materials: one textured from an existing image named in upper case, one solid red, and one
// whose image is absent.
TEST_F(Gl, ModelLoadsItsTexturesAndDrawsItsSolidColour) {
    gravar(pasta_ / "modelos" / "truck.jpg", jpegPadrao(8, 8));
    // A quad in the file's x-z plane: held y-up it stands in the view's x-y plane, covering -1 to 1.
    const Bytes quad = malha(juntar({vertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}),
                                     faces({{0, 1, 2}, {0, 2, 3}}, grupo("TINTA", {0, 1}))}));
    gravar(pasta_ / "modelos" / "BLITZ_L.3DS",
           ficheiro3ds(juntar({material(juntar({nomeMaterial("CABINE"), mapaTextura("TRUCK.JPG")})),
                               material(juntar({nomeMaterial("TINTA"), corBytes(255, 0, 0)})),
                               material(juntar({nomeMaterial("FALTA"), mapaTextura("ABSENT.BMP")})),
                               objecto("quad", quad)})));
    Model_3DS m;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(m.carregarModelo(caminho("modelos/BLITZ_L.3DS")));
    // An absent material image prints nothing to stdout.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(m.numMateriais(), 3);
    EXPECT_NE(m.materiais[0].textura.textura, 0u);
    EXPECT_EQ(m.materiais[0].textura.largura, 8);
    // The colour-only material also gets a texture name.
    EXPECT_NE(m.materiais[1].textura.textura, 0u);
    EXPECT_EQ(m.materiais[2].textura.textura, 0u);  // its image is missing: draws untextured
    for (const auto& mat : m.materiais) EXPECT_TRUE(mat.texturado);

    quadroPlano(64, GL_REPLACE, 0, 0, 1);
    m.desenharModelo();
    glFinish();
    std::array<std::uint8_t, 3> centro{};
    glReadBuffer(GL_BACK);
    // Pixel (32, 32) is the centre of the 64-pixel frame, inside the quad that spans -1 to 1, so
    // it shows the material's red; the back buffer is read since the frame is never swapped.
    glReadPixels(32, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, centro.data());
    EXPECT_EQ(centro, (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    m.visivel = false;
    glClear(GL_COLOR_BUFFER_BIT);
    m.desenharModelo();
    glReadPixels(32, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, centro.data());
    // Hidden, the model draws nothing and the centre keeps the cleared background.
    EXPECT_EQ(centro, (std::array<std::uint8_t, 3>{0, 0, 255}));
}

TEST_F(Gl, ABrokenModelPrintsOneLineAndDrawsWhatIsSound) {
    Bytes ficheiro =
        ficheiro3ds(objecto("o", malha(juntar({vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                               faces({{0, 1, 2}, {0, 1, 9}}, grupo("NADA", {0, 1}))}))));
    gravar(caminho("partido.3ds"), ficheiro);
    Model_3DS m;
    ::testing::internal::CaptureStdout();
    // The load still succeeds, reporting the problems in a single line that starts with the
    // model's path.
    EXPECT_TRUE(m.carregarModelo(caminho("partido.3ds")));
    const std::string saida = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(saida.begin(), saida.end(), '\n'), 1) << saida;
    EXPECT_EQ(saida.rfind("3DS model " + caminho("partido.3ds") + ": ", 0), 0u) << saida;
    m.desenharModelo();
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

}  // namespace

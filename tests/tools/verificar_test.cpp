// tests/tools/verificar_test.cpp — `korva-recursos verificar` on files the test writes: one line per file
// with what the game sees or why it cannot use it, and exit status 1 when any file fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "comando.h"
#include "desenho/escritores_teste.h"
#include "pasta_temporaria.h"

namespace {

namespace fs = std::filesystem;
using namespace teste;

using Resultado = ResultadoComando;

// Runs the built korva-recursos tool with the verificar subcommand. The program path is
// single-quoted so a build directory containing spaces stays one word for the shell. Stderr is
// discarded, so the tests compare only stdout and the exit status.
Resultado correr(const std::string& argumentos) {
    const fs::path programa = fs::path(KORVA_BINARY_DIR) / "tools" / "korva-recursos";
    return correrComando("'" + programa.string() + "' verificar " + argumentos + " 2>/dev/null");
}

class Verificar : public ::testing::Test {
  protected:
    // Each test is skipped, not failed, when the tool binary is missing from the build tree,
    // because the tests can only reach the tool by running it as a separate process.
    void SetUp() override {
        if (!fs::exists(fs::path(KORVA_BINARY_DIR) / "tools" / "korva-recursos"))
            GTEST_SKIP() << "korva-recursos is not built";
    }
    // Gives the full path of a file inside this test's own folder. The same string is passed to
    // the tool and expected at the start of its output line, so the two match exactly.
    std::string f(const std::string& nome) const { return (pasta_ / nome).string(); }
    PastaTemporaria pasta_{"korva-verificar"};  // one per test: CTest may run them at the same time
};

TEST_F(Verificar, SoundImagesGiveOneLineEachAndExitZero) {
    gravar(f("ceu.bmp"), bmpPadrao(6, 4));
    gravar(f("cinza.jpg"), jpeg(4, 2, 1, JCS_GRAYSCALE, Bytes(8, 40)));
    gravar(f("casas.tga"), tga(3, 1, 32, Bytes(12, 9)));
    const Resultado r = correr(f("ceu.bmp") + " " + f("cinza.jpg") + " " + f("casas.tga"));
    EXPECT_EQ(r.estado, 0) << r.saida;
    // The greyscale JPEG is reported as 3 components with "converted from greyscale", so the
    // report describes the pixels after conversion rather than as stored.
    EXPECT_EQ(r.saida, f("ceu.bmp") + ": BMP 6 x 4, 3 components (RGB)\n" + f("cinza.jpg") +
                           ": JPEG 4 x 2, 3 components (RGB), converted from greyscale\n" + f("casas.tga") +
                           ": TGA 3 x 1, 4 components (RGBA)\n");
}

TEST_F(Verificar, AnyUnusableFileMakesTheExitOneAndSaysWhy) {
    gravar(f("bom.bmp"), bmpPadrao(2, 2));
    Bytes cortado = bmpPadrao(8, 8);
    // Dropping the last 30 bytes of an 8 x 8 BMP leaves a readable header but short pixel data, so
    // the expected message is "pixel data cut short" rather than a header error.
    cortado.resize(cortado.size() - 30);
    gravar(f("cortado.bmp"), cortado);
    // The trailing 10 writes a TGA with image type 10, which the tool rejects and names by that
    // number.
    gravar(f("rle.tga"), tga(2, 2, 24, Bytes(12, 0), 10));
    const Resultado r =
        correr(f("bom.bmp") + " " + f("cortado.bmp") + " " + f("rle.tga") + " " + f("absent.jpg"));
    // One good file among three failing ones still gives exit 1. The status reflects any failure,
    // while every file keeps its own line.
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.saida.find(f("bom.bmp") + ": BMP 2 x 2"), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find(f("cortado.bmp") + ": cannot be used: pixel data cut short"), std::string::npos)
        << r.saida;
    EXPECT_NE(r.saida.find(f("rle.tga") + ": cannot be used: not an uncompressed true-colour TGA (type 10)"),
              std::string::npos)
        << r.saida;
    EXPECT_NE(r.saida.find(f("absent.jpg") + ": cannot be used: cannot open"), std::string::npos) << r.saida;
}

TEST_F(Verificar, ModelsListObjectsCountsAndTexturesUnderADisplay) {
    // Loading models needs an X display, so without DISPLAY the test is skipped rather than
    // failed.
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "models need an X display (run under xvfb-run -a)";
    gravar(f("models/truck.jpg"), jpegPadrao(16, 8));
    // The model names its texture in upper case (TRUCK.JPG) while the file on disk is truck.jpg.
    // The report gives the lower-case path next to the model, so the lookup is expected to ignore
    // case.
    gravar(f("models/BLITZ_L.3DS"), grelha3ds(2, 2, "TRUCK.JPG"));
    gravar(f("models/SEM_RODA.3DS"), grelha3ds(1, 1, "RODA.BMP"));
    Bytes cortado = grelha3ds(2, 2);
    cortado.resize(cortado.size() - 8);
    gravar(f("cortado.3ds"), cortado);
    const Resultado bom = correr(f("models/BLITZ_L.3DS"));
    EXPECT_EQ(bom.estado, 0) << bom.saida;
    EXPECT_EQ(bom.saida, f("models/BLITZ_L.3DS") +
                             ": 3DS 1 objects, 9 vertices, 8 faces, 1 materials, textures: " +
                             f("models/truck.jpg") + " (16 x 8)\n");
    const Resultado mau = correr(f("models/SEM_RODA.3DS") + " " + f("cortado.3ds"));
    EXPECT_EQ(mau.estado, 1);
    // A texture that cannot be opened makes the whole model count as a failure, and it is named in
    // lower case. Cutting 8 bytes off a model leaves its main chunk claiming more bytes than the
    // file holds.
    EXPECT_NE(mau.saida.find("roda.bmp (unusable: cannot open"), std::string::npos) << mau.saida;
    EXPECT_NE(mau.saida.find(f("cortado.3ds") + ": 3DS damaged: main chunk claims"), std::string::npos)
        << mau.saida;
}

}  // namespace

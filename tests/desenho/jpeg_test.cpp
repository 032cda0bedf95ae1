// tests/desenho/jpeg_test.cpp — JPEG decoding to RGB: colour, greyscale and CMYK files written by the test,
// and corrupt or cut files that libjpeg would otherwise end the process on.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "escritores_teste.h"
#include "leitores/leitores.h"
#include "pasta_temporaria.h"
#include "textura.h"

namespace {

using teste::Bytes;

// Returns the largest absolute difference between bytes at the same index, over the shorter of the
// two buffers only, so a length mismatch goes unseen here; callers assert equal sizes first. Two
// empty buffers give 0.
int maiorDiferenca(const Bytes& a, const Bytes& b) {
    int d = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

// The expected pixels assume jpegPadrao writes red 4x, green 4y and blue 128. For 32 by 16 the
// first pixel is (0, 0, 128) and the last is (124, 60, 128), so comparing in row order also shows
// that row 0 comes out first.
TEST(Jpeg, ColourImageDecodesTopRowFirstCloseToWhatWasWritten) {
    const Imagem imagem = descodificarJpeg(teste::jpegPadrao(32, 16));
    ASSERT_TRUE(imagem.valida()) << imagem.erro;
    EXPECT_EQ(imagem.largura, 32);
    EXPECT_EQ(imagem.altura, 16);
    EXPECT_EQ(imagem.componentes, 3);
    EXPECT_EQ(imagem.componentesFicheiro, 3);
    Bytes esperado;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            esperado.insert(esperado.end(),
                            {static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y), 128});
    ASSERT_EQ(imagem.pixels.size(), esperado.size());
    EXPECT_LE(maiorDiferenca(imagem.pixels, esperado), 8);  // quality 100 is still lossy
}

// The source ramp runs 0, 2, …, 254 over 128 pixels. Each decoded pixel must carry three equal
// components, and its red must lie within 4 of the grey that was written.
TEST(Jpeg, GreyscaleIsConvertedToThreeEqualComponents) {
    Bytes cinza;
    for (int i = 0; i < 16 * 8; ++i) cinza.push_back(static_cast<std::uint8_t>(i * 2));
    const Imagem imagem = descodificarJpeg(teste::jpeg(16, 8, 1, JCS_GRAYSCALE, cinza));
    ASSERT_TRUE(imagem.valida()) << imagem.erro;
    EXPECT_EQ(imagem.componentes, 3);
    EXPECT_EQ(imagem.componentesFicheiro, 1);
    ASSERT_EQ(imagem.pixels.size(), 16u * 8 * 3);
    Bytes soVermelho;
    // Steps one pixel (3 bytes) at a time and keeps only the first component, so it lines up byte
    // for byte with the one-channel source.
    for (std::size_t i = 0; i < imagem.pixels.size(); i += 3) {
        ASSERT_EQ(imagem.pixels[i], imagem.pixels[i + 1]);
        ASSERT_EQ(imagem.pixels[i], imagem.pixels[i + 2]);
        soVermelho.push_back(imagem.pixels[i]);
    }
    EXPECT_LE(maiorDiferenca(soVermelho, cinza), 4);
}

TEST(Jpeg, CmykIsConvertedToRgb) {
    // libjpeg marks CMYK files with the Adobe marker, whose ink values are stored inverted: full cyan,
    // no magenta, yellow or black is (0, 255, 255, 255), and shows as (0, 255, 255).
    Bytes cmyk;
    for (int i = 0; i < 8 * 8; ++i) cmyk.insert(cmyk.end(), {0, 255, 255, 255});
    const Imagem imagem = descodificarJpeg(teste::jpeg(8, 8, 4, JCS_CMYK, cmyk));
    ASSERT_TRUE(imagem.valida()) << imagem.erro;
    EXPECT_EQ(imagem.componentes, 3);
    EXPECT_EQ(imagem.componentesFicheiro, 4);
    ASSERT_EQ(imagem.pixels.size(), 8u * 8 * 3);
    Bytes esperado;
    for (int i = 0; i < 8 * 8; ++i) esperado.insert(esperado.end(), {0, 255, 255});
    EXPECT_LE(maiorDiferenca(imagem.pixels, esperado), 4);
}

// Pairs a case name with a change made in place to a valid JPEG.
struct Corrupcao {
    const char* nome;
    std::function<void(Bytes&)> estragar;
};

// Every case starts from the same 64 by 64 file. The cuts keep 0 bytes, 2 bytes, 100 bytes, or two
// thirds of the file.
const Corrupcao CORRUPCOES[] = {
    {"vazio", [](Bytes& b) { b.clear(); }},
    {"so_o_inicio", [](Bytes& b) { b.resize(2); }},
    {"cortado_no_cabecalho", [](Bytes& b) { b.resize(100); }},
    {"cortado_nos_dados", [](Bytes& b) { b.resize(b.size() * 2 / 3); }},
    {"nao_e_jpeg",
     [](Bytes& b) {
         b[0] = 'B';
         b[1] = 'M';
     }},
    {"tabela_de_huffman_estragada",
     [](Bytes& b) {
         for (std::size_t i = 0; i + 1 < b.size(); ++i)
             if (b[i] == 0xFF && b[i + 1] == 0xC4) {  // DHT: zero every code count
                 // Offset 5 skips the two marker bytes, the two length bytes and the table
                 // class/id byte, landing on the 16 per-length code counts. Only the first table
                 // found is changed.
                 std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(i) + 5, 16, 0);
                 break;
             }
     }},
    {"dimensao_zero",
     [](Bytes& b) {
         for (std::size_t i = 0; i + 8 < b.size(); ++i)
             if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // SOF0: height and width
                 // Offset 5 skips the marker, the length and the one-byte sample precision,
                 // landing on the two-byte height and the two-byte width. The loop bound keeps i +
                 // 5 to i + 8 inside the buffer.
                 std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(i) + 5, 4, 0);
                 break;
             }
     }},
};

// The test log names the case instead of dumping its bytes.
inline void PrintTo(const Corrupcao& caso, std::ostream* os) {
    *os << caso.nome;
}

class JpegCorrupto : public ::testing::TestWithParam<Corrupcao> {};

// Reaching these expectations at all shows that decoding returned to the caller. The refusal must
// leave no pixels and an error message that mentions JPEG.
TEST_P(JpegCorrupto, IsRefusedAndTheProcessGoesOn) {
    Bytes b = teste::jpegPadrao(64, 64);
    GetParam().estragar(b);
    const Imagem imagem = descodificarJpeg(b);
    EXPECT_FALSE(imagem.valida());
    EXPECT_TRUE(imagem.pixels.empty());
    EXPECT_NE(imagem.erro.find("JPEG"), std::string::npos) << imagem.erro;
}

// Each case's nome becomes its test name suffix, which is why the names use underscores.
INSTANTIATE_TEST_SUITE_P(Ficheiros, JpegCorrupto, ::testing::ValuesIn(CORRUPCOES),
                         [](const auto& info) { return std::string(info.param.nome); });

// pixels starts as {1}, so a successful read must replace it rather than append: 4 by 2 by 3 gives
// 24 bytes. A one-channel file still reports 3 components.
TEST(LerJpeg, GivesTheCallerThePixelsOrLeavesItsOutputsAlone) {
    const PastaTemporaria pasta{"korva-jpeg"};
    teste::gravar(pasta / "cinza.jpg", teste::jpeg(4, 2, 1, JCS_GRAYSCALE, Bytes(8, 77)));
    std::vector<std::uint8_t> pixels{1};
    std::int32_t largura = -1, altura = -1, componentes = -1;
    ASSERT_TRUE(lerJpeg((pasta / "cinza.jpg").string(), pixels, largura, altura, componentes));
    EXPECT_EQ(largura, 4);
    EXPECT_EQ(altura, 2);
    EXPECT_EQ(componentes, 3);
    EXPECT_EQ(pixels.size(), 4u * 2 * 3);

    // The sentinel byte 9 and the -1 values reveal any write made by a failed read.
    std::vector<std::uint8_t> intactos{9};
    largura = altura = componentes = -1;
    EXPECT_FALSE(lerJpeg((pasta / "absent.jpg").string(), intactos, largura, altura, componentes));
    EXPECT_EQ(intactos, std::vector<std::uint8_t>{9});
    EXPECT_EQ(largura, -1);
}

}  // namespace

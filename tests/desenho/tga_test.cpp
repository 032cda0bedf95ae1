// tests/desenho/tga_test.cpp — the TGA reader: 24 and 32-bit round trips and every header it must refuse.
#include <gtest/gtest.h>

#include <ostream>

#include "escritores_teste.h"
#include "leitores/leitores.h"

namespace {

using teste::Bytes;

// Each pixel's stored B, G, R becomes R, G, B, and rows stay in file order with no vertical flip.
TEST(Tga, TwentyFourBitsBecomeRgbRowsAsStored) {
    // 2 x 2, file order B, G, R: bottom-left blue-ish, then the rest.
    const Bytes bgr{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Imagem imagem = descodificarTga(teste::tga(2, 2, 24, bgr));
    ASSERT_TRUE(imagem.valida()) << imagem.erro;
    EXPECT_EQ(imagem.largura, 2);
    EXPECT_EQ(imagem.altura, 2);
    EXPECT_EQ(imagem.componentes, 3);
    // Tracing the bytes, {1, 2, 3} becomes {3, 2, 1} and {10, 11, 12} becomes {12, 11, 10}: only
    // the order within each pixel changes.
    EXPECT_EQ(imagem.pixels, (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

TEST(Tga, ThirtyTwoBitsKeepTheirAlpha) {
    Bytes bgra;
    // Three pixels share B = 10, G = 20, R = 30 but have alpha 0, 100 and 200, so a misplaced
    // alpha byte would show.
    for (int i = 0; i < 3; ++i) bgra.insert(bgra.end(), {10, 20, 30, static_cast<std::uint8_t>(i * 100)});
    const Imagem imagem = descodificarTga(teste::tga(3, 1, 32, bgra));
    ASSERT_TRUE(imagem.valida()) << imagem.erro;
    EXPECT_EQ(imagem.componentes, 4);
    EXPECT_EQ(imagem.pixels, (Bytes{30, 20, 10, 0, 30, 20, 10, 100, 30, 20, 10, 200}));
}

TEST(Tga, ExtraBytesAfterThePixelsAreIgnored) {
    Bytes f = teste::tga(1, 1, 24, {1, 2, 3});
    // Bytes after the one pixel must neither reach the pixels nor cause a refusal.
    f.insert(f.end(), {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N'});
    EXPECT_EQ(descodificarTga(f).pixels, (Bytes{3, 2, 1}));
}

// One malformed file, the text its error must contain, and the width the decoder still reports
// after refusing it.
struct Recusa {
    const char* nome;
    Bytes ficheiro;
    const char* motivo;
    std::int32_t largura;  // what the refusal still reports
};

// Takes the buffer by value, so each case patches its own copy of SAO.
Bytes comByte(Bytes b, std::size_t pos, std::uint8_t v) {
    b[pos] = v;
    return b;
}

// A valid 2 x 1, 24-bit file that several cases corrupt by one byte or by truncation.
const Bytes SAO = teste::tga(2, 1, 24, {1, 2, 3, 4, 5, 6});

// Refusals at bit depth or pixel length report the width already read (2 or 65535); the earlier
// ones report 0.
const Recusa RECUSAS[] = {
    {"vazio", {}, "too short", 0},
    {"rle_tipo_10", teste::tga(2, 1, 24, {}, 10), "type 10", 0},
    {"com_identificador", comByte(SAO, 0, 5), "image identifier", 0},
    {"com_paleta", comByte(SAO, 1, 1), "colour map", 0},
    {"cabecalho_cortado", Bytes(SAO.begin(), SAO.begin() + 15), "inside the TGA header", 0},
    {"dezasseis_bits", teste::tga(2, 1, 16, {1, 2, 3, 4}), "16 bits", 2},
    {"largura_zero", teste::tga(0, 1, 24, {}), "image size", 0},
    {"pixeis_cortados", Bytes(SAO.begin(), SAO.end() - 1), "cut short", 2},
    {"enorme_sem_dados", teste::tga(65535, 65535, 32, {}), "cut short", 65535},
};

// The test log names the case instead of dumping its bytes.
inline void PrintTo(const Recusa& caso, std::ostream* os) {
    *os << caso.nome;
}

class TgaRecusado : public ::testing::TestWithParam<Recusa> {};

TEST_P(TgaRecusado, WithItsReasonAndTheSizeWhenItWasRead) {
    const Imagem imagem = descodificarTga(GetParam().ficheiro);
    EXPECT_FALSE(imagem.valida());
    EXPECT_TRUE(imagem.pixels.empty());
    EXPECT_NE(imagem.erro.find(GetParam().motivo), std::string::npos) << imagem.erro;
    EXPECT_EQ(imagem.largura, GetParam().largura);
}

// Each case's nome becomes the test name's suffix, so every nome must be a unique identifier of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cabecalhos, TgaRecusado, ::testing::ValuesIn(RECUSAS),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

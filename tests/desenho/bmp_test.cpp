// tests/desenho/bmp_test.cpp — the BMP reader: every supported encoding against pixels the test wrote,
// hostile headers, and the public BMP test suite when it is present beside the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

#include "escritores_teste.h"
#include "leitores/leitores.h"

namespace {

using teste::Bmp;
using teste::Bytes;
using Rgb = std::array<std::uint8_t, 3>;

// Eight colours, more than any palettized case uses. Entry 0 is black, the same black the RLE
// cases expect for pixels the stream never sets, so `k` in those expectations can be read either
// way.
const std::vector<Rgb> PALETA{{0, 0, 0},    {255, 0, 0}, {0, 255, 0},    {10, 20, 250},
                              {99, 98, 97}, {1, 2, 3},   {200, 100, 50}, {7, 77, 177}};

// Regroups the flat byte buffer into RGB triples in buffer order. The `i + 2 < size` bound drops a
// trailing partial triple, and an empty image gives an empty vector.
std::vector<Rgb> pixeis(const Imagem& imagem) {
    std::vector<Rgb> v;
    for (std::size_t i = 0; i + 2 < imagem.pixels.size(); i += 3)
        v.push_back({imagem.pixels[i], imagem.pixels[i + 1], imagem.pixels[i + 2]});
    return v;
}

// 5 x 3 (odd width, so every depth pads its rows) of palette indices below `cores`.
std::vector<std::uint32_t> indices(std::uint32_t cores) {
    std::vector<std::uint32_t> v;
    // The `i / 5` term adds the row number, so rows are not copies of each other. For example,
    // with 8 colours: i = 0 gives 0, i = 1 gives 7, and i = 5 gives (35 + 1) % 8 = 4.
    for (std::uint32_t i = 0; i < 15; ++i) v.push_back((i * 7 + i / 5) % cores);
    return v;
}

// Depth 1 gets 2 colours and depth 2 gets 4; every other depth, 4 included, gets 8. That is why
// the 4-bit cases may use indices up to 7. `cabecalho` is the info header size: 40 by default, and
// 12, 108 and 124 in the cases.
Bmp paletizado(int bits, std::uint32_t cabecalho = 40) {
    const std::uint32_t cores = bits == 1 ? 2 : bits == 2 ? 4 : 8;
    Bmp b(5, 3, bits, cabecalho);
    b.paleta.assign(PALETA.begin(), PALETA.begin() + cores);
    b.valores = indices(cores);
    return b;
}

// Looks each stored index up in the palette, so the expectation follows the same bottom-row-first
// order as `valores`.
std::vector<Rgb> daPaleta(const Bmp& b) {
    std::vector<Rgb> v;
    for (auto i : b.valores) v.push_back(b.paleta[i]);
    return v;
}

// Scales an n-bit field to 0..255, rounding to nearest by adding half the divisor first. With 5
// bits the maximum is 31: 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
std::uint8_t expandir(std::uint32_t valor, int bits) {
    const std::uint32_t maximo = (1u << bits) - 1;
    return static_cast<std::uint8_t>((valor * 255 + maximo / 2) / maximo);
}

// One round-trip case. `fazer` builds the file, and `esperado` derives the pixels the decoder must
// produce from that same Bmp, so a case's data lives in one place.
struct CasoBmp {
    const char* nome;
    std::function<Bmp()> fazer;
    std::function<std::vector<Rgb>(const Bmp&)> esperado;  // bottom row first
};

// Each value is 0xRRGGBB and the casts keep the low byte after each shift. For example, 0x123456
// becomes {0x12, 0x34, 0x56}.
std::vector<Rgb> de24(const Bmp& b) {
    std::vector<Rgb> v;
    for (auto p : b.valores)
        v.push_back({static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                     static_cast<std::uint8_t>(p)});
    return v;
}

// These helpers take the Bmp by value and return the edited copy, so the case lambdas can chain
// them in one expression.
Bmp comValores(Bmp b, std::vector<std::uint32_t> valores) {
    b.valores = std::move(valores);
    return b;
}
Bmp deCima(Bmp b) {
    b.deCimaParaBaixo = true;
    return b;
}
// Compression 3 makes the reader take the three masks, in red, green, blue order as the cases pass
// them, instead of the default layout.
Bmp comMascaras(Bmp b, std::array<std::uint32_t, 3> mascaras) {
    b.compressao = 3;
    b.mascaras = mascaras;
    return b;
}

// Fifteen colours, one for each pixel of the 5 x 3 picture.
const std::vector<std::uint32_t> CORES24{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFEDCBA,
                                         0x000000, 0xFFFFFF, 0x808080, 0x010203, 0xA0B0C0,
                                         0x0F0F0F, 0xF0F0F0, 0x7F8081, 0x55AA55, 0xAA55AA};

// Every case is a 5 x 3 picture whose expected pixels are listed bottom row first, the order the
// decoder returns.
const CasoBmp CASOS[] = {
    {"pal1", [] { return paletizado(1); }, daPaleta},
    {"pal2", [] { return paletizado(2); }, daPaleta},
    {"pal4", [] { return paletizado(4); }, daPaleta},
    {"pal8", [] { return paletizado(8); }, daPaleta},
    {"pal8_os2", [] { return paletizado(8, 12); }, daPaleta},
    {"pal8_v4", [] { return paletizado(8, 108); }, daPaleta},
    {"pal8_v5", [] { return paletizado(8, 124); }, daPaleta},
    {"rgb24", [] { return comValores(Bmp(5, 3, 24), CORES24); }, de24},
    {"rgb24_de_cima", [] { return deCima(comValores(Bmp(5, 3, 24), CORES24)); },
     [](const Bmp& b) {  // stored top row first: the reader turns it over
         auto v = de24(b), r = v;
         // Stored row y becomes picture row 2 - y. For example, the first five stored values end
         // up as the last five expected pixels.
         for (int y = 0; y < 3; ++y) std::copy_n(v.begin() + y * 5, 5, r.begin() + (2 - y) * 5);
         return r;
     }},
    {"rgb32_bgrx", [] { return comValores(Bmp(5, 3, 32), CORES24); }, de24},
    {"rgb32_campos_rgbx",  // red in the low byte
     [] {
         Bmp b = comMascaras(Bmp(5, 3, 32), {0x0000FF, 0x00FF00, 0xFF0000});
         // Swaps the outer bytes to suit the masks. For example, 0x123456 is stored as 0x563412,
         // so decoding through the masks must give back CORES24 unchanged.
         for (auto c : CORES24) b.valores.push_back(((c & 0xFF) << 16) | (c & 0xFF00) | (c >> 16));
         return b;
     },
     [](const Bmp&) { return de24(comValores(Bmp(5, 3, 24), CORES24)); }},
    {"rgb16_555",
     [] {
         Bmp b(5, 3, 16);
         for (std::uint32_t i = 0; i < 15; ++i)
             b.valores.push_back((i * 2 << 10) | ((31 - i) << 5) | (i % 3 * 15));
         return b;
     },
     [](const Bmp& b) {
         std::vector<Rgb> v;
         for (auto p : b.valores)
             v.push_back({expandir(p >> 10 & 31, 5), expandir(p >> 5 & 31, 5), expandir(p & 31, 5)});
         return v;
     }},
    {"rgb16_565_v5",
     [] {
         // The V5 header (124 bytes) carries explicit 5-6-5 masks.
         Bmp b = comMascaras(Bmp(5, 3, 16, 124), {0xF800, 0x07E0, 0x001F});
         for (std::uint32_t i = 0; i < 15; ++i)
             b.valores.push_back((i * 2 << 11) | ((63 - i * 4) << 5) | (31 - i));
         return b;
     },
     [](const Bmp& b) {
         std::vector<Rgb> v;
         for (auto p : b.valores)
             v.push_back({expandir(p >> 11, 5), expandir(p >> 5 & 63, 6), expandir(p & 31, 5)});
         return v;
     }},
    {"rle8",
     [] {
         Bmp b = paletizado(8);
         b.compressao = 1;
         b.comprimidos = {3, 1, 2, 2,        // run of 3 red, run of 2 green: row 0 full
                          0, 0,              // end of line
                          0, 3, 4, 5, 6, 0,  // absolute run of 3 indices (padded to even)
                          0, 2, 1, 1,        // delta: 1 right, 1 up -> row 2, x 4
                          7, 3,              // run of 7 of index 3: clipped to one pixel
                          0, 1};             // end of bitmap
         return b;
     },
     [](const Bmp&) {
         const Rgb k = PALETA[0], r = PALETA[1], g = PALETA[2];
         // Bottom row first: row 0 holds the two runs. Row 1 holds the absolute indices 4, 5, 6
         // and then two black pixels left by end of line. Row 2 is black up to x 4, where the
         // delta lands, and then holds the single visible pixel of the clipped run.
         return std::vector<Rgb>{r, r, r, g, g, PALETA[4], PALETA[5], PALETA[6], k, k, k, k, k, k, PALETA[3]};
     }},
    {"rle4",
     [] {
         Bmp b = paletizado(4);
         b.compressao = 2;
         b.comprimidos = {5, 0x12,              // 5 pixels alternating 1, 2
                          0, 0,                 // end of line
                          0, 3,    0x34, 0x50,  // absolute: 3, 4, 5 (2 bytes, already even)
                          0, 1};
         return b;
     },
     [](const Bmp&) {
         // Row 0 is the five-pixel run. Row 1 is the nibbles 3, 4, 5 and then black. Row 2 is
         // never reached before end of bitmap, so it is all black.
         const Rgb k = PALETA[0];
         return std::vector<Rgb>{PALETA[1], PALETA[2], PALETA[1], PALETA[2], PALETA[1],
                                 PALETA[3], PALETA[4], PALETA[5], k,         k,
                                 k,         k,         k,         k,         k};
     }},
};

// The test log names the case instead of dumping its bytes.
inline void PrintTo(const CasoBmp& caso, std::ostream* os) {
    *os << caso.nome;
}

class BmpIdaEVolta : public ::testing::TestWithParam<CasoBmp> {};

// Every encoding, palettized and 16-bit alike, must come out as three components per pixel.
TEST_P(BmpIdaEVolta, DecodesTheWrittenPixelsBottomRowFirst) {
    const Bmp bmp = GetParam().fazer();
    const Imagem imagem = descodificarBmp(bmp.bytes());
    ASSERT_TRUE(imagem.valida()) << imagem.erro;
    EXPECT_EQ(imagem.largura, 5);
    EXPECT_EQ(imagem.altura, 3);
    EXPECT_EQ(imagem.componentes, 3);
    EXPECT_EQ(pixeis(imagem), GetParam().esperado(bmp));
}

// The case name becomes the test name, so it may use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formatos, BmpIdaEVolta, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Bmp, PaletteIndexPastThePaletteIsBlack) {
    Bmp b = paletizado(8);
    // Only entries 0 and 1 remain, so index 200 falls past the palette, while its neighbour at
    // index 1 must still read red.
    b.paleta.resize(2);
    b.valores.assign(15, 1);
    b.valores[7] = 200;
    const auto v = pixeis(descodificarBmp(b.bytes()));
    ASSERT_EQ(v.size(), 15u);
    EXPECT_EQ(v[7], (Rgb{0, 0, 0}));
    EXPECT_EQ(v[6], PALETA[1]);
}

TEST(Bmp, RleThatLeavesThePictureEndsWithTheRestBlack) {
    Bmp b = paletizado(8);
    b.compressao = 1;
    // The run of two colours x 0 and 1 of row 0. The delta jumps outside the picture and the
    // stream then ends without an end-of-bitmap code, so the remaining 15 - 2 = 13 pixels stay
    // black.
    b.comprimidos = {2, 1, 0, 2, 200, 200, 9, 2};  // delta far outside the picture, then a run nobody sees
    const Imagem imagem = descodificarBmp(b.bytes());
    ASSERT_TRUE(imagem.valida()) << imagem.erro;
    const auto v = pixeis(imagem);
    EXPECT_EQ(v[0], PALETA[1]);
    EXPECT_EQ(std::count(v.begin(), v.end(), Rgb{0, 0, 0}), 13);
}

// Hostile headers: each edit of a sound 8-bit file must be refused with a reason naming the fault.
struct Estrago {
    const char* nome;
    std::function<void(Bytes&)> estragar;
    const char* motivo;
};

// Writes `v` little-endian at `pos`; for example, 100 becomes 100, 0, 0, 0. `pos + 4` must not
// exceed the buffer size.
void poe32em(Bytes& b, std::size_t pos, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[pos + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Byte offsets follow the BMP layout: 10 is the pixel data offset, 14 the info header size, 18 the
// width, 22 the height, 26 the plane count, 28 the bits per pixel, 30 the compression, and 54 the
// first byte after a 40-byte info header.
const Estrago ESTRAGOS[] = {
    {"vazio", [](Bytes& b) { b.clear(); }, "too short"},
    {"so_cabecalho", [](Bytes& b) { b.resize(20); }, "inside its info header"},
    {"assinatura", [](Bytes& b) { b[1] = 'X'; }, "not a BMP"},
    {"tamanho_cabecalho", [](Bytes& b) { poe32em(b, 14, 100); }, "unknown info header size"},
    {"planos", [](Bytes& b) { b[26] = 2; }, "plane count"},
    {"largura_zero", [](Bytes& b) { poe32em(b, 18, 0); }, "image size"},
    {"largura_negativa", [](Bytes& b) { poe32em(b, 18, 0xFFFFFFF0u); }, "image size"},
    {"altura_zero", [](Bytes& b) { poe32em(b, 22, 0); }, "image size"},
    {"enorme",
     [](Bytes& b) {
         poe32em(b, 18, 40000);
         poe32em(b, 22, 40000);
     },
     "larger than"},
    {"altura_minima", [](Bytes& b) { poe32em(b, 22, 0x80000000u); }, "larger than"},
    {"bits_3", [](Bytes& b) { b[28] = 3; }, "bits per pixel"},
    {"jpeg_embutido", [](Bytes& b) { poe32em(b, 30, 4); }, "not supported"},
    {"rle8_em_24_bits",
     [](Bytes& b) {
         b[28] = 24;
         poe32em(b, 30, 1);
     },
     "RLE compression with"},
    {"rle_de_cima",
     [](Bytes& b) {
         poe32em(b, 30, 1);
         // A negative height, here -3, marks a top-down file, which RLE compression may not use.
         poe32em(b, 22, static_cast<std::uint32_t>(-3));
     },
     "top-down"},
    {"pixeis_cortados", [](Bytes& b) { b.resize(b.size() - 6); }, "cut short"},
    {"deslocamento_fora", [](Bytes& b) { poe32em(b, 10, 100000); }, "pixel data offset"},
    {"deslocamento_no_cabecalho", [](Bytes& b) { poe32em(b, 10, 20); }, "pixel data offset"},
    {"mascara_partida",
     [](Bytes& b) {
         b[28] = 16;
         poe32em(b, 30, 3);
         // Under compression 3 the masks follow the 40-byte header; 0x0F0F is a mask whose set
         // bits are not contiguous.
         poe32em(b, 54, 0x0F0F);
     },
     "mask"},
};

// The test log names the case instead of dumping its bytes.
inline void PrintTo(const Estrago& caso, std::ostream* os) {
    *os << caso.nome;
}

class BmpHostil : public ::testing::TestWithParam<Estrago> {};

// Every edit starts from the same sound 8-bit file. A refusal must leave no pixels and must give
// the expected reason.
TEST_P(BmpHostil, IsRefusedWithItsReason) {
    Bytes b = paletizado(8).bytes();
    GetParam().estragar(b);
    const Imagem imagem = descodificarBmp(b);
    EXPECT_FALSE(imagem.valida());
    EXPECT_TRUE(imagem.pixels.empty());
    EXPECT_NE(imagem.erro.find(GetParam().motivo), std::string::npos) << imagem.erro;
}

INSTANTIATE_TEST_SUITE_P(Cabecalhos, BmpHostil, ::testing::ValuesIn(ESTRAGOS),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Bmp, MissingFileIsRefusedWithTheReason) {
    const Imagem imagem = lerBmp("/nonexistent/sky.bmp");
    EXPECT_FALSE(imagem.valida());
    EXPECT_NE(imagem.erro.find("cannot open"), std::string::npos) << imagem.erro;
}

// ---- The public BMP suite: g must decode to the right picture, q and b must never crash ----

const std::filesystem::path SUITE = std::filesystem::path(KORVA_TESTDATA_DIR) / "bmpsuite";

Imagem daSuite(const std::string& relativo) {
    return lerBmp((SUITE / relativo).string());
}

// `maxima` is the largest absolute difference of any one channel, and `media` is the mean
// difference per channel.
struct Diferenca {
    int maxima = 0;
    double media = 0;
};

// Compares `a` with `ref` sampled at the same relative position (a resampling when the sizes differ).
Diferenca comparar(const Imagem& a, const Imagem& ref) {
    Diferenca d;
    double soma = 0;
    for (int y = 0; y < a.altura; ++y)
        for (int x = 0; x < a.largura; ++x) {
            // Samples `ref` at the centre of the matching cell. For example, with `a` 5 wide and
            // `ref` 10 wide, x = 0 maps to 1 and x = 4 maps to 9; with equal sizes, rx = x.
            const int rx = static_cast<int>((x + 0.5) * ref.largura / a.largura);
            const int ry = static_cast<int>((y + 0.5) * ref.altura / a.altura);
            for (int c = 0; c < 3; ++c) {
                const int diff =
                    std::abs(a.pixels[(static_cast<std::size_t>(y) * a.largura + x) * 3 + c] -
                             ref.pixels[(static_cast<std::size_t>(ry) * ref.largura + rx) * 3 + c]);
                d.maxima = std::max(d.maxima, diff);
                soma += diff;
            }
        }
    d.media = soma / (3.0 * a.largura * a.altura);
    return d;
}

// The top-left corner of `ref` (rows are stored bottom first, so the top rows are the last ones).
Imagem cantoSuperiorEsquerdo(const Imagem& ref, int largura, int altura) {
    Imagem c{largura, altura, 3, 3, {}, {}};
    // The top of the picture lies in the last `altura` rows. Each row contributes its first
    // `largura` pixels, and the result keeps the bottom-first row order. `largura` and `altura`
    // must not exceed those of `ref`.
    for (int y = ref.altura - altura; y < ref.altura; ++y) {
        const auto* linha = &ref.pixels[static_cast<std::size_t>(y) * ref.largura * 3];
        c.pixels.insert(c.pixels.end(), linha, linha + largura * 3);
    }
    return c;
}

TEST(BmpSuite, GoodFilesDecodeToThePictureOfTheirFamily) {
    // Only the `g` folder is checked; without it the test is skipped rather than failed.
    if (!std::filesystem::is_directory(SUITE / "g")) GTEST_SKIP() << "no BMP suite at " << SUITE;
    const Imagem rgb24 = daSuite("g/rgb24.bmp"), pal8 = daSuite("g/pal8.bmp"), pal4 = daSuite("g/pal4.bmp"),
                 pal1 = daSuite("g/pal1.bmp");
    ASSERT_TRUE(rgb24.valida() && pal8.valida() && pal4.valida() && pal1.valida());
    // pal8 is rgb24 through a 252-colour palette: close, not equal.
    const Diferenca quantizada = comparar(pal8, rgb24);
    EXPECT_LE(quantizada.maxima, 64);
    EXPECT_LE(quantizada.media, 16);

    // IGUAL means identical. ATE_4 means within 4 levels, which covers 16-bit rounding. QUANTIZADA
    // means palette-close. CINZENTA means a grey copy of the reference's luma. CANTO means the
    // cropped top-left corner. MESMA_FORMA means the same pattern in other colours.
    enum Relacao { IGUAL, ATE_4, QUANTIZADA, CINZENTA, CANTO, MESMA_FORMA };
    const std::map<std::string, std::pair<const Imagem*, Relacao>> familia{
        {"rgb24pal.bmp", {&rgb24, IGUAL}},
        {"rgb32.bmp", {&rgb24, IGUAL}},
        {"rgb32bf.bmp", {&rgb24, IGUAL}},
        {"rgb32bfdef.bmp", {&rgb24, IGUAL}},
        {"rgb16.bmp", {&rgb24, ATE_4}},
        {"rgb16bfdef.bmp", {&rgb24, ATE_4}},
        {"rgb16-565.bmp", {&rgb24, ATE_4}},
        {"rgb16-565pal.bmp", {&rgb24, ATE_4}},
        {"pal8-0.bmp", {&pal8, IGUAL}},
        {"pal8os2.bmp", {&pal8, IGUAL}},
        {"pal8rle.bmp", {&pal8, IGUAL}},
        {"pal8topdown.bmp", {&pal8, IGUAL}},
        {"pal8v4.bmp", {&pal8, IGUAL}},
        {"pal8v5.bmp", {&pal8, IGUAL}},
        {"pal8nonsquare.bmp", {&rgb24, QUANTIZADA}},
        {"pal8gs.bmp", {&rgb24, CINZENTA}},
        {"pal4gs.bmp", {&rgb24, CINZENTA}},
        {"pal8w124.bmp", {&pal8, CANTO}},
        {"pal8w125.bmp", {&pal8, CANTO}},
        {"pal8w126.bmp", {&pal8, CANTO}},
        {"pal4rle.bmp", {&pal4, IGUAL}},
        {"pal1wb.bmp", {&pal1, IGUAL}},
        {"pal1bg.bmp", {&pal1, MESMA_FORMA}},
    };
    int descodificados = 0, certos = 0, total = 0;
    // `total` counts every entry in the folder, decodable or not.
    for (const auto& e : std::filesystem::directory_iterator(SUITE / "g")) {
        const std::string nome = e.path().filename().string();
        ++total;
        const Imagem imagem = lerBmp(e.path().string());
        EXPECT_TRUE(imagem.valida()) << nome << ": " << imagem.erro;
        if (!imagem.valida()) continue;
        ++descodificados;
        const auto it = familia.find(nome);
        if (it == familia.end()) {  // the references themselves, checked above
            ++certos;
            continue;
        }
        const Imagem& ref = *it->second.first;
        bool certo = false;
        switch (it->second.second) {
            case IGUAL:
                certo = imagem.largura == ref.largura && imagem.altura == ref.altura &&
                        imagem.pixels == ref.pixels;
                break;
            case ATE_4:
                // Only the width must match; `comparar` resamples over the height.
                certo = imagem.largura == ref.largura && comparar(imagem, ref).maxima <= 4;
                break;
            case QUANTIZADA: {
                const Diferenca d = comparar(imagem, ref);
                certo = d.maxima <= 64 && d.media <= 16;
                break;
            }
            case CINZENTA: {
                certo = true;
                double soma = 0;
                // Each pixel must have three equal channels. Its grey value is compared with the
                // reference's luma, using weights 299/587/114 and integer division, at the same
                // byte index, so both buffers must be the same size.
                for (std::size_t i = 0; i < imagem.pixels.size(); i += 3) {
                    certo = certo && imagem.pixels[i] == imagem.pixels[i + 1] &&
                            imagem.pixels[i] == imagem.pixels[i + 2];
                    const auto& r = ref.pixels;
                    soma +=
                        std::abs(imagem.pixels[i] - (r[i] * 299 + r[i + 1] * 587 + r[i + 2] * 114) / 1000);
                }
                certo = certo && soma / (imagem.pixels.size() / 3) <= 16;
                break;
            }
            case CANTO:
                certo = imagem.pixels == cantoSuperiorEsquerdo(ref, imagem.largura, imagem.altura).pixels;
                break;
            case MESMA_FORMA: {  // the same two-colour drawing in two other colours
                certo = imagem.pixels.size() == ref.pixels.size();
                // Colours are packed as R*65536 + G*256 + B. Exactly two distinct (reference,
                // decoded) pairs means one two-colour drawing was recoloured consistently.
                std::map<std::array<int, 2>, int> pares;
                for (std::size_t i = 0; certo && i < imagem.pixels.size(); i += 3)
                    pares[{ref.pixels[i] * 65536 + ref.pixels[i + 1] * 256 + ref.pixels[i + 2],
                           imagem.pixels[i] * 65536 + imagem.pixels[i + 1] * 256 + imagem.pixels[i + 2]}]++;
                certo = certo && pares.size() == 2;
                break;
            }
        }
        EXPECT_TRUE(certo) << nome << " does not show the picture of its family";
        // Adds 1 for a right picture and 0 otherwise.
        certos += certo;
    }
    std::cout << "bmpsuite g: " << descodificados << " of " << total << " decoded, " << certos
              << " showing the right picture\n";
}

// Counts are added to the caller's totals, not reset. A decoded image must fill exactly width *
// height * 3 bytes, and a refused one must give a non-empty reason.
void naoRebenta(const char* pasta, int& descodificados, int& recusados) {
    for (const auto& e : std::filesystem::directory_iterator(SUITE / pasta)) {
        const Imagem imagem = lerBmp(e.path().string());
        if (imagem.valida()) {
            ++descodificados;
            EXPECT_EQ(imagem.pixels.size(), static_cast<std::size_t>(imagem.largura) * imagem.altura * 3)
                << e.path();
        } else {
            ++recusados;
            EXPECT_FALSE(imagem.erro.empty()) << e.path();
        }
    }
}

TEST(BmpSuite, QuestionableAndBadFilesAreRefusedOrDecodedWithinTheirBuffers) {
    if (!std::filesystem::is_directory(SUITE / "b")) GTEST_SKIP() << "no BMP suite at " << SUITE;
    int qSim = 0, qNao = 0, bSim = 0, bNao = 0;
    naoRebenta("q", qSim, qNao);
    naoRebenta("b", bSim, bNao);
    std::cout << "bmpsuite q: " << qSim << " decoded, " << qNao << " refused; b: " << bNao << " refused, "
              << bSim << " decoded\n";
    // At least one file in `b` must be refused; `q` files may go either way.
    EXPECT_GT(bNao, 0);
}

}  // namespace

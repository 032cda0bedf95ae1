// tests/desenho/mutacao_test.cpp — a bounded, repeatable mutation run over every reader: thousands of
// damaged variants of sound files must be refused or decoded within the readers' promises (the sanitizer
// build also proves that no read leaves its buffer). The libFuzzer targets explore far longer.
#include <gtest/gtest.h>

#include <random>

#include "desenho/desenho.h"
#include "invariantes_modelo.h"
#include "leitores/leitores.h"
#include "sementes_teste.h"

namespace {

using teste::Bytes;

// The generator is shared by every seed of a format, so changing this count also changes which
// mutants the later seeds receive.
constexpr int MUTANTES_POR_SEMENTE = 400;

// One to four edits of the kinds that break binary formats: bit flips, boundary values in single bytes
// and in 16 and 32-bit fields, cuts, and repeated or removed slices.
Bytes mutar(Bytes b, std::mt19937& gerador) {
    auto ate = [&](std::size_t n) {
        // Draws uniformly from 0 to n-1; n == 0 is mapped to the range {0}, which avoids an upper
        // bound of n - 1 wrapping around.
        return std::uniform_int_distribution<std::size_t>(0, n == 0 ? 0 : n - 1)(gerador);
    };
    static constexpr std::uint32_t LIMITES[] = {0,      1,       5,          6,          0x7F,
                                                0x80,   0xFF,    0x100,      0x7FFF,     0x8000,
                                                0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    // ate(4) yields 0 to 3, so each mutant gets one to four edits.
    const int edicoes = 1 + static_cast<int>(ate(4));
    // Stops early once a cut empties the buffer, because every edit needs a position inside it.
    for (int e = 0; e < edicoes && !b.empty(); ++e) {
        const std::size_t pos = ate(b.size());
        // ate(6) yields 0 to 5, and 5 falls through to the default case, which removes a slice.
        switch (ate(6)) {
            case 0:
                b[pos] ^= static_cast<std::uint8_t>(1u << ate(8));
                break;
            case 1:
                b[pos] = static_cast<std::uint8_t>(LIMITES[ate(std::size(LIMITES))]);
                break;
            case 2: {
                const std::uint32_t v = LIMITES[ate(std::size(LIMITES))];
                const std::size_t largura = ate(2) == 0 ? 2 : 4;
                // Writes the value low byte first: for 0x8000 at width 2, the bytes are 0x00 then
                // 0x80. A field near the end is truncated instead of growing the buffer.
                for (std::size_t k = 0; k < largura && pos + k < b.size(); ++k)
                    b[pos + k] = static_cast<std::uint8_t>(v >> (8 * k));
                break;
            }
            case 3:
                // Keeps bytes [0, pos). When pos is 0 the buffer becomes empty and the loop ends.
                b.resize(pos);
                break;
            case 4: {
                // Since pos < size, n is at least 1. It is at most 64 and never reaches past the
                // last byte.
                const std::size_t n = std::min<std::size_t>(ate(64) + 1, b.size() - pos);
                // The slice is copied first because inserting into b can invalidate iterators into
                // b itself.
                const Bytes fatia(b.begin() + static_cast<std::ptrdiff_t>(pos),
                                  b.begin() + static_cast<std::ptrdiff_t>(pos + n));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(ate(b.size())), fatia.begin(), fatia.end());
                break;
            }
            default: {
                const std::size_t n = std::min<std::size_t>(ate(64) + 1, b.size() - pos);
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(pos),
                        b.begin() + static_cast<std::ptrdiff_t>(pos + n));
            }
        }
    }
    return b;
}

// A valid image holds width × height × components bytes; a 2 × 3 image with 4 components has 24. A
// refused image has no pixels and a non-empty error.
void verificarImagem(const Imagem& imagem) {
    if (imagem.valida()) {
        ASSERT_TRUE(imagem.componentes == 3 || imagem.componentes == 4);
        ASSERT_EQ(imagem.pixels.size(),
                  static_cast<std::size_t>(imagem.largura) * imagem.altura * imagem.componentes);
    } else {
        ASSERT_TRUE(imagem.pixels.empty());
        ASSERT_FALSE(imagem.erro.empty());
    }
}

template <class Verificar>
void mutarTodas(const std::string& formato, Verificar verificar) {
    std::mt19937 gerador(20240517);  // fixed: a failure reproduces
    int aceites = 0, total = 0;
    for (const auto& [nome, semente] : teste::sementes(formato)) {
        SCOPED_TRACE(formato + " seed " + nome);
        for (int i = 0; i < MUTANTES_POR_SEMENTE; ++i) {
            // The lambda's bool adds 0 or 1, so aceites counts the mutants a reader still accepts.
            aceites += verificar(mutar(semente, gerador));
            ++total;
            // An ASSERT inside verificarImagem returns only from that helper. This check stops the
            // whole run at the first fatal failure, while the trace still names the seed.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    std::cout << formato << ": " << total << " mutants, " << aceites << " still accepted\n";
}

TEST(Mutacao, Bmp) {
    mutarTodas("bmp", [](const Bytes& b) {
        const Imagem imagem = descodificarBmp(b);
        verificarImagem(imagem);
        return imagem.valida();
    });
}

TEST(Mutacao, Tga) {
    mutarTodas("tga", [](const Bytes& b) {
        const Imagem imagem = descodificarTga(b);
        verificarImagem(imagem);
        return imagem.valida();
    });
}

TEST(Mutacao, Jpeg) {
    mutarTodas("jpeg", [](const Bytes& b) {
        const Imagem imagem = descodificarJpeg(b);
        verificarImagem(imagem);
        if (imagem.valida()) {
            // A JPEG that decodes must come out with 3 components, even though verificarImagem
            // also allows 4.
            EXPECT_EQ(imagem.componentes, 3);
        }
        return imagem.valida();
    });
}

TEST(Mutacao, Modelo3ds) {
    mutarTodas("3ds", [](const Bytes& b) {
        Model_3DS modelo;
        const bool lido = modelo.lerDados(b);
        verificarInvariantes(modelo);
        // The problem text must stay on one line.
        EXPECT_EQ(modelo.problema.find('\n'), std::string::npos);
        // A model counts as accepted only when reading succeeded and no problem was recorded.
        return lido && modelo.problema.empty();
    });
}

}  // namespace

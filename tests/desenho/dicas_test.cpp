// tests/desenho/dicas_test.cpp — the hint line wraps between its items, so a key never parts from its action.
#include "dicas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comum/contexto_gl.h"
#include "fonte.h"
#include "texto.h"

namespace {

TEST(Dicas, AHintWrapsBetweenItemsAndKeepsEachKeyWithItsAction) {
    if (!contextoGlOculto("dicas")) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(carregarFonte());  // the game's own letters, as on screen
    const std::string dica =
        "g: carregar o camião · clique: mais um cruzamento · u: desfazer · x: apagar · h: ajuda";
    const double escala = 0.1;
    const double inteira = larguraTexto(dica) * escala;
    // Widths from the whole line down to one item a line: every line is whole items, and none is too wide.
    for (const double fraccao : {1.01, 0.9, 0.75, 0.6, 0.45, 0.35}) {
        const double largura = inteira * fraccao;
        const std::vector<std::string> linhas = quebrarDica(dica, largura, escala);
        std::string junto;
        for (const std::string& linha : linhas) {
            EXPECT_LE(larguraTexto(linha) * escala, largura) << linha;
            EXPECT_NE(linha.back(), ':') << linha;
            EXPECT_NE(linha.find(':'), std::string::npos) << "an action without its key: " << linha;
            junto += (junto.empty() ? "" : " · ") + linha;
        }
        EXPECT_EQ(junto, dica) << fraccao;
        EXPECT_EQ(linhas.size() == 1, fraccao > 1) << fraccao;
    }
    // An item wider than the line on its own is still wrapped at its spaces.
    const std::vector<std::string> estreitas =
        quebrarDica(dica, larguraTexto("clique: mais um") * escala, escala);
    for (const std::string& linha : estreitas)
        EXPECT_LE(larguraTexto(linha) * escala, larguraTexto("clique: mais um") * escala * 1.0001) << linha;
}

}  // namespace

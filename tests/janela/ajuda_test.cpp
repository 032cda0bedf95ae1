// tests/janela/ajuda_test.cpp — the console help names the keys this game has, the playing ones first.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "janela/janela.h"

namespace {

TEST(AjudaTest, HelpNamesThePlayingKeysFirstThenTheTuningKeysOneLineEach) {
    // Everything imprimirAjuda writes to stdout is captured into texto, so the checks below read
    // the same lines a player would see.
    testing::internal::CaptureStdout();
    imprimirAjuda();
    const std::string texto = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(texto.empty());
    EXPECT_EQ(texto.back(), '\n');  // every line is ended

    std::vector<std::string> linhas;
    std::istringstream fluxo(texto);
    // getline drops each newline, so the check on texto.back() above is what proves the last line
    // was ended too.
    for (std::string linha; std::getline(fluxo, linha);) linhas.push_back(linha);
    auto linhaDe = [&](const std::string& inicio) {
        for (size_t i = 0; i < linhas.size(); ++i) {
            // rfind from position 0 is a prefix test: a key's line is the first line starting with
            // that exact text.
            if (linhas[i].rfind(inicio, 0) == 0) return static_cast<long>(i);
        }
        // A missing key is already a failure here; the -1 returned then only feeds the order
        // checks below.
        ADD_FAILURE() << "no line for " << inicio;
        return -1L;
    };
    const long d = linhaDe("d,D - "), g = linhaDe("g,G - "), b = linhaDe("b,B - "), esc = linhaDe("ESC - ");
    const long h = linhaDe("h,H - "), camaras = linhaDe("1,2,3,4 - "), i = linhaDe("i,I - ");
    const long setas = linhaDe("Setas esquerda/direita - ");
    const long afinar[] = {linhaDe("k,K - "), linhaDe("l,L - "), linhaDe("s,S - "),
                           linhaDe("w,W - "), linhaDe("p,P - "), linhaDe("c,C - ")};
    // Each playing key, ESC and the arrows included, must come before the camera line and before
    // every tuning key.
    for (long jogar : {d, g, b, esc, h, setas}) {
        EXPECT_LT(jogar, camaras);
        for (long a : afinar) EXPECT_LT(jogar, a);
    }
    // Cameras and i, though not playing keys, still come before k, the first tuning key.
    EXPECT_LT(camaras, afinar[0]);
    EXPECT_LT(i, afinar[0]);
    // Nothing of another program: no function or page keys, no maze.
    for (const char* estranho : {"F1", "F2", "F6", "PAGE", "labirinto", "grafo"})
        EXPECT_EQ(texto.find(estranho), std::string::npos) << estranho;
}

}  // namespace

// tests/mundo/definicoes_test.cpp — the player's settings: their file read back, a bad file refused whole,
// the volumes' gains and limits, the window sizes offered.
#include <gtest/gtest.h>

#include <string>

#include "mundo/mundo.h"

namespace {

// The round trip goes through textoDefinicoes and back through lerDefinicoes. erro starts as "x",
// so the checks also show that a successful read empties it rather than leaving earlier text in
// place.
TEST(Definicoes, WhatIsWrittenReadsBackTheSame) {
    Definicoes d;
    d.volumeMusica = 30;
    d.volumeEfeitos = 0;
    d.mudo = true;
    d.ecraCheio = true;
    d.largura = 1200;
    d.altura = 700;
    Definicoes lidas;
    lidas.volumeMusica = 99;  // overwritten by the reading
    std::string erro = "x";
    ASSERT_TRUE(lerDefinicoes(textoDefinicoes(d), lidas, erro)) << erro;
    EXPECT_EQ(lidas, d);
    EXPECT_EQ(erro, "");
    // The defaults too, and an empty file gives the defaults.
    ASSERT_TRUE(lerDefinicoes(textoDefinicoes(Definicoes{}), lidas, erro));
    EXPECT_EQ(lidas, Definicoes{});
    // Setting largura to 640 before reading an empty text shows that the read resets every field
    // to the defaults instead of keeping what the structure held.
    lidas.largura = 640;
    ASSERT_TRUE(lerDefinicoes("", lidas, erro));
    EXPECT_EQ(lidas, Definicoes{});
}

// The text mixes a comment line, a CRLF ending, an empty line, spaces around both name and value,
// and a last line with no newline. Settings the file never names keep their Definicoes{} values.
TEST(Definicoes, AFileMayLeaveSettingsOutAndCarryCommentsBlanksAndSpaces) {
    Definicoes d;
    std::string erro;
    ASSERT_TRUE(lerDefinicoes("# mine\r\n\n  musica = 40 \r\nlargura=1024\naltura=768", d, erro)) << erro;
    EXPECT_EQ(d.volumeMusica, 40);
    EXPECT_EQ(d.largura, 1024);
    EXPECT_EQ(d.altura, 768);
    EXPECT_EQ(d.volumeEfeitos, Definicoes{}.volumeEfeitos);
    EXPECT_FALSE(d.mudo);
}

// Each message gives the line counted from 1 and the setting's limits. A value too large for an
// int, such as altura=99999999999, is reported as not an integer rather than out of range, as are
// "-5", "sim" and an empty value.
TEST(Definicoes, ABadFileIsRefusedWholeWithOneLineSayingWhereAndWhy) {
    struct Caso {
        std::string texto;
        std::string erro;  // the whole line the console shows
    };
    const Caso casos[] = {
        {"musica=40\nvolume=3\n", "linha 2: \"volume\" não é uma definição conhecida"},
        {"musica=101\n", "linha 1: musica=101 fora dos limites (de 0 a 100)"},
        {"efeitos=-5\n", "linha 1: efeitos=\"-5\" não é um número inteiro (de 0 a 100)"},
        {"mudo=2\n", "linha 1: mudo=2 fora dos limites (de 0 a 1)"},
        {"ecra_cheio=sim\n", "linha 1: ecra_cheio=\"sim\" não é um número inteiro (de 0 a 1)"},
        {"largura=320\n", "linha 1: largura=320 fora dos limites (de 640 a 8192)"},
        {"altura=99999999999\n", "linha 1: altura=\"99999999999\" não é um número inteiro (de 480 a 8192)"},
        {"altura=\n", "linha 1: altura=\"\" não é um número inteiro (de 480 a 8192)"},
        {"musica=40\nmusica=50\n", "linha 2: musica aparece duas vezes"},
        {"\n\nmusica 40\n", "linha 3: \"musica 40\" não é nome=valor"},
        {std::string("mu\0sica=1\n", 10), "linha 1: um texto ilegível não é uma definição conhecida"},
        {std::string(5000, '#'), "mais de 4096 bytes"},
    };
    // Every case starts from a structure with a non-default volume, so the last check proves a
    // refused file leaves exactly the defaults.
    for (const Caso& k : casos) {
        Definicoes d;
        d.volumeMusica = 5;  // whatever was read before the fault goes too
        std::string erro;
        EXPECT_FALSE(lerDefinicoes(k.texto, d, erro)) << k.erro;
        EXPECT_EQ(erro, k.erro);
        EXPECT_EQ(d, Definicoes{}) << k.erro;
    }
}

// The two gains shown are 40 to 0.4 and 100 to 1.0. Mudo only zeroes the gains, and volumeMusica
// stays 40 so unmuting restores the same level.
TEST(Definicoes, VolumesGiveTheGainsAndStayWithinTheirLimits) {
    Definicoes d;
    d.volumeMusica = 40;
    d.volumeEfeitos = 100;
    EXPECT_FLOAT_EQ(ganhoMusica(d), 0.4f);
    EXPECT_FLOAT_EQ(ganhoEfeitos(d), 1.0f);
    d.mudo = true;  // silent, the volumes kept
    EXPECT_EQ(ganhoMusica(d), 0.0f);
    EXPECT_EQ(ganhoEfeitos(d), 0.0f);
    EXPECT_EQ(d.volumeMusica, 40);
    struct Caso {
        int volume, passo, esperado;
    };
    // The step is added and the result held within 0 to 100. So 95+10 stops at 100, and 5-10 stops
    // at 0.
    for (const Caso k :
         {Caso{40, 10, 50}, Caso{95, 10, 100}, Caso{100, 10, 100}, Caso{5, -10, 0}, Caso{0, -10, 0}})
        EXPECT_EQ(mudarVolume(k.volume, k.passo), k.esperado) << k.volume << " " << k.passo;
}

// From an offered size the step moves to its neighbour and stays put at either end. 900x650 is not
// offered, so +1 goes to the next larger size, 1024x768, and -1 to the next smaller, 800x600.
// 4000x3000 lies beyond the largest, so both directions land on 1920x1080.
TEST(Definicoes, TheWindowSizeStepsThroughTheOfferedSizesAndStopsAtTheEnds) {
    using T = std::pair<int, int>;
    struct Caso {
        T de;
        int sentido;
        T para;
    };
    const Caso casos[] = {
        {{800, 600}, 1, {1024, 768}},    {{800, 600}, -1, {640, 480}},     {{640, 480}, -1, {640, 480}},
        {{1920, 1080}, 1, {1920, 1080}}, {{900, 650}, 1, {1024, 768}},     {{900, 650}, -1, {800, 600}},
        {{4000, 3000}, 1, {1920, 1080}}, {{4000, 3000}, -1, {1920, 1080}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(tamanhoSeguinte(k.de.first, k.de.second, k.sentido), k.para)
            << k.de.first << "x" << k.de.second << " " << k.sentido;
    // Every offered size is one the settings file takes.
    for (const auto& [l, a] : tamanhosJanela()) {
        Definicoes d;
        d.largura = l;
        d.altura = a;
        Definicoes lidas;
        std::string erro;
        // Each offered width and height must lie within the file's limits (640 to 8192, 480 to
        // 8192), or a size picked in the game could not be read back.
        EXPECT_TRUE(lerDefinicoes(textoDefinicoes(d), lidas, erro)) << erro;
    }
}

}  // namespace

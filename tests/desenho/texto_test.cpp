// tests/desenho/texto_test.cpp — text for the stroke font: accents dropped, dashes and ellipses in ASCII.
#include "texto.h"

#include <gtest/gtest.h>

namespace {

TEST(TextoTracavel, AccentedTextKeepsItsLettersAndBrokenBytesShowAsQuestionMarks) {
    const struct {
        const char* entrada;
        const char* saida;
    } casos[] = {
        {"PONTUAÇÃO: 42", "PONTUACAO: 42"},
        {"Paragem: padaria — descarregue as peças vermelhas",
         "Paragem: padaria - descarregue as pecas vermelhas"},
        {"… mais 3", "... mais 3"},
        {"Câmara à volta", "Camara a volta"},
        {"ascii only", "ascii only"},
        {"", ""},
        {"\xC3", "?"},          // a lead byte cut short
        {"a\x80z", "a?z"},      // a stray continuation byte
        {"\xE2\x82\xAC", "?"},  // a character the font has no stand-in for (the euro sign)
    };
    for (const auto& k : casos) EXPECT_EQ(textoTracavel(k.entrada), k.saida) << k.entrada;
}

}  // namespace

// tests/janela/campo_texto_test.cpp — typing into the player screen's fields: the window's Latin-1 keys
// become UTF-8, backspace takes a whole character, limits and digits-only hold.
#include "campo_texto.h"

#include <gtest/gtest.h>

#include <initializer_list>

TEST(CampoTexto, Latin1KeysBecomeUtf8AndBackspaceTakesAWholeCharacter) {
    CampoTexto c;
    for (unsigned char t : std::initializer_list<int>{'J', 'o', 0xE3, 'o', ' ', 0xC7})
        EXPECT_TRUE(teclaCampo(c, t));
    EXPECT_EQ(c.texto, "João Ç");
    EXPECT_EQ(caracteresUtf8(c.texto), 6u);
    EXPECT_TRUE(teclaCampo(c, TECLA_APAGAR));
    EXPECT_EQ(c.texto, "João ");
    EXPECT_TRUE(teclaCampo(c, TECLA_APAGAR));
    EXPECT_TRUE(teclaCampo(c, TECLA_SUPRIMIR));
    EXPECT_TRUE(teclaCampo(c, TECLA_APAGAR));
    EXPECT_EQ(c.texto, "Jo");
    c.texto = "Zé🚚";  // text read from the file may hold any character; backspace still takes one
    EXPECT_TRUE(teclaCampo(c, TECLA_APAGAR));
    EXPECT_EQ(c.texto, "Zé");
    // Controls (Enter, ESC, Tab) and the C1 range type nothing; nor does backspace on an empty field.
    for (unsigned char t : std::initializer_list<int>{13, 27, 9, 0x85, 0x9F})
        EXPECT_FALSE(teclaCampo(c, t)) << int(t);
    CampoTexto vazio;
    EXPECT_FALSE(teclaCampo(vazio, TECLA_APAGAR));
}

TEST(CampoTexto, LimitDigitsAndHiddenText) {
    CampoTexto nome{"", 3, false, false};
    for (unsigned char t : std::initializer_list<int>{0xE9, 0xE9, 0xE9}) EXPECT_TRUE(teclaCampo(nome, t));
    EXPECT_FALSE(teclaCampo(nome, 'x'));  // three characters, six bytes: full
    EXPECT_EQ(nome.texto, "ééé");
    CampoTexto numero{"", 9, true, false};
    for (unsigned char t : std::initializer_list<int>{'1', 'a', '2', ' ', 0xE9, '3'}) teclaCampo(numero, t);
    EXPECT_EQ(numero.texto, "123");
    CampoTexto senha{"", 32, false, true};
    for (unsigned char t : std::initializer_list<int>{'s', 0xE9, 'g'}) teclaCampo(senha, t);
    EXPECT_EQ(textoVisivel(senha), "***");
    EXPECT_EQ(textoVisivel(nome), "ééé");
}

// tests/desenho/nomes_test.cpp — the file-name rules of the loaders: quoted names, folders, lower-casing.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "leitores/leitores.h"

namespace {

struct CasoNome {
    const char* nome;
    const char* entreAspas;
    const char* pasta;
    const char* minusculo;
};

const CasoNome CASOS[] = {
    {"models/BLITZ_L.3DS", "models/BLITZ_L.3DS", "models/", "models/blitz_l.3ds"},
    {"BLITZ_L.3DS", "BLITZ_L.3DS", "", "blitz_l.3ds"},
    {"Dados\\Modelos\\TRUCK.JPG", "Dados\\Modelos\\TRUCK.JPG", "Dados\\Modelos\\",
     "Dados\\Modelos\\truck.jpg"},
    {"a\\b/C.JPG", "a\\b/C.JPG", "a\\b/", "a\\b/c.jpg"},  // "/" wins as the separator when present
    {"\"Sand.JPG\" extra", "Sand.JPG", "", "sand.jpg"},
    {"x\"\"Inner/Name.BMP\"tail", "Inner/Name.BMP", "Inner/", "Inner/name.bmp"},
    {"open\"Quote.tga", "Quote.tga", "", "quote.tga"},
    {"\"\"\"", "", "", ""},
};

// The test log shows the name under test, not the record's bytes.
void PrintTo(const CasoNome& c, std::ostream* os) {
    *os << '"' << c.nome << '"';
}

// A readable case name: the name's letters and digits, the rest as '_', numbered so none repeat.
std::string nomeDoCaso(const ::testing::TestParamInfo<CasoNome>& info) {
    std::string nome = "n" + std::to_string(info.index) + "_";
    for (const char* c = info.param.nome; *c; ++c)
        nome += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return nome;
}

class NomeFicheiro : public ::testing::TestWithParam<CasoNome> {};

TEST_P(NomeFicheiro, QuotesFolderAndLowerCasedName) {
    const CasoNome& c = GetParam();
    const std::string nome = textoEntreAspas(c.nome);
    EXPECT_EQ(nome, c.entreAspas);
    EXPECT_EQ(pastaDe(nome), c.pasta);
    EXPECT_EQ(comNomeEmMinusculas(nome), c.minusculo);
}

INSTANTIATE_TEST_SUITE_P(Casos, NomeFicheiro, ::testing::ValuesIn(CASOS), nomeDoCaso);

}  // namespace

// tests/mundo/numero_mapa_test.cpp — the number a map's ranking goes by: fixed for the shipped maps, made
// from the bytes for any other, the same for every copy of one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "mundo/mundo.h"
#include "pasta_temporaria.h"

TEST(NumeroMapa, ShippedMapsHaveFixedDistinctNumbersWhateverTheirBytes) {
    const struct {
        const char* nome;
        int32_t numero;
    } oficiais[] = {
        {"aldeia", 1}, {"cidade_grande", 2}, {"colinas", 3}, {"porto_noite", 4}, {"serra_nublada", 5}};
    std::set<int32_t> vistos;
    for (const auto& m : oficiais) {
        EXPECT_EQ(numeroMapaOficial(m.nome), m.numero) << m.nome;
        // Taken from the run or data folder's "mapas": the file is not even read.
        EXPECT_EQ(numeroMapa(std::string("mapas/") + m.nome + ".txt"), m.numero) << m.nome;
        vistos.insert(m.numero);
        EXPECT_LT(m.numero, PRIMEIRO_NUMERO_CONTEUDO);
    }
    EXPECT_EQ(vistos.size(), std::size(oficiais));
    EXPECT_EQ(numeroMapaOficial("Aldeia"), 0);
    EXPECT_EQ(numeroMapaOficial("meu_mapa"), 0);
    // Every shipped map of the sources is in the table (a new map needs its number there).
    for (const auto& f : std::filesystem::directory_iterator(std::string(KORVA_SOURCE_DIR) + "/data/mapas")) {
        if (f.path().extension() == ".txt") {
            EXPECT_NE(numeroMapaOficial(f.path().stem().string()), 0) << f.path();
        }
    }
}

TEST(NumeroMapa, APlayersMapIsNumberedByItsBytesTheSameOnEveryMachine) {
    // FNV-1a of the bytes, folded into the content range: these values never change between runs, builds
    // or machines.
    EXPECT_EQ(numeroMapaDoConteudo(""), 1539079557);
    EXPECT_EQ(numeroMapaDoConteudo("korva"), 344235414);

    PastaTemporaria pasta("korva-numero-mapa");
    const std::string texto = "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n";
    const auto um = pasta.escrever("jogador/mapas/meu.txt", texto);
    const auto copia = pasta.escrever("outra/pasta/copia_de_meu.txt", texto);
    const auto editado = pasta.escrever("jogador/mapas/meu_editado.txt", texto + "\n");
    const auto n = numeroMapa(um.string());
    ASSERT_TRUE(n);
    EXPECT_GE(*n, PRIMEIRO_NUMERO_CONTEUDO);
    EXPECT_EQ(numeroMapa(copia.string()), n);    // two copies of one file: one ranking
    EXPECT_NE(numeroMapa(editado.string()), n);  // an edited map: a new ranking
    // A player's map named like a shipped one is still the player's: numbered by its bytes.
    const auto homonimo = pasta.escrever("jogador/mapas/aldeia.txt", texto);
    EXPECT_EQ(numeroMapa(homonimo.string()), n);
    EXPECT_FALSE(numeroMapa((pasta / "nao_existe.txt").string()));
}

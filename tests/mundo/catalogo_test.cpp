// tests/mundo/catalogo_test.cpp — the folder "mapas" listed into the preview and map tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "pasta_temporaria.h"

namespace {

namespace fs = std::filesystem;

// A scratch working directory with an optional "mapas" folder holding the given entries.
class Catalogo : public ::testing::Test {
  protected:
    void SetUp() override {
        imagensMapas.assign(MAX_MAPAS, "");
        ficheirosMapas.assign(MAX_MAPAS, "");
        numMapas = 0;
    }
    void TearDown() override { definirPastasJogo(PastasJogo{}); }
    void ficheiros(const std::vector<std::string>& nomes) {
        fs::create_directory("mapas");
        for (const auto& nome : nomes) std::ofstream("mapas/" + nome) << "x";
    }
    std::string listar() {
        testing::internal::CaptureStdout();
        listarMapas();
        return testing::internal::GetCapturedStdout();
    }
    static std::vector<std::string> usadas(const std::vector<std::string>& tabela) {
        std::vector<std::string> saida;
        for (const auto& t : tabela)
            if (!t.empty()) saida.push_back(t);
        return saida;
    }

    PastaDeTrabalho pasta_{"korva-catalogo"};
};

using Nomes = std::vector<std::string>;

TEST_F(Catalogo, PairsPreviewsWithMapsInNameOrder) {
    ficheiros({"porto.txt", "lisboa.jpg", "porto.jpg", "lisboa.txt"});
    EXPECT_EQ(listar(),
              "Filename: lisboa.jpg Filetype: 32768\nFilename: lisboa.txt Filetype: 32768\n"
              "Filename: porto.jpg Filetype: 32768\nFilename: porto.txt Filetype: 32768\n");
    EXPECT_EQ(numMapas, 2);
    EXPECT_EQ(usadas(imagensMapas), (Nomes{"lisboa.jpg", "porto.jpg"}));
    EXPECT_EQ(usadas(ficheirosMapas), (Nomes{"mapas/lisboa.txt", "mapas/porto.txt"}));
    EXPECT_EQ(imagensMapas.size(), size_t(MAX_MAPAS));
    EXPECT_EQ(ficheirosMapas.size(), size_t(MAX_MAPAS));
}

// Every map file with the preview of its own base name, whatever else lies in the folder.
TEST_F(Catalogo, StrayFilesShiftNothing) {
    ficheiros({"porto.txt", "aldeia.txt.bak", "orfa.jpg", "aldeia.jpg", "notas.txt", "aldeia.bak",
               "porto.jpg", "aldeia.txt"});
    const std::string saida = listar();
    EXPECT_EQ(std::count(saida.begin(), saida.end(), '\n'), 8);
    ASSERT_EQ(numMapas, 3);
    EXPECT_EQ(Nomes(ficheirosMapas.begin(), ficheirosMapas.begin() + 3),
              (Nomes{"mapas/aldeia.txt", "mapas/notas.txt", "mapas/porto.txt"}));
    EXPECT_EQ(Nomes(imagensMapas.begin(), imagensMapas.begin() + 3), (Nomes{"aldeia.jpg", "", "porto.jpg"}));
    EXPECT_EQ(usadas(ficheirosMapas).size(), 3u);
    EXPECT_EQ(usadas(imagensMapas).size(), 2u);
}

struct CasoNome {
    const char* ficheiro;
    Nomes mapas;
};

TEST_F(Catalogo, NamesAreSplitAtTheFirstTwoDots) {
    const CasoNome casos[] = {
        {"braga.map.txt", {"mapas/braga.map"}},
        {"foto.JPG", {"mapas/foto.JPG"}},
        {"a.jpg.txt", {}},       // a preview, with no map
        {"leiame", {}},          // no dot: nothing to tell its kind by
        {".escondido.txt", {}},  // hidden
        {"fim.", {}},            // nothing after the dot
    };
    for (const auto& c : casos) {
        fs::remove_all("mapas");
        ficheiros({c.ficheiro});
        EXPECT_EQ(listar(), std::string("Filename: ") + c.ficheiro + " Filetype: 32768\n") << c.ficheiro;
        EXPECT_TRUE(usadas(imagensMapas).empty()) << c.ficheiro;
        EXPECT_EQ(usadas(ficheirosMapas), c.mapas) << c.ficheiro;
        EXPECT_EQ(numMapas, static_cast<int32_t>(c.mapas.size())) << c.ficheiro;
    }
}

// Several map files of one base name: the "txt" one, else the first in name order, whatever order the
// folder lists them in.
TEST_F(Catalogo, OneMapPerBaseNameTxtFirstElseTheFirstByName) {
    const struct {
        Nomes ficheiros;
        const char* mapa;
    } casos[] = {
        {{"serra.zz", "serra.bak", "serra.antigo", "serra.jpg"}, "mapas/serra.antigo"},
        {{"serra.old", "serra.mapa"}, "mapas/serra.mapa"},
        {{"serra.zz", "serra.txt", "serra.antigo", "serra.jpg"}, "mapas/serra.txt"},
        {{"serra.txt.bak", "serra.a", "serra.txt"}, "mapas/serra.txt"},
    };
    for (const auto& c : casos) {
        fs::remove_all("mapas");
        ficheiros(c.ficheiros);
        listar();
        EXPECT_EQ(usadas(ficheirosMapas), Nomes{c.mapa}) << c.mapa;
        EXPECT_EQ(numMapas, 1) << c.mapa;
    }
}

TEST_F(Catalogo, EntryTypes) {
    ficheiros({});
    fs::create_directory("mapas/pasta.velha");
    fs::create_symlink("/dev/null", "mapas/nulo.txt");
    EXPECT_EQ(listar(), "Filename: nulo.txt Filetype: 8192\nFilename: pasta.velha Filetype: 16384\n");
    // A folder with a dot is taken as a map file like any other entry.
    EXPECT_EQ(usadas(ficheirosMapas), (Nomes{"mapas/nulo.txt", "mapas/pasta.velha"}));
}

TEST_F(Catalogo, EmptyFolderListsNothing) {
    ficheiros({});
    EXPECT_EQ(listar(), "");
    EXPECT_EQ(numMapas, 0);
    EXPECT_TRUE(usadas(imagensMapas).empty());
}

TEST_F(Catalogo, MissingFolderLeavesTheTables) {
    imagensMapas[0] = "antiga.jpg";
    numMapas = 1;
    EXPECT_EQ(listar(), "Error(2) opening mapas\n");
    EXPECT_EQ(numMapas, 1);
    EXPECT_EQ(imagensMapas[0], "antiga.jpg");
}

// Each table keeps its first ten entries in name order, and only names that fit whole.
TEST_F(Catalogo, LimitsOfTheTables) {
    Nomes nomes;
    for (int i = 0; i < 12; ++i) {
        const std::string base = "m" + std::string(1, char('a' + i));
        nomes.push_back(base + ".jpg");
        nomes.push_back(base + ".txt");
    }
    const std::string longo(251, 'z');  // "mapas/" + 255 characters: too long for an entry
    nomes.push_back(longo + ".jpg");
    nomes.push_back(longo + ".txt");
    ficheiros(nomes);
    const std::string saida = listar();
    EXPECT_EQ(std::count(saida.begin(), saida.end(), '\n'), 26);
    EXPECT_EQ(numMapas, 10);
    EXPECT_EQ(imagensMapas.size(), size_t(MAX_MAPAS));
    EXPECT_EQ(imagensMapas[9], "mj.jpg");
    EXPECT_EQ(ficheirosMapas[9], "mapas/mj.txt");

    // A name too long for its entry is left out; its map and preview go together.
    const std::string cabe(250, 'y');  // "mapas/" + 254 characters: fits
    fs::remove_all("mapas");
    ficheiros({longo + ".jpg", longo + ".txt", cabe + ".jpg", cabe + ".txt", "x.jpg", "x.txt"});
    listar();
    EXPECT_EQ(usadas(imagensMapas), (Nomes{"x.jpg", cabe + ".jpg"}));
    EXPECT_EQ(usadas(ficheirosMapas), (Nomes{"mapas/x.txt", "mapas/" + cabe + ".txt"}));
    EXPECT_EQ(numMapas, 2);
    for (const auto& t : ficheirosMapas) EXPECT_LE(t.size(), MAX_NOME_CATALOGO);
}

// An installed game lists the player's own folder after its own; that folder may well not be there.
TEST_F(Catalogo, ThePlayersMapsFollowTheGamesOwn) {
    ficheiros({"porto.jpg", "porto.txt"});
    const fs::path jogador = pasta_.caminho() / "jogador";
    PastasJogo pastas;
    pastas.mapas = {"mapas", jogador};
    definirPastasJogo(pastas);
    EXPECT_EQ(listar(), "Filename: porto.jpg Filetype: 32768\nFilename: porto.txt Filetype: 32768\n");
    EXPECT_EQ(numMapas, 1);

    fs::create_directory(jogador);
    for (const char* nome : {"aveiro.jpg", "aveiro.txt"}) std::ofstream(jogador / nome) << "x";
    EXPECT_EQ(listar(),
              "Filename: porto.jpg Filetype: 32768\nFilename: porto.txt Filetype: 32768\n"
              "Filename: aveiro.jpg Filetype: 32768\nFilename: aveiro.txt Filetype: 32768\n");
    EXPECT_EQ(numMapas, 2);
    EXPECT_EQ(usadas(imagensMapas), (Nomes{"porto.jpg", "aveiro.jpg"}));
    EXPECT_EQ(usadas(ficheirosMapas), (Nomes{"mapas/porto.txt", (jogador / "aveiro.txt").string()}));
    EXPECT_EQ(caminhoPrevia(0), "mapas/porto.jpg");
    EXPECT_EQ(caminhoPrevia(1), (jogador / "aveiro.jpg").string());
}

}  // namespace

// tests/mundo/pastas_test.cpp — the folders of a run folder and of an installed game: data, maps, writing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "mundo/mundo.h"

namespace {

namespace fs = std::filesystem;

using Caminhos = std::vector<fs::path>;

// A scratch folder holding an installed tree (<t>/usr/bin, <t>/usr/share/korva with its rule file) and a
// home; the working folder and the game's folder set are put back afterwards.
class Pastas : public ::testing::Test {
  protected:
    void SetUp() override {
        antes_ = fs::current_path();
        std::string modelo = (fs::temp_directory_path() / "korva-pastas-XXXXXX").string();
        ASSERT_NE(mkdtemp(modelo.data()), nullptr);
        raiz_ = modelo;
        fs::create_directories(raiz_ / "usr/bin");
        fs::create_directories(raiz_ / "usr/share/korva/mapas");
        std::ofstream(raiz_ / "usr/share/korva/exemplo.pl") << "% rules\n";
        fs::create_directories(raiz_ / "run");
        fs::create_directories(raiz_ / "casa");
    }
    void TearDown() override {
        std::error_code e;
        fs::current_path(antes_, e);
        definirPastasJogo(PastasJogo{});
        fs::remove_all(raiz_, e);
    }

    fs::path instalado() const { return raiz_ / "usr/bin/korva"; }
    LerAmbiente ambiente() const {
        return [this](const char* nome) -> const char* {
            auto it = variaveis_.find(nome);
            return it == variaveis_.end() ? nullptr : it->second.c_str();
        };
    }

    fs::path antes_, raiz_;
    std::map<std::string, std::string> variaveis_;
};

TEST_F(Pastas, ARunFolderKeepsEverythingRelativeToWhereTheGameStarts) {
    variaveis_ = {{"HOME", (raiz_ / "casa").string()}, {"XDG_CACHE_HOME", (raiz_ / "cache").string()}};
    const PastasJogo pastas = resolverPastas(raiz_ / "run/korva", ambiente());
    EXPECT_TRUE(pastas.dados.empty());
    EXPECT_EQ(pastas.mapas, (Caminhos{"mapas"}));
    EXPECT_TRUE(pastas.candidatasEscrita.empty());

    // Made real, a run folder writes where the game works: it stays in the folder it was started in, makes
    // no folder of its own and warns of nothing.
    PastasJogo usadas = pastas;
    fs::current_path(raiz_ / "run");
    ASSERT_TRUE(usarPastas(usadas));
    EXPECT_EQ(fs::current_path(), raiz_ / "run");
    EXPECT_TRUE(usadas.escrita.empty());
    EXPECT_FALSE(usadas.semEscrita);
    EXPECT_TRUE(usadas.aviso.empty());
    EXPECT_FALSE(fs::exists(raiz_ / "cache"));
    EXPECT_FALSE(fs::exists(raiz_ / "casa/.cache"));
    definirPastasJogo(usadas);
    EXPECT_EQ(ficheiroEscrito("bc.pl"), "bc.pl");
    EXPECT_EQ(caminhoDoJogador("meu.txt"), fs::path("meu.txt"));

    definirPastasJogo(pastas);
    EXPECT_EQ(ficheiroEscrito("bc.pl"), "bc.pl");
    EXPECT_EQ(caminhoDoJogador("meu.txt"), fs::path("meu.txt"));
    EXPECT_TRUE(pastaDadosInstalada(fs::path()).empty());
}

// Which map folders and writing folders an installed game takes from its environment.
struct CasoAmbiente {
    const char* nome;
    std::map<std::string, std::string> variaveis;  // "@" stands for the scratch folder
    Caminhos mapasDoJogador;                       // after "mapas"
    Caminhos escrita;
};

TEST_F(Pastas, AnInstalledGameTakesTheXdgFoldersAndIgnoresRelativeOnes) {
    fs::create_directories(raiz_ / "execucao");
    const std::vector<CasoAmbiente> casos = {
        {"every variable set",
         {{"HOME", "@/casa"},
          {"XDG_DATA_HOME", "@/dados"},
          {"XDG_RUNTIME_DIR", "@/execucao"},
          {"XDG_CACHE_HOME", "@/cache"}},
         {"@/dados/korva/mapas"},
         {"@/execucao/korva", "@/cache/korva"}},
        {"only a home: the XDG defaults under it",
         {{"HOME", "@/casa"}},
         {"@/casa/.local/share/korva/mapas"},
         {"@/casa/.cache/korva"}},
        {"relative and empty values are ignored",
         {{"HOME", "@/casa"}, {"XDG_DATA_HOME", "dados"}, {"XDG_CACHE_HOME", ""}, {"XDG_RUNTIME_DIR", "."}},
         {"@/casa/.local/share/korva/mapas"},
         {"@/casa/.cache/korva"}},
        {"a runtime folder that is not there is not made",
         {{"HOME", "@/casa"}, {"XDG_RUNTIME_DIR", "@/sem_sessao"}},
         {"@/casa/.local/share/korva/mapas"},
         {"@/casa/.cache/korva"}},
        {"no home and no variables: no player's folder, nowhere to write", {}, {}, {}},
    };
    auto expandir = [&](std::string texto) {
        if (texto.starts_with("@")) texto = raiz_.string() + texto.substr(1);
        return texto;
    };
    for (const auto& caso : casos) {
        variaveis_.clear();
        for (const auto& [nome, valor] : caso.variaveis) variaveis_[nome] = expandir(valor);
        const PastasJogo pastas = resolverPastas(instalado(), ambiente());
        Caminhos mapas{"mapas"}, escrita;
        for (const auto& p : caso.mapasDoJogador) mapas.push_back(expandir(p.string()));
        for (const auto& p : caso.escrita) escrita.push_back(expandir(p.string()));
        EXPECT_EQ(pastas.dados, raiz_ / "usr/share/korva") << caso.nome;
        EXPECT_EQ(pastas.mapas, mapas) << caso.nome;
        EXPECT_EQ(pastas.candidatasEscrita, escrita) << caso.nome;
    }
}

TEST_F(Pastas, TheWritingFolderIsMadePrivateAndTheGameWorksInItsDataFolder) {
    fs::create_directories(raiz_ / "execucao");
    std::ofstream(raiz_ / "execucao/korva") << "a file where the folder should be";
    variaveis_ = {{"HOME", (raiz_ / "casa").string()}, {"XDG_RUNTIME_DIR", (raiz_ / "execucao").string()}};
    PastasJogo pastas = resolverPastas(instalado(), ambiente());
    ASSERT_EQ(pastas.candidatasEscrita.size(), 2u);

    ASSERT_TRUE(usarPastas(pastas));
    EXPECT_EQ(pastas.escrita, raiz_ / "casa/.cache/korva");  // the runtime one could not be made
    EXPECT_FALSE(pastas.semEscrita);
    EXPECT_TRUE(pastas.aviso.empty());
    struct stat estado {};
    ASSERT_EQ(stat(pastas.escrita.c_str(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::current_path(), raiz_ / "usr/share/korva");

    definirPastasJogo(pastas);
    EXPECT_EQ(ficheiroEscrito("bc.pl"), (raiz_ / "casa/.cache/korva/bc.pl").string());
    // A map file named on the command line is still found from where the player started the game.
    EXPECT_EQ(caminhoDoJogador("meu.txt"), antes_ / "meu.txt");
    EXPECT_EQ(caminhoDoJogador("/srv/meu.txt"), fs::path("/srv/meu.txt"));
}

TEST_F(Pastas, WithNowhereToWriteTheGameWritesNothingAndSaysSo) {
    std::ofstream(raiz_ / "ficheiro") << "not a folder";
    for (const auto& variaveis : std::vector<std::map<std::string, std::string>>{
             {{"XDG_CACHE_HOME", (raiz_ / "ficheiro/cache").string()}}, {}}) {
        variaveis_ = variaveis;
        PastasJogo pastas = resolverPastas(instalado(), ambiente());
        ASSERT_TRUE(usarPastas(pastas));  // the game still starts: only routes cannot be planned
        EXPECT_TRUE(pastas.semEscrita);
        EXPECT_NE(pastas.aviso.find("no folder to write in"), std::string::npos);
        definirPastasJogo(pastas);
        EXPECT_EQ(ficheiroEscrito("bc.pl"), "");  // never the data folder it now works in
    }
}

TEST_F(Pastas, AMissingDataFolderStopsTheStart) {
    PastasJogo pastas;
    pastas.dados = raiz_ / "nao_existe";
    pastas.candidatasEscrita = {raiz_ / "cache/korva"};
    EXPECT_FALSE(usarPastas(pastas));
    EXPECT_NE(pastas.aviso.find("cannot enter the data folder"), std::string::npos);
    EXPECT_EQ(fs::current_path(), antes_);
}

}  // namespace

// tests/janela/definicoes_test.cpp — the settings screen as a player uses it (keys), what it writes and
// carries out, F11, and the settings file read at start-up.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "definicoes_jogador.h"
#include "janela/janela.h"
#include "jogo_teste.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "som.h"

namespace {

constexpr unsigned char ENTER = 13;

class DefinicoesTest : public JogoTeste {
  protected:
    PastaTemporaria casa{"korva-casa"};

    void SetUp() override {
        JogoTeste::SetUp();
        PastasJogo pastas;
        pastas.configuracaoJogador = casa / "config/korva";
        definirPastasJogo(pastas);
        menu.definicoes = Definicoes{};
    }
    void TearDown() override {
        definirPastasJogo(PastasJogo{});
        definirVolumes(1, 1);
        JogoTeste::TearDown();
    }
    std::string ficheiro() const { return (casa / "config/korva/definicoes").string(); }
    std::string lido() const {
        std::ifstream f(ficheiro());
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Reads the file as the next start-up will.
    Definicoes noArranque() {
        menu.definicoes = Definicoes{};
        testing::internal::CaptureStdout();
        carregarDefinicoes();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        return menu.definicoes;
    }
};

TEST_F(DefinicoesTest, TheScreenChangesEachSettingWithTheKeysKeepsItAndCarriesItOut) {
    // From the main menu with the keys only: down to the settings entry, Enter.
    while (menu.realce != ENTRADA_DEFINICOES) {
        const Entrada antes = menu.realce;
        teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
        ASSERT_NE(menu.realce, antes) << "no settings entry on the main screen";
    }
    teclado(ENTER, 0, 0);
    ASSERT_EQ(menu.ecraMenu, ECRA_DEFINICOES);
    ASSERT_EQ(menu.realce, ENTRADA_VOLUME_MUSICA);
    EXPECT_FALSE(std::filesystem::exists(ficheiro()));  // nothing written before a change

    teclasEspeciais(GLUT_KEY_LEFT, 0, 0);  // music 70 -> 60
    EXPECT_EQ(menu.definicoes.volumeMusica, 60);
    EXPECT_FLOAT_EQ(ganhoMusica(menu.definicoes), 0.6f);
    EXPECT_NE(lido().find("musica=60\n"), std::string::npos) << lido();

    teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
    for (int i = 0; i < 12; ++i) teclasEspeciais(GLUT_KEY_LEFT, 0, 0);  // effects down to 0 and no further
    EXPECT_EQ(menu.definicoes.volumeEfeitos, 0);

    teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
    teclado(ENTER, 0, 0);  // mute
    EXPECT_TRUE(menu.definicoes.mudo);

    teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
    teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
    ASSERT_EQ(menu.realce, ENTRADA_TAMANHO_JANELA);
    teclasEspeciais(GLUT_KEY_RIGHT, 0, 0);  // 800 x 600 -> 1024 x 768, on the window at once
    EXPECT_EQ(janela().largura(), 1024);
    EXPECT_EQ(janela().altura(), 768);

    teclasEspeciais(GLUT_KEY_F11, 0, 0);  // F11 is the full-screen setting too
    EXPECT_TRUE(janelaTeste.ecraCheio);

    Definicoes esperadas;
    esperadas.volumeMusica = 60;
    esperadas.volumeEfeitos = 0;
    esperadas.mudo = true;
    esperadas.ecraCheio = true;
    esperadas.largura = 1024;
    esperadas.altura = 768;
    EXPECT_EQ(menu.definicoes, esperadas);
    EXPECT_EQ(noArranque(), esperadas);  // the next start-up finds them
    // No temporary file is left beside it.
    int ficheiros = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(casa / "config/korva"))
        ++ficheiros;
    EXPECT_EQ(ficheiros, 1);
}

TEST_F(DefinicoesTest, ABadFileAtStartUpIsRefusedWithOneLineAndTheDefaultsHold) {
    std::filesystem::create_directories(casa / "config/korva");
    std::ofstream(ficheiro()) << "musica=40\nefeitos=300\n";
    menu.definicoes.volumeMusica = 5;
    testing::internal::CaptureStdout();
    carregarDefinicoes();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Definições " + ficheiro() +
                  " recusadas: linha 2: efeitos=300 fora dos limites (de 0 a 100); valem as de origem\n");
    EXPECT_EQ(menu.definicoes, Definicoes{});
    // No file at all: the defaults, silently.
    std::filesystem::remove(ficheiro());
    EXPECT_EQ(noArranque(), Definicoes{});
}

}  // namespace

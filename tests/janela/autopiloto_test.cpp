// tests/janela/autopiloto_test.cpp — the demo player plays a shipped map to its score through the game's own
// functions and timers (with the real route planner), and hands the game back on a key or a click.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "carga/carga.h"
#include "janela/janela.h"
#include "jogo_teste.h"
#include "menus/menus.h"
#include "partida/partida.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from the example rules with the shipped aldeia map installed, and its teardown
// ends any demo still running before the base fixture tears the game down.
class AutopilotoTest : public JogoTeste {
  protected:
    void SetUp() override {
        JogoTeste::SetUp();
        regrasExemplo();
        // The demo plays mapas/aldeia.txt, so that map must be in place before iniciarAutopiloto
        // is called.
        mapaDistribuido("aldeia");
    }
    void TearDown() override {
        // Handing control back first stops a demo left running by a failed assertion from carrying
        // its timers into the next test.
        devolverControlo();
        limparAjudaCarga();
        JogoTeste::TearDown();
    }
    // The "DEMO:", end-of-game and score lines of the console, in order.
    static std::vector<std::string> passos(const std::string& saida) {
        std::vector<std::string> linhas;
        // [^\n]* stops each DEMO match at the end of its line; every other console line is
        // ignored.
        const std::regex passo(R"(DEMO: [^\n]*|FIM DO JOGO|PONTUACAO: \d+)");
        for (auto it = std::sregex_iterator(saida.begin(), saida.end(), passo); it != std::sregex_iterator();
             ++it)
            linhas.push_back(it->str());
        return linhas;
    }
};

TEST_F(AutopilotoTest, PlaysAldeiaToItsScoreAndBackToTheMenu) {
    testing::internal::CaptureStdout();
    iniciarAutopiloto("aldeia");
    // The 40000-tick cap turns a demo that never finishes into a failure at the assertion below,
    // with the captured output shown.
    for (int i = 0; i < 40000 && autopilotoActivo(); ++i) tick();
    const std::string saida = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(autopilotoActivo()) << saida;

    const std::vector<std::string> esperado{
        "DEMO: mapa mapas/aldeia.txt, 2 encomendas",
        "DEMO: GPS: igreja, largo, fonte",
        "DEMO: g: abre a baia",
        "DEMO: carregar 2 encomendas",
        "DEMO: g: parte para igreja (0 entregues, 2 por entregar)",
        "DEMO: descarregar em largo",
        "DEMO: g: parte para fonte (1 entregues, 1 por entregar)",
        "DEMO: descarregar em fonte",
        "DEMO: g: percurso acabado (2 entregues, 0 por entregar)",
        "FIM DO JOGO",
    };
    const std::vector<std::string> linhas = passos(saida);
    // The three lines beyond the expected list are the score, the ranking count and the return to
    // the main menu.
    ASSERT_EQ(linhas.size(), esperado.size() + 3) << saida;
    for (size_t i = 0; i < esperado.size(); ++i) EXPECT_EQ(linhas[i], esperado[i]);
    // The printed score is the elapsed time the game kept, so both are read from the same run.
    EXPECT_EQ(linhas[esperado.size()], "PONTUACAO: " + std::to_string(jogo->viagem.tempoDecorrido));
    EXPECT_EQ(linhas[esperado.size() + 1],
              "DEMO: ranking com " + std::to_string(LINHAS_RANKING_TESTE.size()) + " linhas");
    // The ranking the demo shows is the fixture's test ranking, line for line.
    EXPECT_EQ(menu.linhasRanking, LINHAS_RANKING_TESTE);
    EXPECT_EQ(linhas[esperado.size() + 2], "DEMO: menu principal");

    EXPECT_TRUE(jogo->viagem.encomendas.empty());
    EXPECT_EQ(jogo->viagem.entregues.size(), 2u);
    EXPECT_GT(jogo->viagem.tempoDecorrido, 0);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
}

TEST_F(AutopilotoTest, AKeyOrAClickHandsTheGameBack) {
    for (const bool clique : {false, true}) {
        SCOPED_TRACE(clique ? "click" : "key");
        testing::internal::CaptureStdout();
        iniciarAutopiloto("aldeia");
        // Ticks only until the demo first starts driving, so the hand-over happens with the truck
        // on the road.
        for (int i = 0; i < 4000 && jogo->estado != ESTADO_CONDUCAO; ++i) tick();
        ASSERT_EQ(jogo->estado, ESTADO_CONDUCAO);
        if (clique)
            rato(0, 0, 400, 300);
        else
            teclado('h', 0, 0);  // only hands over: the help text is not printed
        // The extra ticks let the hand-over be printed and show the truck still drives once the
        // demo has stopped.
        for (int i = 0; i < 200; ++i) tick();
        const std::string saida = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(autopilotoActivo());
        const std::vector<std::string> linhas = passos(saida);
        ASSERT_FALSE(linhas.empty());
        EXPECT_EQ(linhas.back(), "DEMO: controlo devolvido ao jogador");
        EXPECT_EQ(saida.find("h,H - Ajuda"), std::string::npos);
        EXPECT_EQ(jogo->estado, ESTADO_CONDUCAO);  // the truck drives on, as it does for a player
        // Back to the menu so that the second pass starts its demo from the same state as the
        // first.
        jogo->estado = ESTADO_MENU;
    }
}

TEST_F(AutopilotoTest, UnknownMapEndsTheDemoWithALine) {
    testing::internal::CaptureStdout();
    iniciarAutopiloto("atlantida");
    // One tick is enough for the demo to look for the map, print the line and stop.
    tick();
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(autopilotoActivo());
    EXPECT_NE(saida.find("DEMO: mapa nao encontrado: atlantida"), std::string::npos) << saida;
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
}

TEST(OpcoesArranque, DemoMapAndSpeedUp) {
    struct Caso {
        std::vector<std::string> args;
        bool demo;
        std::string mapa;
        int acelerar;
        bool erro;
    };
    // Each case gives the arguments after the program name, then the expected demo flag, map,
    // speed-up and whether an error is reported; options may come in any order, and a speed of 0,
    // 101 or with trailing text is an error that leaves the speed at 1.
    const std::vector<Caso> casos{
        {{}, false, "", 1, false},
        {{"--demo"}, true, "", 1, false},
        {{"--demo", "aldeia"}, true, "aldeia", 1, false},
        {{"--demo", "mapas/x.txt", "--acelerar", "8"}, true, "mapas/x.txt", 8, false},
        {{"--acelerar", "4", "--demo"}, true, "", 4, false},
        {{"--demo", "--acelerar", "0"}, true, "", 1, true},
        {{"--demo", "--acelerar", "8x"}, true, "", 1, true},
        {{"--acelerar", "101"}, false, "", 1, true},
        {{"--voar"}, false, "", 1, true},
    };
    for (const Caso& caso : casos) {
        // As in a real argv, the program name comes first, ahead of the case's arguments.
        std::vector<std::string> texto{"korva"};
        texto.insert(texto.end(), caso.args.begin(), caso.args.end());
        std::vector<char*> argv;
        // data() gives the non-const char pointers argv needs; texto stays alive until the options
        // have been read.
        for (std::string& t : texto) argv.push_back(t.data());
        const OpcoesArranque o = lerOpcoesArranque(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(testing::PrintToString(caso.args));
        EXPECT_EQ(o.demo, caso.demo);
        EXPECT_EQ(o.mapa, caso.mapa);
        EXPECT_EQ(o.acelerar, caso.acelerar);
        // Only whether an error message was set is checked, not its wording.
        EXPECT_EQ(!o.erro.empty(), caso.erro);
    }
}

}  // namespace

// tests/janela/menu_fluxo_test.cpp — the way through the menus as a player takes it with keys and clicks:
// the ranking screen and its way out, no resume of a finished game, stale highlights, empty clicks, arrows.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "janela/janela.h"
#include "jogo_teste.h"
#include "mapa_exemplo.h"
#include "menus/menus.h"

namespace {

constexpr unsigned char ENTER = 13;
constexpr unsigned char ESC = 27;

// A map with no parcels: its game ends on the first tick after it starts.
const char* const MAPA_SEM_ENCOMENDAS =
    "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n";

class MenuFluxoTest : public JogoTeste {
  protected:
    void SetUp() override {
        JogoTeste::SetUp();
        mapa("exemplo.txt", MAPA_EXEMPLO);
        mapa("vazio.txt", MAPA_SEM_ENCOMENDAS);
    }
    // The display callback copies this before every menu frame.
    void desenharMenuAgora() { menu.jogoEmCurso = jogo->viagem.jogoIniciado; }
    // Plays catalogue entry n from the main menu with Enter only, then ends its game with `segundos` on the
    // clock (the map must have no parcels).
    void jogarAteAoFim(int n, int32_t segundos) {
        teclado(ENTER, 0, 0);  // nothing highlighted yet: nothing happens
        teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
        ASSERT_EQ(menu.realce, ENTRADA_INICIAR);
        teclado(ENTER, 0, 0);
        ASSERT_EQ(menu.ecraMenu, ECRA_MAPAS);
        while (menu.mapaSeleccionado != n) teclasEspeciais(GLUT_KEY_RIGHT, 0, 0);
        teclado(ENTER, 0, 0);
        ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
        jogo->viagem.tempoDecorrido = segundos;
        testing::internal::CaptureStdout();
        tickJogo(0);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(jogo->estado, ESTADO_MENU);
        desenharMenuAgora();
    }
};

TEST_F(MenuFluxoTest, TheRankingScreenShowsTheScoreAndLeadsToTheMenuOrANewGameOnTheSameMap) {
    jogarAteAoFim(1, 37);
    EXPECT_EQ(menu.ecraMenu, ECRA_RANKING);
    EXPECT_EQ(menu.pontuacao, 37);
    EXPECT_EQ(entradasDoEcra(),
              (std::vector<Entrada>{ENTRADA_JOGAR_DE_NOVO, ENTRADA_OUTRO_MAPA, ENTRADA_MENU_PRINCIPAL}));
    EXPECT_EQ(menu.realce, ENTRADA_MENU_PRINCIPAL);
    ASSERT_EQ(menu.linhasResumo.size(), 4u);  // the summary of the game just ended
    EXPECT_EQ(menu.linhasResumo[0], "Tempo: 0:37");

    // Up to "play again", Enter: a new game on the map just played, whatever the map screen shows.
    menu.mapaSeleccionado = 0;
    teclasEspeciais(GLUT_KEY_UP, 0, 0);
    teclasEspeciais(GLUT_KEY_UP, 0, 0);
    ASSERT_EQ(menu.realce, ENTRADA_JOGAR_DE_NOVO);
    teclado(ENTER, 0, 0);
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_EQ(jogo->mapa.nomeMapa, "mapas/vazio.txt");
    EXPECT_EQ(jogo->viagem.tempoDecorrido, 0);
    EXPECT_TRUE(jogo->viagem.jogoIniciado);
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    EXPECT_EQ(menu.realce, ENTRADA_NENHUMA);

    // The second game ends too; Enter on the highlighted "main menu" goes there.
    jogo->viagem.tempoDecorrido = 5;
    testing::internal::CaptureStdout();
    tickJogo(0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(menu.ecraMenu, ECRA_RANKING);
    EXPECT_EQ(menu.pontuacao, 5);
    teclado(ENTER, 0, 0);
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);

    // ESC leaves the ranking screen for the main menu as well, and a click on either entry acts.
    menu.ecraMenu = ECRA_RANKING;
    teclado(ESC, 0, 0);
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    menu.ecraMenu = ECRA_RANKING;
    aplicarSeleccao(ENTRADA_MENU_PRINCIPAL, true);
    executarAccaoMenu();
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    // "Another map" opens the map choice.
    menu.ecraMenu = ECRA_RANKING;
    aplicarSeleccao(ENTRADA_OUTRO_MAPA, true);
    executarAccaoMenu();
    EXPECT_EQ(menu.ecraMenu, ECRA_MAPAS);
    EXPECT_EQ(menu.realce, ENTRADA_MAPA);
}

TEST_F(MenuFluxoTest, AFinishedGameIsNotResumed) {
    jogarAteAoFim(1, 12);
    EXPECT_FALSE(jogo->viagem.jogoIniciado);
    teclado(ESC, 0, 0);  // ranking -> main menu
    ASSERT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    desenharMenuAgora();
    // The main menu offers a new game, not the finished one.
    EXPECT_EQ(entradasDoEcra(), (std::vector<Entrada>{ENTRADA_INICIAR, ENTRADA_TORNEIOS, ENTRADA_JOGADOR,
                                                      ENTRADA_DEFINICOES, ENTRADA_SAIR}));

    testing::internal::CaptureStdout();
    teclado(ESC, 0, 0);  // nothing to resume
    menu.accaoPendente = ENTRADA_CONTINUAR;
    executarAccaoMenu();
    teclado('g', 0, 0);
    for (int i = 0; i < 40; ++i) tickJogo(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no second end, no second score
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_EQ(menu.pontuacao, 12);

    // A tournament entry only chooses a tournament: it never drives the finished game (nor, with no list
    // loaded, does anything at all).
    menu.mapaSeleccionado = 0;
    menu.torneios.clear();
    menu.accaoPendente = ENTRADA_TORNEIO_1;
    executarAccaoMenu();
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_FALSE(jogo->viagem.jogoIniciado);
    EXPECT_EQ(menu.torneioEscolhido, 0);
}

TEST_F(MenuFluxoTest, AGameInProgressOffersResumeAndANewGameAndLeavesNoStaleHighlight) {
    teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
    teclado(ENTER, 0, 0);  // start -> map screen, the preview highlighted
    ASSERT_EQ(menu.realce, ENTRADA_MAPA);
    teclado(ENTER, 0, 0);  // play map 0
    ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    jogo->viagem.tempoDecorrido = 50;

    // ESC then Enter with the mouse still: the highlight left on the preview must not reload the map.
    teclado(ESC, 0, 0);
    ASSERT_EQ(jogo->estado, ESTADO_MENU);
    desenharMenuAgora();
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    EXPECT_EQ(menu.realce, ENTRADA_NENHUMA);
    teclado(ENTER, 0, 0);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_EQ(jogo->viagem.tempoDecorrido, 50);
    // Nor does an entry of another screen that is still highlighted somehow.
    for (const Entrada velha : {ENTRADA_MAPA, ENTRADA_TORNEIO_1, ENTRADA_JOGAR_DE_NOVO}) {
        menu.realce = velha;
        teclado(ENTER, 0, 0);
        EXPECT_EQ(jogo->estado, ESTADO_MENU) << static_cast<int>(velha);
        EXPECT_EQ(jogo->viagem.tempoDecorrido, 50) << static_cast<int>(velha);
    }

    // Resume, new game, tournaments and quit, walked with the arrow keys.
    EXPECT_EQ(entradasDoEcra(), (std::vector<Entrada>{ENTRADA_CONTINUAR, ENTRADA_INICIAR, ENTRADA_TORNEIOS,
                                                      ENTRADA_JOGADOR, ENTRADA_DEFINICOES, ENTRADA_SAIR}));
    menu.realce = ENTRADA_NENHUMA;
    teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
    EXPECT_EQ(menu.realce, ENTRADA_CONTINUAR);
    teclasEspeciais(GLUT_KEY_DOWN, 0, 0);
    EXPECT_EQ(menu.realce, ENTRADA_INICIAR);
    teclado(ENTER, 0, 0);  // new game: the map screen
    EXPECT_EQ(menu.ecraMenu, ECRA_MAPAS);
    teclado(ESC, 0, 0);  // back to the main menu, the game still there
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    teclado(ESC, 0, 0);  // resume
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_EQ(jogo->viagem.tempoDecorrido, 50);
    EXPECT_EQ(menu.realce, ENTRADA_NENHUMA);
}

TEST_F(MenuFluxoTest, AClickOnEmptyBackgroundRunsNothing) {
    menu.ecraMenu = ECRA_MAPAS;
    aplicarSeleccao(ENTRADA_SETA_DIREITA, true);
    executarAccaoMenu();
    ASSERT_EQ(menu.mapaSeleccionado, 1);
    aplicarSeleccao(ENTRADA_NENHUMA, true);  // beside every entry
    executarAccaoMenu();
    EXPECT_EQ(menu.mapaSeleccionado, 1);  // the arrow's action is not repeated
    EXPECT_EQ(menu.realce, ENTRADA_NENHUMA);
    EXPECT_EQ(menu.accaoPendente, ENTRADA_NENHUMA);
    teclado(ENTER, 0, 0);
    EXPECT_EQ(menu.mapaSeleccionado, 1);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);

    aplicarSeleccao(ENTRADA_MAPA, false);  // a hover highlights and runs nothing
    EXPECT_EQ(menu.realce, ENTRADA_MAPA);
    EXPECT_EQ(menu.accaoPendente, ENTRADA_NENHUMA);
}

TEST_F(MenuFluxoTest, MapArrowsMoveForwardAndBackAndRedrawAtOnce) {
    menu.ecraMenu = ECRA_MAPAS;
    struct Passo {
        int tecla;       // a special key, or 0 for a click on an arrow
        Entrada codigo;  // the arrow clicked
        int mapa;        // the selection after it
    };
    const Passo passos[] = {{GLUT_KEY_RIGHT, ENTRADA_NENHUMA, 1},
                            {GLUT_KEY_RIGHT, ENTRADA_NENHUMA, 0},
                            {GLUT_KEY_LEFT, ENTRADA_NENHUMA, 1},
                            {0, ENTRADA_SETA_DIREITA, 0},
                            {0, ENTRADA_SETA_ESQUERDA, 1}};
    for (const Passo& p : passos) {
        janelaTeste.limpar();
        if (p.tecla) {
            teclasEspeciais(p.tecla, 0, 0);
        } else {
            aplicarSeleccao(p.codigo, true);
            executarAccaoMenu();
        }
        EXPECT_EQ(menu.mapaSeleccionado, p.mapa);
        EXPECT_GE(janelaTeste.redesenhos, 1);  // the new preview shows without moving the pointer
    }
    // Elsewhere the left and right keys leave the selection alone.
    menu.ecraMenu = ECRA_PRINCIPAL;
    teclasEspeciais(GLUT_KEY_RIGHT, 0, 0);
    EXPECT_EQ(menu.mapaSeleccionado, 1);
}

TEST_F(MenuFluxoTest, UpAndDownWalkTheEntriesOfEachScreen) {
    struct Caso {
        Ecra ecra;
        bool emCurso;
        std::vector<Entrada> entradas;
    };
    const Caso casos[] = {
        {ECRA_PRINCIPAL,
         false,
         {ENTRADA_INICIAR, ENTRADA_TORNEIOS, ENTRADA_JOGADOR, ENTRADA_DEFINICOES, ENTRADA_SAIR}},
        {ECRA_PRINCIPAL,
         true,
         {ENTRADA_CONTINUAR, ENTRADA_INICIAR, ENTRADA_TORNEIOS, ENTRADA_JOGADOR, ENTRADA_DEFINICOES,
          ENTRADA_SAIR}},
        {ECRA_MAPAS, false, {ENTRADA_MAPA, ENTRADA_MENU_PRINCIPAL}},
        {ECRA_TORNEIOS, false, {ENTRADA_TORNEIO_1, ENTRADA_TORNEIO_2, ENTRADA_MENU_PRINCIPAL}},
        {ECRA_JOGADOR,
         false,
         {ENTRADA_CAMPO_NOME, ENTRADA_CAMPO_TORNEIO, ENTRADA_CAMPO_SENHA, ENTRADA_GUARDAR_JOGADOR,
          ENTRADA_MENU_PRINCIPAL}},
        {ECRA_RANKING, false, {ENTRADA_JOGAR_DE_NOVO, ENTRADA_OUTRO_MAPA, ENTRADA_MENU_PRINCIPAL}},
        {ECRA_SAIR, true, {ENTRADA_NAO_SAIR, ENTRADA_SIM_SAIR}},
        {ECRA_DEFINICOES,
         false,
         {ENTRADA_VOLUME_MUSICA, ENTRADA_VOLUME_EFEITOS, ENTRADA_MUDO, ENTRADA_ECRA_CHEIO,
          ENTRADA_TAMANHO_JANELA, ENTRADA_MENU_PRINCIPAL}},
    };
    menu.torneios = {{4, "a", "", true}, {9, "b", "", false}};  // a list of two tournaments
    for (const Caso& k : casos) {
        SCOPED_TRACE(static_cast<int>(k.ecra));
        menu.ecraMenu = k.ecra;
        menu.jogoEmCurso = k.emCurso;
        menu.realce = ENTRADA_TITULO;  // no entry of the list: down starts at the top
        std::vector<Entrada> descendo;
        for (size_t i = 0; i <= k.entradas.size(); ++i) {
            realceAbaixo();
            descendo.push_back(menu.realce);
        }
        std::vector<Entrada> esperado = k.entradas;
        esperado.push_back(k.entradas.back());  // it stops at the bottom
        EXPECT_EQ(descendo, esperado);
        for (size_t i = 0; i < k.entradas.size(); ++i) realceAcima();
        EXPECT_EQ(menu.realce, k.entradas.front());  // and at the top
        for (const Entrada e : k.entradas) EXPECT_TRUE(entradaNoEcra(e)) << static_cast<int>(e);
    }
}

}  // namespace

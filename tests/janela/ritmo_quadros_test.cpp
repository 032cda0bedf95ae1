// tests/janela/ritmo_quadros_test.cpp — frame pacing: at most 60 frames a second, frames asked for by the
// timers only when something they show moved, and the real window left alone drawing (almost) nothing.
#include "ritmo_quadros.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "janela/janela.h"
#include "jogo_teste.h"
#include "mapa_exemplo.h"
#include "menus/menus.h"
#include "redesenho.h"

namespace {

namespace fs = std::filesystem;

TEST(RitmoQuadros, DrawsAtOnceThenHoldsRequestsBackForTheRestOfTheInterval) {
    RitmoQuadros ritmo(1000.0 / 60);
    EXPECT_EQ(ritmo.espera(5000), 0u);  // nothing drawn yet
    ritmo.desenhado(5000);
    const struct {
        double agora;
        unsigned espera;
    } casos[] = {{5000, 17}, {5001, 16}, {5016, 1}, {5016.7, 0}, {5050, 0}, {4000, 17}};
    for (const auto& caso : casos) EXPECT_EQ(ritmo.espera(caso.agora), caso.espera) << caso.agora;
}

using TemporizadoresPedemQuadros = JogoTeste;

// Only the states where something moves on a timer ask for frames; nothing else redraws by itself.
TEST_F(TemporizadoresPedemQuadros, TheGameTickAsksInTheThreeDStatesAndTheClockOnTheBay) {
    mapa("exemplo.txt", MAPA_EXEMPLO);
    ASSERT_TRUE(iniciarJogo(0));
    const struct {
        Estado estado;
        int tick, relogio;
    } casos[] = {
        {ESTADO_PLANEAMENTO, 0, 0}, {ESTADO_CONDUCAO, 2, 0}, {ESTADO_CARGA, 0, 1}, {ESTADO_MENU, 0, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.estado));
        jogo->estado = caso.estado;
        jogo->viagem.percurso.clear();  // the truck stands: driving has nowhere to go
        janelaTeste.limpar();
        tickJogo(0);
        // A frame asked for, or the projection applied again by a change of state (the window's reshape
        // draws a frame): planning left alone asks for nothing; driving with nowhere to go goes back to
        // planning, which both asks and reshapes.
        EXPECT_EQ(janelaTeste.redesenhos + janelaTeste.projeccoes, caso.tick);
        janelaTeste.limpar();
        tickRelogio(0);
        EXPECT_EQ(janelaTeste.redesenhos, caso.relogio);
    }
}

// A still 3D view is drawn once and not again: the tick asks for a frame only when what the view shows
// moved (the truck, the clock's seconds, the route), and a state change shows the new state once.
TEST_F(TemporizadoresPedemQuadros, AStillViewIsNotDrawnAgainUntilSomethingItShowsMoves) {
    mapa("exemplo.txt", MAPA_EXEMPLO);
    ASSERT_TRUE(iniciarJogo(0));
    jogo->estado = ESTADO_PLANEAMENTO;
    tickJogo(0);  // the first frame of this view
    const auto ticks = [this](int n) {
        janelaTeste.limpar();
        for (int k = 0; k < n; ++k) tickJogo(0);
        return janelaTeste.redesenhos;
    };
    EXPECT_EQ(ticks(20), 0) << "a second of planning left alone";
    // What the step compares: each thing the view shows that moves by itself changes the answer.
    const QuadroMostrado antes = quadroMostrado(*jogo);
    const struct {
        const char* oque;
        void (*mudar)(Viagem&);
    } casos[] = {
        {"the truck moves", [](Viagem& v) { v.camioes[0]->posicao.x += 0.01; }},
        {"the truck turns", [](Viagem& v) { v.camioes[0]->rumo += 1; }},
        {"the truck tilts", [](Viagem& v) { v.camioes[0]->inclinacao += 1; }},
        {"the clock shows another second", [](Viagem& v) { v.tempoDecorrido += 1; }},
        {"the route grows", [](Viagem& v) { v.percurso.push_back(v.nodoActual); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.oque);
        Viagem& v = jogo->viagem;
        const auto x = v.camioes[0]->posicao.x, r = v.camioes[0]->rumo, i = v.camioes[0]->inclinacao;
        const auto t = v.tempoDecorrido;
        const auto p = v.percurso;
        caso.mudar(v);
        EXPECT_FALSE(quadroMostrado(*jogo) == antes);
        v.camioes[0]->posicao.x = x, v.camioes[0]->rumo = r, v.camioes[0]->inclinacao = i;
        v.tempoDecorrido = t, v.percurso = p;
        EXPECT_TRUE(quadroMostrado(*jogo) == antes);
    }
}

// Runs the main loop for `ms` milliseconds; returns the frames drawn meanwhile.
unsigned long rodar(int ms) {
    const unsigned long antes = quadrosDesenhados();
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < fim) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return quadrosDesenhados() - antes;
}

// The real game in its run folder, its main loop turned by hand; runs in a child process of its own (the
// window, the sound device and the game's globals stay there). Exit code 0 when the counts hold.
[[noreturn]] void contarQuadrosDoJogo() {
    std::filesystem::current_path(KORVA_RUN_DIR);
    setenv("ALSOFT_DRIVERS", "null", 1);  // the music loads but plays nowhere
    int argc = 1;
    char nome[] = "test_janela";
    char* argv[] = {nome, nullptr};
    abrirJanelaJogo(argc, argv);
    // Not "Cargora": the tests that drive the installed game find its window by that title.
    glutSetWindowTitle("test_janela: frames left alone");
    // A small window draws fast, so a busy loop would show as many more frames than the timers ask.
    glutReshapeWindow(160, 120);
    rodar(300);  // the window maps, draws its first frame and loads the rest

    // A still picture costs nothing: left alone, the menu, the planning view and the bay screen draw at
    // most one frame in a second (the bay's clock shows seconds); a busy loop or a redraw on every 50 ms
    // tick would draw dozens.
    const unsigned long menu1s = rodar(1000);
    menu.mapaSeleccionado = 0;
    menu.accaoPendente = ENTRADA_MAPA;
    executarAccaoMenu();
    rodar(300);  // the new view's first frames
    const unsigned long planeamento1s = rodar(1000);
    const bool emPlaneamento = jogo->estado == ESTADO_PLANEAMENTO;
    mudarEstado(ESTADO_CARGA);
    rodar(300);
    // The bay's clock turns once a second, but on the timer's tick: a tick late at the start of the second
    // and one on time at its end show two seconds in it. One frame for each second shown, then.
    const int32_t relogio = jogo->viagem.tempoDecorrido;
    const unsigned long baia1s = rodar(1000);
    const auto segundos = static_cast<unsigned long>(std::max(1, jogo->viagem.tempoDecorrido - relogio));
    std::fprintf(stderr, "frames in a quiet second: menu %lu, planning %lu, bay %lu (%lu seconds shown)\n",
                 menu1s, planeamento1s, baia1s, segundos);
    const bool bem = menu1s <= 1 && emPlaneamento && planeamento1s <= 1 && baia1s <= segundos;
    std::fflush(stderr);
    std::_Exit(bem ? 0 : 1);
}

TEST(JanelaReal, LeftAloneTheMenuThePlanningViewAndTheBayDrawAtMostOneFrameASecond) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    if (!fs::exists(fs::path(KORVA_RUN_DIR) / "mapas")) GTEST_SKIP() << "no run folder " << KORVA_RUN_DIR;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(contarQuadrosDoJogo(), ::testing::ExitedWithCode(0), "frames in a quiet second");
}

}  // namespace

// tests/janela/ritmo_quadros_test.cpp — frame pacing: at most 60 frames a second, frames asked for by the
// timers that move something, and the real window drawing no faster than its timers when left alone.
#include "janela/ritmo_quadros.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "janela/janela_glut.h"
#include "janela/jogo.h"
#include "janela/relogio.h"
#include "jogo_teste.h"
#include "mapa_exemplo.h"
#include "menus/menu.h"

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
        {ESTADO_PLANEAMENTO, 1, 0}, {ESTADO_CONDUCAO, 1, 0}, {ESTADO_CARGA, 0, 1}, {ESTADO_MENU, 0, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.estado));
        jogo->estado = caso.estado;
        jogo->viagem.percurso.clear();  // the truck stands: driving has nowhere to go
        janelaTeste.limpar();
        tickJogo(0);
        EXPECT_EQ(janelaTeste.redesenhos, caso.tick);
        janelaTeste.limpar();
        tickRelogio(0);
        EXPECT_EQ(janelaTeste.redesenhos, caso.relogio);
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
    // A small window draws fast, so a busy loop would show as many more frames than the timers ask.
    glutReshapeWindow(160, 120);
    rodar(300);  // the window maps, draws its first frame and loads the rest

    // At most a late reshape or expose of the new window; a busy loop would draw dozens.
    const unsigned long menu1s = rodar(1000);
    menu.mapaSeleccionado = 0;
    menu.accaoPendente = ENTRADA_MAPA;
    executarAccaoMenu();
    rodar(200);
    // The labels turn on the 50 ms tick: about 20 frames a second, never a busy loop (nor more than 60).
    // At least 2 shows it still animates, even in a slow (sanitized, shared) build where a frame is long.
    const unsigned long planeamento1s = rodar(1000);
    std::fprintf(stderr, "frames in a quiet second: menu %lu, planning %lu (state %d)\n", menu1s,
                 planeamento1s, static_cast<int>(jogo->estado));
    const bool bem =
        menu1s <= 2 && jogo->estado == ESTADO_PLANEAMENTO && planeamento1s <= 23 && planeamento1s >= 2;
    std::fflush(stderr);
    std::_Exit(bem ? 0 : 1);
}

TEST(JanelaReal, LeftAloneTheMenuStaysStillAndThePlanningViewFollowsItsTick) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    if (!fs::exists(fs::path(KORVA_RUN_DIR) / "mapas")) GTEST_SKIP() << "no run folder " << KORVA_RUN_DIR;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(contarQuadrosDoJogo(), ::testing::ExitedWithCode(0), "frames in a quiet second");
}

}  // namespace

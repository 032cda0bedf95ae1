// tests/janela/arranque_test.cpp — starting a game on a map, refusing unplayable maps, states and menu
// actions; how the process takes its memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desenho/desenho.h"
#include "janela/janela.h"
#include "jogo_teste.h"
#include "mapa_exemplo.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "partida/partida.h"

namespace {

namespace fs = std::filesystem;

using ArranqueTest = JogoTeste;

TEST_F(ArranqueTest, ExampleMapStartsInPlanningWithTheTruckAtItsNode) {
    const std::string caminho = mapa("exemplo.txt", MAPA_EXEMPLO);
    jogo->viagem.tempoDecorrido = 77;
    jogo->viagem.entregues.push_back(std::make_unique<Encomenda>());
    ASSERT_TRUE(iniciarJogo(0));

    const Grafo& grafo = *jogo->mapa.grafo;
    EXPECT_EQ(jogo->viagem.nodoActual, grafo.nodos[0].get());    // the truck's start node A
    EXPECT_EQ(jogo->viagem.nodoAnterior, grafo.nodos[1].get());  // node 1 because A is node 0
    EXPECT_EQ(jogo->viagem.nodoSeguinte, nullptr);
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_TRUE(jogo->viagem.jogoIniciado);
    EXPECT_EQ(jogo->mapa.nomeMapa, caminho);
    EXPECT_EQ(jogo->mapa.horaInicial, 9);
    EXPECT_EQ(jogo->mapa.minutoInicial, 0);
    EXPECT_EQ(jogo->viagem.tempoDecorrido, 0);  // a new game is a new score
    EXPECT_TRUE(jogo->viagem.entregues.empty());
    EXPECT_EQ(indiceCeu(*jogo), 6);  // day, cloudy
    EXPECT_TRUE(fs::exists("bc.pl"));

    // The truck stands just inside A's junction on the road towards B, facing A, with the map's speed.
    const Camiao& camiao = *jogo->viagem.camioes[0];
    EXPECT_NEAR(camiao.posicao.x, 2 * 0.891, 1e-4);
    EXPECT_NEAR(camiao.posicao.y, 0, 1e-4);
    EXPECT_DOUBLE_EQ(camiao.inclinacao, 0);
    EXPECT_NEAR(-std::sin(camiao.rumo * M_PI / 180), -1, 1e-5);  // facing -x, towards A's centre
    EXPECT_DOUBLE_EQ(camiao.velocidade, 0.1);
}

TEST_F(ArranqueTest, UnplayableMapIsRefusedAndTheRunningGameStays) {
    mapa("bom.txt", MAPA_EXEMPLO);
    mapa("sem_camiao.txt", "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n0\n0\n0\n0\n1\n8,0\n1\n0,0\n");
    ASSERT_TRUE(iniciarJogo(0));
    Nodo* actual = jogo->viagem.nodoActual;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(iniciarJogo(1));
    EXPECT_FALSE(iniciarJogo(7));  // no such catalogue entry
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_NE(saida.find("mapas/sem_camiao.txt"), std::string::npos);
    EXPECT_NE(saida.find("Nome de ficheiros em falta."), std::string::npos);
    EXPECT_EQ(jogo->viagem.nodoActual, actual);
    EXPECT_EQ(jogo->mapa.grafo->nodos.size(), 3u);
}

TEST_F(ArranqueTest, SkyFollowsStartHourAndWeather) {
    const struct {
        const char* relogio;
        const char* tempo;
        int ceu;
    } casos[] = {{"8,0", "0,0", 0},
                 {"20,59", "0,0", 0},
                 {"7,59", "0,0", 12},
                 {"21,0", "0,0", 12},
                 {"22,0", "0,1", 18}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.relogio);
        ficheirosMapas.clear();
        mapa("m.txt",
             std::string("2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n0\n0\n1\nT,A,1,1,1,1\n0\n1\n") +
                 caso.relogio + "\n1\n" + caso.tempo + "\n");
        ASSERT_TRUE(iniciarJogo(0));
        EXPECT_EQ(indiceCeu(*jogo), caso.ceu);
    }
    // No weather section: a clear sky, and the console says so.
    ficheirosMapas.clear();
    mapa("sem_tempo.txt", "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n0\n0\n1\nT,A,1,1,1,1\n0\n1\n22,0\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(iniciarJogo(0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mapa \"mapas/sem_tempo.txt\" sem meteorologia: c\xC3\xA9u limpo\n");
    EXPECT_EQ(indiceCeu(*jogo), 12);
}

TEST_F(ArranqueTest, StateSwitchesSetCameraPassiveMotionAndProjection) {
    const struct {
        Estado estado;
        int32_t camara;
        bool passivo;
    } casos[] = {{ESTADO_CONDUCAO, CAMARA_PERSEGUICAO, false},
                 {ESTADO_PLANEAMENTO, CAMARA_LIVRE, false},
                 {ESTADO_CARGA, CAMARA_LIVRE, false},
                 {ESTADO_MENU, CAMARA_LIVRE, true}};
    for (const auto& caso : casos) {
        const int antes = janelaTeste.projeccoes;
        mudarEstado(caso.estado);
        EXPECT_EQ(jogo->estado, caso.estado);
        EXPECT_EQ(camara.modo, caso.camara);
        EXPECT_EQ(janelaTeste.passivoInstalado, caso.passivo);
        EXPECT_EQ(janelaTeste.projeccoes, antes + 1);
    }
    mudarEstado(ESTADO_NENHUM);  // no state to show: only the projection again
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
}

TEST_F(ArranqueTest, MenuActionsMoveBetweenScreensAndStartTheSelectedMap) {
    // The tournament list below runs on its own thread: the exit test must not fork beside it (a fork
    // copies a lock that thread may hold, and the child then waits on it for ever under load).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    mapa("a.txt", MAPA_EXEMPLO);
    mapa("b.txt", MAPA_EXEMPLO);
    mapa("c.txt", MAPA_EXEMPLO);
    const auto accao = [](Entrada codigo) {
        menu.accaoPendente = codigo;
        executarAccaoMenu();
    };
    accao(ENTRADA_INICIAR);
    EXPECT_EQ(menu.ecraMenu, ECRA_MAPAS);
    EXPECT_EQ(menu.realce, ENTRADA_MAPA);
    accao(ENTRADA_SETA_DIREITA);  // the right arrow goes forward
    EXPECT_EQ(menu.mapaSeleccionado, 1);
    accao(ENTRADA_SETA_ESQUERDA);
    accao(ENTRADA_SETA_ESQUERDA);
    EXPECT_EQ(menu.mapaSeleccionado, 2);  // wraps below 0
    accao(ENTRADA_SETA_DIREITA);
    accao(ENTRADA_SETA_DIREITA);
    EXPECT_EQ(menu.mapaSeleccionado, 1);  // wraps at the map count
    accao(ENTRADA_NENHUMA);
    accao(static_cast<Entrada>(100));      // a code that names no entry
    EXPECT_EQ(menu.ecraMenu, ECRA_MAPAS);  // codes outside 1..99 do nothing
    accao(ENTRADA_MAPA);
    EXPECT_EQ(jogo->mapa.nomeMapa, "mapas/b.txt");
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    EXPECT_EQ(menu.accaoPendente, ENTRADA_NENHUMA);
    EXPECT_FALSE(janelaTeste.passivoInstalado);

    jogo->estadoGuardado = ESTADO_PLANEAMENTO;
    jogo->estado = ESTADO_MENU;
    accao(ENTRADA_CONTINUAR);
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    accao(ENTRADA_TORNEIOS);
    EXPECT_EQ(menu.ecraMenu, ECRA_TORNEIOS);
    EXPECT_EQ(menu.realce, ENTRADA_MENU_PRINCIPAL);
    EXPECT_EQ(menu.torneiosMapa, "b");
    EXPECT_EQ(menu.estadoTorneios, TEXTO_A_CARREGAR);  // the list comes beside the window
    accao(ENTRADA_JOGADOR);
    EXPECT_EQ(menu.ecraMenu, ECRA_JOGADOR);
    EXPECT_EQ(menu.realce, ENTRADA_CAMPO_NOME);
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    // With a game in progress, quitting asks first; "no" goes back to the menu, "yes" quits.
    accao(ENTRADA_SAIR);
    EXPECT_EQ(menu.ecraMenu, ECRA_SAIR);
    EXPECT_EQ(menu.realce, ENTRADA_NAO_SAIR);
    accao(ENTRADA_NAO_SAIR);
    EXPECT_EQ(menu.ecraMenu, ECRA_PRINCIPAL);
    accao(ENTRADA_SAIR);
    EXPECT_EXIT(accao(ENTRADA_SIM_SAIR), ::testing::ExitedWithCode(0), "");
    jogo->viagem.jogoIniciado = false;  // with no game, one click quits
    EXPECT_EXIT(accao(ENTRADA_SAIR), ::testing::ExitedWithCode(0), "");
}

// The catalogue of a folder with stray files: a click on each preview starts the map of that preview.
TEST_F(ArranqueTest, EveryPreviewStartsItsOwnMap) {
    const auto escrever = [](const std::string& nome, const std::string& conteudo) {
        std::ofstream("mapas/" + nome, std::ios::binary) << conteudo;
    };
    // Each map starts at its own hour, so the map that was started shows.
    const auto mapaDasHoras = [](int hora) {
        std::string texto = MAPA_EXEMPLO;
        texto.replace(texto.find("\n9,0\n"), 5, "\n" + std::to_string(hora) + ",0\n");
        return texto;
    };
    escrever("aldeia.txt", mapaDasHoras(10));
    escrever("aldeia.txt.bak", mapaDasHoras(20));
    escrever("notas.txt", mapaDasHoras(11));  // no preview
    escrever("porto.txt", mapaDasHoras(12));
    for (const char* previa : {"aldeia.jpg", "orfa.jpg", "porto.jpg"}) escrever(previa, "");
    testing::internal::CaptureStdout();
    listarMapas();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(numMapas, 3);

    const struct {
        const char* previa;
        const char* mapa;
        int hora;
    } esperados[] = {{"aldeia.jpg", "mapas/aldeia.txt", 10},
                     {"", "mapas/notas.txt", 11},
                     {"porto.jpg", "mapas/porto.txt", 12}};
    for (int n = 0; n < numMapas; ++n) {
        const auto& e = esperados[n];
        EXPECT_EQ(imagensMapas[size_t(n)], e.previa);
        menu.ecraMenu = ECRA_MAPAS;
        menu.mapaSeleccionado = n;
        menu.accaoPendente = ENTRADA_MAPA;
        executarAccaoMenu();
        EXPECT_EQ(jogo->mapa.nomeMapa, e.mapa) << n;
        EXPECT_EQ(jogo->mapa.horaInicial, e.hora) << n;
    }
}

TEST_F(ArranqueTest, AChosenTournamentTakesTheNextScoreOnItsMapAndStartsNothing) {
    mapa("a.txt",
         "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n");
    prepararJogador();  // no player folder here: no player
    abrirTorneios(0);
    menu.torneios = {{4, "Primeiro", "", true}, {9, "Segundo", "", true}};
    testing::internal::CaptureStdout();
    menu.accaoPendente = ENTRADA_TORNEIO_2;
    executarAccaoMenu();
    // With no config folder the choice is said not to be kept on disc; it holds for this run.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("A escolha do torneio não ficou guardada"),
              std::string::npos);
    EXPECT_EQ(menu.torneioEscolhido, 9);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_TRUE(jogo->viagem.camioes.empty());

    ASSERT_TRUE(iniciarJogo(0));
    testing::internal::CaptureStdout();
    tickJogo(0);  // no parcels: the game ends and its score goes out
    ASSERT_TRUE(esperarChamadasTorneio());
    testing::internal::GetCapturedStdout();
    // The list asked the service (getTorneio) and the score went out (setResultados) to the chosen
    // tournament. The list is fetched on its own thread, so the two may arrive in either order.
    const auto pedidos = torneio.pedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    const bool listaPrimeiro = pedidos[0].find("<ns1:getTorneio>") != std::string::npos;
    EXPECT_NE(pedidos[listaPrimeiro ? 0 : 1].find("<ns1:getTorneio>"), std::string::npos);
    EXPECT_NE(pedidos[listaPrimeiro ? 1 : 0].find("<ns1:torneio>9</ns1:torneio>"), std::string::npos);
    EXPECT_EQ(menu.rankingMapa, "a");
    prepararJogador();
}

TEST_F(ArranqueTest, ClockCountsOnlyWhileDrivingOrLoading) {
    for (Estado estado : {ESTADO_MENU, ESTADO_PLANEAMENTO, ESTADO_CONDUCAO, ESTADO_CARGA}) {
        jogo->estado = estado;
        const int32_t antes = jogo->viagem.tempoDecorrido;
        tickRelogio(0);
        EXPECT_EQ(jogo->viagem.tempoDecorrido - antes,
                  estado == ESTADO_CONDUCAO || estado == ESTADO_CARGA ? 1 : 0);
        EXPECT_EQ(janelaTeste.agendados.back().ms, 1000u);
    }
}

TEST_F(ArranqueTest, MapWithNoParcelsEndsOnTheFirstTick) {
    mapa("vazio.txt",
         "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n");
    ASSERT_TRUE(iniciarJogo(0));
    testing::internal::CaptureStdout();
    tickJogo(0);
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saida, "FIM DO JOGO\nPONTUACAO: 0\n");
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_EQ(menu.ecraMenu, ECRA_RANKING);
    EXPECT_FALSE(jogo->viagem.jogoIniciado);  // a finished game is not resumed
    EXPECT_TRUE(janelaTeste.passivoInstalado);
    EXPECT_EQ(janelaTeste.dormidoMs, 1500u);
}

long faltasDePagina() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

// The line `campo` of the mapping in /proc/self/smaps that holds address p ("" when none).
std::string campoDoMapeamento(const void* p, const std::string& campo) {
    std::ifstream smaps("/proc/self/smaps");
    const auto endereco = reinterpret_cast<std::uintptr_t>(p);
    bool dentro = false;
    for (std::string linha; std::getline(smaps, linha);) {
        std::uintptr_t de = 0, ate = 0;
        char traco = 0;
        std::istringstream l(linha);
        if (l >> std::hex >> de >> traco >> ate && traco == '-') {  // a mapping's first line
            dentro = endereco >= de && endereco < ate;
            continue;
        }
        if (dentro && linha.rfind(campo, 0) == 0) return linha;
    }
    return "";
}

// The heap is advised for 2 MB pages, so a big block lies (but for its first 2 MB at most) in a mapping the
// kernel may back with them, and a freed block is kept: the next one like it touches no fresh page.
TEST(Memoria, TheHeapIsAdvisedForLargePagesAndKeepsWhatItFrees) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
#endif
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modos;
    std::getline(thp, modos);
    if (modos.empty() || modos.find("[never]") != std::string::npos)
        GTEST_SKIP() << "this kernel offers no large pages";
    prepararMemoria();
    prepararMemoria();  // only the first call acts
    EXPECT_TRUE(memoriaAconselhada());
    constexpr size_t BLOCO = 16u << 20;
    char* volatile bloco = static_cast<char*>(std::malloc(BLOCO));
    ASSERT_NE(bloco, nullptr);
    // Its middle: the advice starts at the first 2 MB boundary past the heap's old end, where it may begin.
    const std::string elegivel = campoDoMapeamento(bloco + BLOCO / 2, "THPeligible:");
    ASSERT_FALSE(elegivel.empty()) << "no mapping holds the block";
    EXPECT_EQ(elegivel.back(), '1') << elegivel;
    std::memset(bloco, 1, BLOCO);
    const void* fimAntes = sbrk(0);
    std::free(bloco);
    EXPECT_EQ(sbrk(0), fimAntes) << "the freed block was handed back to the kernel";
    const long antes = faltasDePagina();
    char* volatile outro = static_cast<char*>(std::malloc(BLOCO));
    ASSERT_NE(outro, nullptr);
    std::memset(outro, 2, BLOCO);
    EXPECT_LT(faltasDePagina() - antes, 16) << "the freed block's pages were faulted in again";
    std::free(outro);
}

}  // namespace

// tests/janela/partida_test.cpp — whole games played through the game's own functions: clock, score, end.
#include "partida/partida.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "carga/carga.h"
#include "desenho/desenho.h"
#include "janela/janela.h"
#include "jogo_teste.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "torneio/torneio.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned char ESC = 27;

// A square of roads: the warehouse A, two shops B and C (C up a hill), and D.
const char* const MAPA_ENTREGAS =
    "4\n"
    "A,0,0,0,0,Armazem,2,1,1,1\n"
    "B,20,0,0,1,Loja1,2,0,1,0\n"
    "C,20,20,3,1,Loja2,3,0,0,1\n"
    "D,0,20,0,0,Cruzamento,2,1,0,0\n"
    "4\nR1,A,B\nR2,B,C\nR3,C,D\nR4,D,A\n"
    "0\n"
    "1\nAA-11-22,A,10,2.5,3.2,80\n"
    "3\nE1,B,0,0,1\nE2,C,1,0,2\nE3,C,0,1,7\n"
    "1\n9,0\n"
    "1\n0,0\n";

class PartidaTest : public JogoTeste {
  protected:
    Nodo* no(const std::string& nome) { return jogo->mapa.grafo->nodo(jogo->mapa.grafo->indiceNodo(nome)); }
    Encomenda* encomenda(const std::string& id) {
        for (auto& e : jogo->viagem.encomendas) {
            if (e->idEmissor == id) return e.get();
        }
        return nullptr;
    }

    // Ticks until the game leaves `estado` (at most a few minutes of game time).
    void enquanto(Estado estado) {
        for (int i = 0; i < 6000 && jogo->estado == estado; ++i) tick();
    }

    // The player drags a piece cell by cell through the given waypoints (x first, then y), taking
    // 100 ms per cell. The first waypoint may be anywhere the piece can be dropped. False when blocked.
    bool arrastar(Encomenda* peca, const std::vector<std::pair<int, int>>& caminho) {
        const auto it = std::find(carga.pecas.begin(), carga.pecas.end(), peca);
        if (it == carga.pecas.end()) {
            ADD_FAILURE() << "not a piece of the bay";
            return false;
        }
        carga.seleccionada = static_cast<int>(it - carga.pecas.begin()) + 1;
        carga.arrastando = true;
        auto passo = [&](int x, int y) {
            moverSeleccionada(x, y);
            if (!carga.arrastando) ADD_FAILURE() << peca->idEmissor << " blocked at " << x << "," << y;
            esperar(2);
            return carga.arrastando;
        };
        bool livre = passo(caminho[0].first, caminho[0].second);
        for (size_t k = 1; livre && k < caminho.size(); ++k) {
            while (livre && peca->x != caminho[k].first) {
                livre = passo(peca->x + (caminho[k].first > peca->x ? 1 : -1), peca->y);
            }
            while (livre && peca->y != caminho[k].second) {
                livre = passo(peca->x, peca->y + (caminho[k].second > peca->y ? 1 : -1));
            }
        }
        carga.arrastando = false;  // left button up
        return livre;
    }

    // Whole seconds of the test clock in (desde, ate], the clock timer's firings in that span.
    static int segundosEntre(long desde, long ate) { return static_cast<int>(ate / 1000 - desde / 1000); }
};

TEST_F(PartidaTest, ClockCountsOnlyWhileDrivingOrInTheBay) {
    const struct {
        Estado estado;
        int conta;
    } casos[] = {{ESTADO_MENU, 0}, {ESTADO_CONDUCAO, 1}, {ESTADO_CARGA, 1}, {ESTADO_PLANEAMENTO, 0}};
    for (const auto& caso : casos) {
        jogo->estado = caso.estado;
        jogo->viagem.tempoDecorrido = 41;
        janelaTeste.limpar();
        tickRelogio(0);
        EXPECT_EQ(jogo->viagem.tempoDecorrido, 41 + caso.conta) << static_cast<int>(caso.estado);
        ASSERT_EQ(janelaTeste.agendados.size(), 1u);  // it registers itself again, every second
        EXPECT_EQ(janelaTeste.agendados[0].ms, 1000u);
        EXPECT_EQ(janelaTeste.agendados[0].funcao, &tickRelogio);
        EXPECT_EQ(jogo->estado, caso.estado);
    }
}

TEST_F(PartidaTest, MapWithNoParcelsEndsTheGameOnTheFirstTick) {
    mapa("vazio.txt",
         "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n");
    ASSERT_TRUE(iniciarJogo(0));
    janelaTeste.limpar();
    testing::internal::CaptureStdout();
    tickJogo(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FIM DO JOGO\nPONTUACAO: 0\n");
    EXPECT_EQ(janelaTeste.dormidoMs, 1500u);
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_EQ(menu.ecraMenu, ECRA_RANKING);
    EXPECT_EQ(menu.pontuacao, 0);
    EXPECT_FALSE(jogo->viagem.jogoIniciado);
    EXPECT_TRUE(janelaTeste.passivoInstalado);
    ASSERT_FALSE(janelaTeste.agendados.empty());
    EXPECT_EQ(janelaTeste.agendados[0].ms, 50u);
    // The score went to the tournament service, and its ranking reaches the screen through the ticks.
    ASSERT_TRUE(esperarRanking());
    EXPECT_EQ(menu.linhasRanking, LINHAS_RANKING_TESTE);
    EXPECT_FALSE(menu.rankingPendente);
    ASSERT_EQ(torneio.pedidos().size(), 1u);
    EXPECT_NE(torneio.pedidos()[0].find("<ns1:pontuacao>0</ns1:pontuacao>"), std::string::npos);

    testing::internal::CaptureStdout();
    esperar(40);  // the game has ended once: the menu does not end it again
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PartidaTest, ASilentServiceFreezesNothingAndItsLateAnswerNeverReachesANewerGame) {
    const char* const vazio =
        "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n";
    mapa("vazio.txt", vazio);
    ServidorTeste mudo("");  // takes the score and never answers
    // The silent call ends by a receive time-out of 1 s instead of 5, long past the steps below that need
    // it still waiting.
    definirTempoRecepcaoTorneio(1000);
    struct Repor {
        ~Repor() { definirTempoRecepcaoTorneio(0); }
    } repor;
    definirEnderecoTorneio(mudo.endpoint());
    ASSERT_TRUE(iniciarJogo(0));
    tick();  // ends the first game
    ASSERT_EQ(menu.ecraMenu, ECRA_RANKING);
    // The ticks go on while the call waits: each returns at once and the ranking screen says it is waiting.
    janelaTeste.limpar();
    esperar(20);
    EXPECT_EQ(std::count_if(janelaTeste.agendados.begin(), janelaTeste.agendados.end(),
                            [](const JanelaTeste::Agendamento& a) { return a.funcao == &tickJogo; }),
              20);
    EXPECT_TRUE(rankingEmEspera());
    EXPECT_TRUE(menu.rankingPendente);
    EXPECT_TRUE(menu.linhasRanking.empty());

    // A second game ends against a service that answers: its ranking is the one shown.
    definirEnderecoTorneio(torneio.endpoint());
    ASSERT_TRUE(iniciarJogo(0));
    tick();
    ASSERT_TRUE(esperarRanking());
    EXPECT_EQ(menu.linhasRanking, LINHAS_RANKING_TESTE);

    // The first call ends by its receive time-out; nothing of it is printed or shown.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(esperarChamadasTorneio());  // bounded: false if a call still runs after 20 s
    esperar(5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(menu.linhasRanking, LINHAS_RANKING_TESTE);
    EXPECT_EQ(mudo.pedidos().size(), 1u);
}

TEST_F(PartidaTest, AFailedSubmissionPrintsItsReportAndLeavesOnlyTheTitle) {
    mapa("vazio.txt",
         "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n");
    definirEnderecoTorneio("http://127.0.0.1:1/WS/WsAPI.php");  // nothing listens there
    ASSERT_TRUE(iniciarJogo(0));
    testing::internal::CaptureStdout();
    tick();
    ASSERT_TRUE(esperarRanking());
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saida.rfind("FIM DO JOGO\nPONTUACAO: 0\nSOAP 1.2 fault ", 0), 0u) << saida;
    EXPECT_NE(saida.find("\"Connection refused\"\nDetail: "), std::string::npos) << saida;
    EXPECT_TRUE(menu.linhasRanking.empty());
    EXPECT_FALSE(menu.rankingPendente);
}

TEST_F(PartidaTest, WithThePlayersFoldersAnUnsentScoreIsKeptAndSaidToBe) {
    mapa("vazio.txt",
         "2\nA,0,0,0,0,a,2,1,0,0\nB,9,0,0,1,b,2,0,1,0\n1\nR,A,B\n0\n1\nT,A,1,1,1,1\n0\n1\n8,0\n1\n0,0\n");
    PastaTemporaria casa("korva-casa");
    PastasJogo pastas;
    pastas.configuracaoJogador = casa / "config/korva";
    pastas.dadosJogador = casa / "dados/korva";
    definirPastasJogo(pastas);
    definirEnderecoTorneio("http://127.0.0.1:1/WS/WsAPI.php");  // nothing listens there
    // A best kept from an earlier run: the summary compares with it, not only with this run's games.
    std::string erro;
    std::filesystem::create_directories(casa / "dados/korva");
    ASSERT_TRUE(registarMelhor((casa / "dados/korva/melhores_tempos").string(),
                               *numeroMapa("mapas/vazio.txt"), 30, erro))
        << erro;
    ASSERT_TRUE(iniciarJogo(0));
    testing::internal::CaptureStdout();
    tick();
    ASSERT_TRUE(esperarRanking());
    ASSERT_FALSE(menu.linhasResumo.empty());
    EXPECT_EQ(menu.linhasResumo.back(), "Novo melhor tempo! (antes 0:30)");
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_NE(saida.find("\nPontuação guardada; será enviada mais tarde\n"), std::string::npos) << saida;
    EXPECT_EQ(menu.avisoRanking, TEXTO_GUARDADA);
    EXPECT_EQ(menu.rankingMapa, "vazio");
    EXPECT_EQ(menu.melhorTempo, 0);  // the local best works with no service at all
    const FilaLida fila = lerFila((casa / "dados/korva/fila_pontuacoes").string());
    ASSERT_EQ(fila.pontuacoes.size(), 1u);
    EXPECT_EQ(fila.pontuacoes[0].mapa, numeroMapa("mapas/vazio.txt"));
    EXPECT_EQ(fila.pontuacoes[0].utilizador, UTILIZADOR_OMISSAO);
    definirPastasJogo(PastasJogo{});
}

TEST_F(PartidaTest, AWholeDeliveryGameIsPlayedToItsScore) {
    mapa("entregas.txt", MAPA_ENTREGAS);
    ASSERT_TRUE(iniciarJogo(0));
    Nodo *b = no("B"), *c = no("C");
    Encomenda *e1 = encomenda("E1"), *e2 = encomenda("E2"), *e3 = encomenda("E3");
    ASSERT_TRUE(b && c && e1 && e2 && e3);
    ASSERT_EQ(carga.numPecas, 7);

    // Planning: the route A -> B -> C, as the route planner would give it (and remembered as its answer).
    // Planning is free.
    esperar(100);
    jogo->viagem.percurso = {b, c};
    jogo->viagem.rotaGps = {jogo->viagem.percurso, noDoCamiao(*jogo), 0};

    // g with the parcels in the staging area opens the bay.
    teclado('g', 0, 0);
    const long inicio = ms;
    ASSERT_EQ(jogo->estado, ESTADO_CARGA);
    EXPECT_EQ(carga.mensagem, MENSAGEM_CARREGAR_TUDO);
    // Each parcel waits beside the door and is pushed in through it, then to its row; the deepest first.
    ASSERT_TRUE(arrastar(e3, {{0, -1}, {0, 2}}));
    ASSERT_TRUE(arrastar(e2, {{-4, 3}, {-4, 2}}));
    testing::internal::CaptureStdout();
    const bool carregou = arrastar(e1, {{-14, 2}, {-8, 2}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nAll loaded!!!\n");
    ASSERT_TRUE(carregou);
    EXPECT_TRUE(e1->dentro && e2->dentro && e3->dentro);

    // g again: away along the route, with the chase camera.
    teclado('g', 0, 0);
    ASSERT_EQ(jogo->estado, ESTADO_CONDUCAO);
    EXPECT_EQ(camara.modo, CAMARA_PERSEGUICAO);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, b);

    // A pause in the menu halfway to B: the game stands still and its time does not count.
    esperar(60);
    const Vec3 antesDaPausa = jogo->viagem.camioes[0]->posicao;
    teclado(ESC, 0, 0);
    const long pausa = ms;
    ASSERT_EQ(jogo->estado, ESTADO_MENU);
    esperar(70);
    EXPECT_EQ(jogo->viagem.camioes[0]->posicao.x, antesDaPausa.x);
    teclado(ESC, 0, 0);  // resume
    const long retoma = ms;
    ASSERT_EQ(jogo->estado, ESTADO_CONDUCAO);

    // B is a delivery point: the truck stops there and the bay opens.
    enquanto(ESTADO_CONDUCAO);
    ASSERT_EQ(jogo->estado, ESTADO_CARGA);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, b);
    EXPECT_TRUE(chegouAoNo(*jogo, *b));
    EXPECT_EQ(carga.mensagem, "");
    teclado('g', 0, 0);  // nothing unloaded yet
    EXPECT_EQ(carga.mensagem, MENSAGEM_DESCARREGAR_AQUI);
    EXPECT_EQ(jogo->estado, ESTADO_CARGA);
    ASSERT_TRUE(arrastar(e1, {{-8, 2}, {-16, 2}}));  // out through the door
    teclado('g', 0, 0);
    ASSERT_EQ(jogo->estado, ESTADO_CONDUCAO);
    ASSERT_EQ(jogo->viagem.entregues.size(), 1u);
    EXPECT_EQ(jogo->viagem.entregues[0].get(), e1);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, c);

    // Up the hill to C, the last delivery point and the end of the route.
    enquanto(ESTADO_CONDUCAO);
    ASSERT_EQ(jogo->estado, ESTADO_CARGA);
    EXPECT_TRUE(chegouAoNo(*jogo, *c));
    EXPECT_EQ(jogo->viagem.camioes[0]->posicao.z, c->posZ);
    ASSERT_TRUE(arrastar(e2, {{-4, 2}, {-16, 2}}));
    ASSERT_TRUE(arrastar(e3, {{0, 2}, {-10, 2}, {-10, -3}, {-16, -3}}));
    teclado('g', 0, 0);  // delivers both; with the route run out the game is back in planning
    const long fim = ms;
    ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_TRUE(jogo->viagem.encomendas.empty());
    EXPECT_EQ(jogo->viagem.entregues.size(), 3u);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, c);
    janelaTeste.limpar();
    testing::internal::CaptureStdout();
    tick();  // the next game tick ends the game
    const std::string saida = testing::internal::GetCapturedStdout();

    // The score is the whole seconds between the first g and the last delivery, less the pause.
    const int pontuacao = segundosEntre(inicio, fim) - segundosEntre(pausa, retoma);
    EXPECT_EQ(jogo->viagem.tempoDecorrido, pontuacao);
    RecordProperty("pontuacao", pontuacao);
    // It holds at least the 32 units of road between the junctions at 2 units a second, and the 8 seconds
    // of dragging pieces.
    EXPECT_GE(pontuacao, 16 + 8);
    EXPECT_EQ(saida, "FIM DO JOGO\nPONTUACAO: " + std::to_string(pontuacao) + "\n");
    EXPECT_EQ(jogo->estado, ESTADO_MENU);
    EXPECT_EQ(menu.ecraMenu, ECRA_RANKING);
    // The route driven was the GPS's, through two stops: the summary compares it once, not per stop.
    ASSERT_EQ(menu.linhasResumo.size(), 4u);
    EXPECT_EQ(menu.linhasResumo[2], "Percurso: 40 (o do GPS: 40, +0 %)");
    EXPECT_EQ(janelaTeste.dormidoMs, 1500u);
    EXPECT_TRUE(janelaTeste.passivoInstalado);
}

}  // namespace

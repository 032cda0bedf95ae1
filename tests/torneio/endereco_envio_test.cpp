// tests/torneio/endereco_envio_test.cpp — where the game submits (command line, environment, default)
// and the submission that runs beside the window's thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "espera.h"
#include "servidor_teste.h"
#include "torneio/torneio.h"

TEST(EnderecoTorneio, OnlyHttpAndHttpsUrlsAreAccepted) {
    const struct {
        std::string url;
        bool valido;
    } casos[] = {
        {"http://localhost:8080/WS/WsAPI.php", true},
        {"http://10.0.0.7/WS/WsAPI.php", true},
        {"http://torneio.example", true},
        {"https://torneio.example/WS/WsAPI.php", true},
        {"https://", false},
        {"ftp://torneio.example/", false},
        {"http://", false},
        {"http:///WS/WsAPI.php", false},
        {"localhost:8080", false},
        {"http://exemplo .pt/", false},
        {"http://x/\n", false},
        {"http://" + std::string(TAMANHO_MAXIMO_ENDERECO, 'a'), false},
    };
    for (const auto& caso : casos) EXPECT_EQ(enderecoTorneioValido(caso.url), caso.valido) << caso.url;
}

TEST(EnderecoTorneio, CommandLineThenEnvironmentThenDefault) {
    definirEnderecoTorneio("");
    ::unsetenv("KORVA_TORNEIO");
    EXPECT_EQ(enderecoTorneio(), ENDERECO_TORNEIO_PADRAO);
    ::setenv("KORVA_TORNEIO", "http://ambiente:9000/WS/WsAPI.php", 1);
    EXPECT_EQ(enderecoTorneio(), "http://ambiente:9000/WS/WsAPI.php");

    char programa[] = "korva", opcao[] = "--torneio", url[] = "http://linha:7000/WS/WsAPI.php",
         outra[] = "-sync";
    char* argv[] = {programa, opcao, url, outra, nullptr};
    int argc = 4;
    lerOpcaoTorneio(argc, argv);
    ASSERT_EQ(argc, 2);  // the window system sees only its own options
    EXPECT_STREQ(argv[1], "-sync");
    EXPECT_EQ(argv[2], nullptr);
    EXPECT_EQ(enderecoTorneio(), "http://linha:7000/WS/WsAPI.php");

    definirEnderecoTorneio("ftp://errado");
    testing::internal::CaptureStdout();
    EXPECT_EQ(enderecoTorneio(), ENDERECO_TORNEIO_PADRAO);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("inválido"), std::string::npos);
    definirEnderecoTorneio("");
    ::unsetenv("KORVA_TORNEIO");
}

TEST(EnvioPontuacao, RunsBesideTheCallerAndHandsOverTheLines) {
    ServidorTeste servidor(respostaHttp(envelopeSoap(
        "<setResultadosResponse xmlns=\"" KORVA_TORNEIO_NS
        "\"><setResultadosResult><Classificacao><Posicao>1"
        "</Posicao><Nome>Ana</Nome><Pontuacao>77</Pontuacao></Classificacao></setResultadosResult>"
        "</setResultadosResponse>")));
    EnvioPontuacao envio(servidor.endpoint(), 77);
    for (int i = 0; i < 1000 && !envio.terminado(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(envio.terminado());
    EXPECT_TRUE(envio.resposta().sucesso);
    EXPECT_EQ(envio.resposta().linhas, std::vector<std::string>{"   77.00 Ana 1"});
}

TEST(EnvioPontuacao, DroppingAnUnfinishedSubmissionDoesNotWaitForTheService) {
    {
        ServidorTeste mudo("");
        const auto inicio = std::chrono::steady_clock::now();
        {
            EnvioPontuacao envio(mudo.endpoint(), 5);
            // The call is under way: the service has the score and the call waits for an answer.
            EXPECT_TRUE(esperarQue([&] { return mudo.pedidos().size() == 1; }));
            EXPECT_FALSE(envio.terminado());
        }
        // Far less than the receive time-out: the owner let go without joining the waiting thread.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(TEMPO_RECEPCAO_S));
        EXPECT_EQ(chamadasTorneioVivas(), 1);  // the abandoned call goes on beside
    }
    // The silent service is gone: the abandoned call ends by itself, before the program does.
    for (int i = 0; i < 1000 && chamadasTorneioVivas() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(chamadasTorneioVivas(), 0);
}

// tests/tools/korva_torneio_test.cpp — the korva-torneio program as scripts use it: servir until
// SIGTERM, enviar with its output and exit status, the database kept across a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "comando.h"
#include "servidor_processo.h"
#include "servidor_teste.h"

namespace {

namespace fs = std::filesystem;

using Execucao = ResultadoComando;

Execucao correr(const std::string& comando) {
    return correrComando(comando);
}

Execucao enviar(const std::string& argumentos) {
    return correr(std::string(KORVA_TORNEIO_EXE) + " enviar " + argumentos + " 2>/dev/null");
}

// An operator's command with its standard error in the output; `entrada` is piped to standard input.
Execucao operador(const std::string& argumentos, const std::string& entrada = "") {
    return correr("printf '%s' '" + entrada + "' | " + std::string(KORVA_TORNEIO_EXE) + " " + argumentos +
                  " 2>&1");
}

}  // namespace

TEST(KorvaTorneio, ServesUntilSigtermAndKeepsScoresAcrossARestart) {
    const fs::path pasta = fs::temp_directory_path() / ("korva_torneio_prog_" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    const std::string base = (pasta / "torneio.db").string();
    {
        Servidor servidor(base);
        ASSERT_FALSE(servidor.endpoint.empty());
        EXPECT_EQ(enviar("--endpoint " + servidor.endpoint + " 30").saida, "   30.00 Jogador 1\n");
        const Execucao segunda = enviar("--endpoint " + servidor.endpoint + " 12");
        EXPECT_EQ(segunda.estado, 0);
        EXPECT_EQ(segunda.saida, "   12.00 Jogador 1\n   30.00 Jogador 2\n");
        EXPECT_EQ(servidor.parar(), 0);  // a clean stop on SIGTERM
    }
    Servidor outra(base);
    ASSERT_FALSE(outra.endpoint.empty());
    EXPECT_EQ(enviar("--endpoint " + outra.endpoint + " 20").saida,
              "   12.00 Jogador 1\n   20.00 Jogador 2\n   30.00 Jogador 3\n");
    outra.parar();
    fs::remove_all(pasta);
}

TEST(KorvaTorneio, EnviarFailsWithTheReportOrRefusesBadArguments) {
    const Execucao semServico = enviar("--endpoint http://127.0.0.1:1/WS/WsAPI.php 30");
    EXPECT_EQ(semServico.estado, 1);
    EXPECT_EQ(semServico.saida.rfind("SOAP 1.2 fault ", 0), 0u) << semServico.saida;
    EXPECT_NE(semServico.saida.find("\"Connection refused\"\nDetail: "), std::string::npos)
        << semServico.saida;

    for (const char* errado : {"", "dez", "30 40", "--endpoint ftp://x/ 30", "inf"}) {
        EXPECT_EQ(enviar(errado).estado, 2) << errado;
    }
}

TEST(KorvaTorneio, EnviarExitsOneWhenTheReplyHasNoRanking) {
    for (const std::string& corpo : {envelopeSoap(""), envelopeSoap("").substr(0, 60)}) {
        ServidorTeste servidor(respostaHttp(corpo));
        const Execucao e = enviar("--endpoint " + servidor.endpoint() + " 30");
        EXPECT_EQ(e.estado, 1) << corpo;
        EXPECT_NE(e.saida.find("\nDetail: "), std::string::npos) << e.saida;
    }
}

TEST(KorvaTorneio, OperatorRunsAClosedTournament) {
    const fs::path pasta =
        fs::temp_directory_path() / ("korva_torneio_operador_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string bd = " --bd " + (pasta / "t.db").string();

    EXPECT_EQ(operador("jogadores" + bd).estado, 1);  // no such file yet: nothing created
    EXPECT_FALSE(fs::exists(pasta / "t.db"));
    const Execucao ana = operador("jogador-adicionar" + bd + " 2 Ana", "senha-da-ana\n");
    EXPECT_EQ(ana.estado, 0);
    EXPECT_EQ(ana.saida, "Jogador 2 (Ana) adicionado\n");
    EXPECT_EQ(fs::status(pasta / "t.db").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(operador("jogador-adicionar" + bd + " 3 Bruno", "senha-do-bruno").estado, 0);
    const Execucao criado =
        operador("torneio-criar" + bd +
                 " --mapa 1 --nome 'Taça LAN' --inicio 2026-01-01 --fim 2099-12-31T23:00:00Z --fechado");
    EXPECT_EQ(criado.saida,
              "Torneio 2 (Taça LAN) criado: mapa 1, de 2026-01-01T00:00:00Z a 2099-12-31T23:00:00Z, "
              "fechado\n");
    EXPECT_EQ(operador("jogadores" + bd).saida,
              "1\tJogador\tsem senha\n2\tAna\tcom senha\n3\tBruno\tcom senha\n");
    EXPECT_NE(operador("torneios" + bd)
                  .saida.find("2\tTaça LAN\tmapa 1\t2026-01-01T00:00:00Z\t2099-12-31T23:00:00Z\tfechado"),
              std::string::npos);

    // Bad input: one line, exit 1, nothing changed.
    const struct {
        const char* argumentos;
        const char* entrada;
    } erradas[] = {
        {"jogador-adicionar %s 2 Outra", "senha-longa"},  // id taken
        {"jogador-adicionar %s 0 Zero", "senha-longa"},
        {"jogador-adicionar %s 5 Curta", "curta"},
        {"jogador-adicionar %s 5 ''", "senha-longa"},
        {"torneio-criar %s --mapa 1 --nome X --inicio 2026-02-30 --fim 2027-01-01", ""},
        {"torneio-criar %s --mapa 1 --nome X --inicio 2027-01-01 --fim 2026-01-01", ""},
        {"torneio-criar %s --mapa -1 --nome X --inicio 2026-01-01 --fim 2027-01-01", ""},
        {"torneio-criar %s --mapa 1 --inicio 2026-01-01 --fim 2027-01-01", ""},
        {"resultados %s 99", ""},
        {"resultado-remover %s 12345", ""},
        {"banir %s 77", ""},
        {"banir %s 2 --depressa", ""},
    };
    for (const auto& caso : erradas) {
        std::string argumentos = caso.argumentos;
        argumentos.replace(argumentos.find("%s"), 2, bd.substr(1));
        const Execucao e = operador(argumentos, caso.entrada);
        EXPECT_EQ(e.estado, 1) << argumentos;
        EXPECT_EQ(std::count(e.saida.begin(), e.saida.end(), '\n'), 1) << argumentos << ": " << e.saida;
        EXPECT_EQ(e.saida.rfind("korva-torneio: ", 0), 0u) << e.saida;
    }
    EXPECT_EQ(operador("jogadores" + bd).saida,
              "1\tJogador\tsem senha\n2\tAna\tcom senha\n3\tBruno\tcom senha\n");

    // The players submit with their credentials from the environment; the command line carries none.
    Servidor servidor((pasta / "t.db").string());
    ASSERT_FALSE(servidor.endpoint.empty());
    const std::string comoAna =
        "KORVA_TORNEIO_JOGADOR=2 KORVA_TORNEIO_SENHA=senha-da-ana KORVA_TORNEIO_ID=2 ";
    const std::string comoBruno =
        "KORVA_TORNEIO_JOGADOR=3 KORVA_TORNEIO_SENHA=senha-do-bruno KORVA_TORNEIO_ID=2 ";
    const std::string enviarA =
        std::string(KORVA_TORNEIO_EXE) + " enviar --endpoint " + servidor.endpoint + " ";
    EXPECT_EQ(correr(comoAna + enviarA + "30").saida, "   30.00 Ana 1\n");
    EXPECT_EQ(correr(comoBruno + enviarA + "20").saida, "   20.00 Bruno 1\n   30.00 Ana 2\n");
    EXPECT_EQ(correr(enviarA + "--torneio 2 10 2>&1").estado, 1);  // no credentials
    EXPECT_EQ(operador("resultados" + bd + " 2").saida.substr(0, 21), "2\tjogador 3\tmapa 1\t20");

    // The operator removes Bruno's result and bans Ana: the ranking shows neither.
    EXPECT_EQ(operador("resultado-remover" + bd + " 2").saida, "Resultado 2 removido\n");
    EXPECT_EQ(operador("banir" + bd + " 2").saida, "Jogador 2 banido\n");
    EXPECT_EQ(correr(comoAna + enviarA + "5").estado, 1);
    EXPECT_EQ(correr(comoBruno + enviarA + "25").saida, "   25.00 Bruno 1\n");
    EXPECT_EQ(operador("desbanir" + bd + " 2").saida, "Jogador 2 readmitido\n");
    EXPECT_EQ(correr(comoBruno + enviarA + "26").saida, "   25.00 Bruno 1\n   30.00 Ana 2\n");
    servidor.parar();
    fs::remove_all(pasta);
}

// A PostgreSQL URI's password never reaches the output, whether the database answers or not.
TEST(KorvaTorneio, APasswordInTheDatabaseUriIsNeverPrinted) {
    for (const std::string& comando :
         {std::string("servir --porta 0 --bd postgresql://korva:segredo@127.0.0.1:1/torneio"),
          std::string("jogadores --bd 'postgresql://korva@127.0.0.1:1/torneio?password=segredo'"),
          std::string("migrar --de /nao/existe.db --para postgresql://korva:segredo@127.0.0.1:1/t")}) {
        const Execucao e = operador(comando);
        EXPECT_EQ(e.estado, 1) << comando << "\n" << e.saida;
        EXPECT_EQ(e.saida.find("segredo"), std::string::npos) << comando << "\n" << e.saida;
        EXPECT_NE(e.saida.find("korva-torneio: "), std::string::npos) << e.saida;
    }
}

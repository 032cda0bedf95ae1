// tests/tools/korva_torneio_test.cpp — the korva-torneio program as scripts use it: servir until
// SIGTERM, enviar with its output and exit status, the database kept across a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "servidor_processo.h"

namespace {

namespace fs = std::filesystem;

struct Execucao {
    std::string saida;
    int estado;
};

Execucao enviar(const std::string& argumentos) {
    FILE* p =
        ::popen((std::string(KORVA_TORNEIO_EXE) + " enviar " + argumentos + " 2>/dev/null").c_str(), "r");
    Execucao e{"", -1};
    if (!p) return e;
    char bloco[1024];
    size_t n;
    while ((n = std::fread(bloco, 1, sizeof bloco, p)) > 0) e.saida.append(bloco, n);
    const int estado = ::pclose(p);
    e.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return e;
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

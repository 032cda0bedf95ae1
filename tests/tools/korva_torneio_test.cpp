// tests/tools/korva_torneio_test.cpp — the korva-torneio program as scripts use it: servir until
// SIGTERM, enviar with its output and exit status, the database kept across a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// `korva-torneio servir` on a free port, its standard output read through a pipe.
class Servidor {
  public:
    explicit Servidor(const std::string& base) {
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(tubo[1], 1);
            ::close(tubo[0]);
            ::execl(KORVA_TORNEIO_EXE, "korva-torneio", "servir", "--porta", "0", "--bd", base.c_str(),
                    nullptr);
            ::_exit(127);
        }
        ::close(tubo[1]);
        saida_ = ::fdopen(tubo[0], "r");
        char linha[512] = "";
        // "korva-torneio: a servir em http://127.0.0.1:PORT/WS/WsAPI.php (base ...)"
        if (saida_ && std::fgets(linha, sizeof linha, saida_)) {
            const std::string texto = linha;
            const size_t inicio = texto.find("http://"), fim = texto.find(" (base");
            if (inicio != std::string::npos && fim != std::string::npos)
                endpoint = texto.substr(inicio, fim - inicio);
        }
    }
    // SIGTERM, then the exit status.
    int parar() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int estado = 0;
        ::waitpid(pid_, &estado, 0);
        pid_ = -1;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    ~Servidor() {
        parar();
        if (saida_) std::fclose(saida_);
    }
    std::string endpoint;

  private:
    pid_t pid_ = -1;
    FILE* saida_ = nullptr;
};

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

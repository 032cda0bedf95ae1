// tests/tools/servidor_processo.h — the real tournament service, `korva-torneio servir`, started by a test
// on a free port and stopped (SIGTERM) when the object goes.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// `korva-torneio servir` on a free port, its standard output read through a pipe.
class Servidor {
  public:
    // `ambiente` ("NAME=VALUE", may be empty) is added to the service's environment.
    explicit Servidor(const std::string& base, const std::string& ambiente = "") {
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(tubo[1], 1);
            ::close(tubo[0]);
            if (!ambiente.empty()) ::putenv(const_cast<char*>(ambiente.c_str()));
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

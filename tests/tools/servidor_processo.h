// tests/tools/servidor_processo.h — the real tournament service, `korva-torneio servir`, started by a test
// on a free port and stopped (SIGTERM) when the object goes, or when the thread that started it dies.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// `korva-torneio servir` on a free port, its standard output read through a pipe.
class Servidor {
  public:
    // `ambiente` ("NAME=VALUE", may be empty) is added to the service's environment; `opcoes` follow
    // "servir --porta 0 --bd BASE" on its command line.
    explicit Servidor(const std::string& base, const std::string& ambiente = "",
                      const std::vector<std::string>& opcoes = {}) {
        std::vector<std::string> argumentos = {"korva-torneio", "servir", "--porta", "0", "--bd", base};
        argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
        std::vector<char*> argv;
        for (std::string& a : argumentos) argv.push_back(a.data());
        argv.push_back(nullptr);
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        const pid_t pai = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test or benchmark that crashes (or is killed) never leaves a service behind. The signal
            // follows the thread that forked, so start services from a thread that outlives them.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != pai) ::_exit(127);  // the parent had already gone
            ::dup2(tubo[1], 1);
            ::close(tubo[0]);
            if (!ambiente.empty()) ::putenv(const_cast<char*>(ambiente.c_str()));
            ::execv(KORVA_TORNEIO_EXE, argv.data());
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
    int parar() { return matar(SIGTERM); }
    // The signal, then the exit status (-1 when it did not exit normally, or runs no longer).
    int matar(int sinal) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, sinal);
        int estado = 0;
        ::waitpid(pid_, &estado, 0);
        pid_ = -1;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    ~Servidor() {
        parar();
        if (saida_) std::fclose(saida_);
    }
    // The process id, or -1 when it runs no longer.
    pid_t pid() const { return pid_; }
    std::string endpoint;

  private:
    pid_t pid_ = -1;
    FILE* saida_ = nullptr;
};

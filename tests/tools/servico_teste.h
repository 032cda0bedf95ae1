// tests/tools/servico_teste.h — the tournament service in the test's own process: on a free loopback port,
// serving on its own thread for the object's lifetime.
#pragma once

#include <string>
#include <thread>
#include <utility>

#include "servico_torneio.h"

class ServicoTeste {
  public:
    explicit ServicoTeste(ConfiguracaoServico c)
        : servico(std::move(c)), fio([this] { servico.executar(); }) {}
    ~ServicoTeste() {
        servico.parar();
        fio.join();
    }
    ServicoTeste(const ServicoTeste&) = delete;
    ServicoTeste& operator=(const ServicoTeste&) = delete;

    std::string endpoint(const std::string& esquema = "http", const std::string& host = "127.0.0.1") const {
        return esquema + "://" + host + ":" + std::to_string(servico.porta()) + CAMINHO_SERVICO;
    }
    ServicoTorneio servico;

  private:
    std::thread fio;
};

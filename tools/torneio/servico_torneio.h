// tools/torneio/servico_torneio.h — the tournament service: SOAP 1.2 over HTTP on one address and port,
// one thread per connection up to a limit, every request bounded in size and time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "base_torneio.h"

class WsApiSoap12Service;

// Where the service answers.
inline constexpr const char* CAMINHO_SERVICO = "/WS/WsAPI.php";

struct ConfiguracaoServico {
    std::string endereco = "127.0.0.1";  // the address to listen on
    int porta = 8080;                    // 0 picks a free port
    std::string ficheiroBase = "torneio.db";
    int maximoLigacoes = 32;                 // more at once are answered 503 and closed
    size_t tamanhoMaximoPedido = 64 * 1024;  // a longer request is refused
    int tempoLimiteS = 5;                    // each send or receive on a connection
    int tempoTotalS = 10;                    // reading one whole request
};

class ServicoTorneio {
  public:
    // Opens the database and binds the socket; throws std::runtime_error with the reason when it cannot.
    explicit ServicoTorneio(ConfiguracaoServico configuracao);
    // Stops accepting and waits for the connections being served (their time-outs bound the wait).
    ~ServicoTorneio();
    ServicoTorneio(const ServicoTorneio&) = delete;
    ServicoTorneio& operator=(const ServicoTorneio&) = delete;

    int porta() const { return porta_; }
    BaseTorneio& base() { return base_; }
    // Accepts and serves connections until parar(); returns 0, or 1 after an accept failure.
    int executar();
    // Safe from another thread and from a signal handler.
    void parar() { parar_.store(true); }
    // Requests refused because too many connections were open.
    long recusadas() const { return recusadas_.load(); }

  private:
    void atenderLigacao(WsApiSoap12Service* ligacao);

    ConfiguracaoServico configuracao_;
    BaseTorneio base_;
    std::unique_ptr<WsApiSoap12Service> mestre_;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<long> recusadas_{0};
    std::mutex mutex_;
    std::condition_variable livre_;
    int activas_ = 0;  // connections being served, under mutex_
};

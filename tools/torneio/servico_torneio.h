// tools/torneio/servico_torneio.h — the tournament service: SOAP 1.2 over HTTP (or HTTPS) on one address
// and port, connections served by a pool of threads, every request bounded in size and time, connections
// counted per client address, and limits on failed logins and on submissions.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base_torneio.h"

class WsApiSoap12Service;

// Where the service answers.
inline constexpr const char* CAMINHO_SERVICO = "/WS/WsAPI.php";

struct ConfiguracaoServico {
    std::string endereco = "127.0.0.1";       // the address to listen on
    int porta = 8080;                         // 0 picks a free port
    std::string ficheiroBase = "torneio.db";  // a SQLite file, or a postgresql:// URI
    int maximoLigacoes = 64;                  // more at once are answered 503 and closed
    int maximoPorEndereco = 4;                // connections one client address may hold at once
    size_t tamanhoMaximoPedido = 64 * 1024;   // a longer request is refused
    int tempoLimiteS = 3;                     // each send or receive on a connection
    int tempoTotalS = 5;                      // the whole request (TLS handshake, head and body)
    // Both set: the service speaks TLS with this certificate (chain, PEM) and private key (PEM).
    std::string certificadoTls, chaveTls;
    // Failed logins (the login message or a closed tournament's credentials): at most this many per
    // client address and per player in each window; beyond them the password is not even checked.
    int falhasPorEndereco = 5;
    int falhasPorJogador = 10;
    int janelaFalhasS = 300;
    // Submissions per client address per minute (a burst of this many, then one every 60/N s); 0 = none.
    int submissoesPorMinuto = 30;
};

// Counts per key in a bucket that refills at a steady rate: at most `capacidade` at once, and then one
// every `periodo / capacidade`. Safe from any thread; keys whose bucket is full again are forgotten.
class Limitador {
  public:
    Limitador(int capacidade, std::chrono::steady_clock::duration periodo);
    // True when the key may act once more (nothing is spent).
    bool disponivel(const std::string& chave);
    // Spends one; false (and nothing spent) when none is left.
    bool gastar(const std::string& chave);
    // Gives one back (up to the capacity), for an attempt that turned out not to count.
    void devolver(const std::string& chave);
    // Seconds until the key may act again (0 when it may now).
    int segundosAteLivre(const std::string& chave);

  private:
    struct Balde {
        double fichas;
        std::chrono::steady_clock::time_point actualizado;
    };
    Balde& balde(const std::string& chave, std::chrono::steady_clock::time_point agora);
    int capacidade_;
    std::chrono::steady_clock::duration periodo_;
    std::mutex mutex_;
    std::map<std::string, Balde> baldes_;
};

class ServicoTorneio {
  public:
    // Opens the database, sets up TLS when asked and binds the socket; throws std::runtime_error with
    // the reason when it cannot.
    explicit ServicoTorneio(ConfiguracaoServico configuracao);
    // Stops accepting and waits for the connections being served (their deadlines bound the wait).
    ~ServicoTorneio();
    ServicoTorneio(const ServicoTorneio&) = delete;
    ServicoTorneio& operator=(const ServicoTorneio&) = delete;

    int porta() const { return porta_; }
    bool tls() const { return tls_; }
    BaseTorneio& base() { return *base_; }
    const ConfiguracaoServico& configuracao() const { return configuracao_; }
    // Accepts and serves connections until parar(); returns 0, or 1 after an accept failure.
    int executar();
    // Safe from another thread and from a signal handler.
    void parar() { parar_.store(true); }
    // Connections refused because too many were open (in all, or from their address).
    long recusadas() const { return recusadas_.load(); }
    // Connections being served now (admitted and not yet closed).
    int ligacoesAbertas();

    Limitador& submissoes() { return submissoes_; }
    Limitador& falhasEndereco() { return falhasEndereco_; }
    Limitador& falhasJogador() { return falhasJogador_; }

    // What the service knows of one connection while it is served.
    struct Ligacao {
        ServicoTorneio* servico = nullptr;
        std::string endereco;  // the client's address, as text
        int socket = -1;
        std::chrono::steady_clock::time_point prazo;  // the whole request must have arrived by then
        std::atomic<bool> pedidoLido{false};          // past the deadline only while still reading
        bool expulsa = false;                         // closed to make room for another address
        std::string recebido;                         // the raw request, kept for strict checks
        int contentLength = 0;                        // Content-Length headers seen
        bool cabecalhoInvalido = false;               // a bad Content-Length or a body encoding
        bool terminada = false;                       // no more bytes: the peer closed or time ran out
        std::string host;                             // the Host header, as sent
        std::string
            nomeJogador;  // the player's name of the request being read (X-Korva-Jogador); may be empty
    };

  private:
    // One accepted connection waiting for a thread: the socket and what the accept learnt of the peer.
    struct Tarefa {
        int socket = -1;
        sockaddr_storage par{};
        size_t tamanhoPar = 0;
        unsigned int ip = 0, ip6[4] = {0, 0, 0, 0};
        int porta = 0;
        std::shared_ptr<Ligacao> estado;
    };
    // Serves one connection on the thread's own toolkit context, left ready for the next one.
    void atenderLigacao(WsApiSoap12Service& contexto, Tarefa tarefa);
    // Under mutex_: true when a connection from `endereco` may start now (perhaps by closing one of the
    // address that holds the most).
    bool admitir(const std::string& endereco);
    // Under mutex_: shuts the sockets of connections still reading past their deadline.
    void fecharAtrasadas();

    ConfiguracaoServico configuracao_;
    std::unique_ptr<BaseTorneio> base_;
    std::unique_ptr<WsApiSoap12Service> mestre_;
    int porta_ = 0;
    bool tls_ = false;
    std::atomic<bool> parar_{false};
    std::atomic<long> recusadas_{0};
    Limitador submissoes_;
    Limitador falhasEndereco_;
    Limitador falhasJogador_;
    std::mutex mutex_;
    std::condition_variable livre_;
    // Connections are served by a pool of threads kept between connections (making a thread per
    // connection costs more than serving most requests); about as many as connections are served at once.
    // Each thread keeps one toolkit context for all its connections: a context is some 160 KiB, and
    // copying a fresh one for every connection cost more CPU than the rest of the accept.
    void trabalhar(std::unique_ptr<WsApiSoap12Service> contexto);
    std::mutex tarefasMutex_;
    std::condition_variable haTarefa_;
    std::list<Tarefa> tarefas_;
    std::vector<std::thread> fios_;
    int fiosLivres_ = 0;
    bool fechar_ = false;
    std::list<std::shared_ptr<Ligacao>> ligacoes_;  // being served, under mutex_
};

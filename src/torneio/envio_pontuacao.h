// torneio/envio_pontuacao.h — score submissions running beside the window's thread, so that a slow or
// silent service never stops redrawing or input: one score on its own, or the player's queue of waiting
// scores sent oldest first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "cliente_torneio.h"
#include "credenciais_torneio.h"

// What the queue's sending did to the score the caller waits for.
enum class DesfechoEnvio {
    Enviada,        // answered: `resposta` holds the ranking
    Guardada,       // not sent now (no connection, time-out, 5xx): it stays in the queue
    Recusada,       // the service refused it: it left the queue
    SenhaRecusada,  // the service refused the player's password: it stays in the queue
};

// The queue's sending: who sends, where the queue is, which score's answer is awaited.
struct TarefaFila {
    std::string endpoint;
    std::string ficheiroFila;
    std::string nomeJogador;  // named to the service in a header; empty: none
    int utilizador = UTILIZADOR_TORNEIO;
    std::string senhaMd5;   // not empty: login before the first score, and HTTP Basic on every call (only
                            // over https or to this machine: elsewhere nothing is sent and all stays)
    int64_t aguardada = 0;  // the queue number of the score whose answer is awaited; 0: none
};

struct ResultadoEnvio {
    DesfechoEnvio desfecho = DesfechoEnvio::Guardada;
    RespostaTorneio resposta;  // the awaited score's answer (its ranking, or the refusal's report)
    int torneio = 0;           // the tournament it went to, and its name when the service listed it
    std::string nomeTorneio;
    int enviadas = 0;  // scores of the queue answered by this sending, the awaited one included
};

// Starts at once on its own thread, which makes, uses and frees its own client: no toolkit object is
// shared between threads. The owner polls `terminado` and then reads `resposta` / `resultado`.
class EnvioPontuacao {
  public:
    // One score to the endpoint, no queue: with the player's credentials (credenciaisTorneio, read on the
    // caller's thread) when set, which name the player and tournament, else the seeded player, map 1 and
    // tournament 1.
    EnvioPontuacao(std::string endpoint, double pontuacao);
    // One score as given, with no queue; `senhaMd5` not empty: sent with the player's credentials.
    EnvioPontuacao(std::string endpoint, PedidoPontuacao pedido, std::string nomeJogador = {},
                   std::string senhaMd5 = {});
    // Sends the queue in `tarefa.ficheiroFila`, oldest first. Only one sending of a queue file runs at a
    // time, in this process or another: a second waits for the first (a lock beside the file).
    explicit EnvioPontuacao(TarefaFila tarefa);
    // Never waits for the service: a call still running is left to end by its time-outs, and its answer
    // goes nowhere (a queue entry it was sending stays or leaves by that answer).
    ~EnvioPontuacao();
    EnvioPontuacao(const EnvioPontuacao&) = delete;
    EnvioPontuacao& operator=(const EnvioPontuacao&) = delete;

    bool terminado() const;
    // Only meaningful once terminado() is true.
    const RespostaTorneio& resposta() const;
    const ResultadoEnvio& resultado() const;

  private:
    EnvioPontuacao(std::string endpoint, double pontuacao,
                   const std::optional<CredenciaisTorneio>& credenciais);

    struct Estado;
    std::shared_ptr<Estado> estado_;  // shared with the thread, which may outlive this object
    std::thread fio_;
};

// The calls whose threads are still running, those abandoned by their owner included (tests wait for none).
int chamadasTorneioVivas();

// The sending itself, on the caller's thread (the thread above runs this). Refused scores leave the queue
// with one console line each.
ResultadoEnvio enviarFila(const TarefaFila& tarefa);

// The map's tournaments fetched beside the window's thread, with the same time-outs as a submission.
class ConsultaTorneios {
  public:
    ConsultaTorneios(std::string endpoint, std::string nomeJogador, int utilizador, int mapa);
    ~ConsultaTorneios();
    ConsultaTorneios(const ConsultaTorneios&) = delete;
    ConsultaTorneios& operator=(const ConsultaTorneios&) = delete;

    int mapa() const { return mapa_; }
    bool terminado() const;
    const RespostaTorneios& resposta() const;

  private:
    struct Estado;
    std::shared_ptr<Estado> estado_;
    std::thread fio_;
    int mapa_;
};

// The ranking row that is the player's score just sent: the first with the player's name and that score;
// -1 when none is (the name is the service's default "Jogador" when the player has none).
int linhaDoJogador(const std::vector<Classificacao>& linhas, const std::string& nome, double pontuacao);
// The line the ranking screen shows about the score's fate; empty when it was simply answered.
std::string avisoDesfecho(const ResultadoEnvio& resultado);
// A tournament's dates as "dd/mm/aaaa – dd/mm/aaaa" (UTC).
std::string datasTorneio(const TorneioListado& torneio);

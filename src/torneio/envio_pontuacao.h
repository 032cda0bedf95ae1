// torneio/envio_pontuacao.h — one score submission running beside the window's thread, so that a slow
// or silent service never stops redrawing or input.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "torneio/cliente_torneio.h"

// Starts at once on its own thread (with the player's credentials, credenciaisTorneio, when set), which
// makes, uses and frees its own client: no toolkit object is shared between threads. The owner polls
// `terminado` and then reads `resposta`.
class EnvioPontuacao {
  public:
    EnvioPontuacao(std::string endpoint, double pontuacao);
    // Never waits for the service: a call still running is left to end by its time-outs, and its answer
    // goes nowhere.
    ~EnvioPontuacao();
    EnvioPontuacao(const EnvioPontuacao&) = delete;
    EnvioPontuacao& operator=(const EnvioPontuacao&) = delete;

    bool terminado() const;
    // The answer; only meaningful once terminado() is true.
    const RespostaTorneio& resposta() const;

  private:
    struct Estado;
    std::shared_ptr<Estado> estado_;  // shared with the thread, which may outlive this object
    std::thread fio_;
};

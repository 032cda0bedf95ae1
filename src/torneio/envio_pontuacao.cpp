// torneio/envio_pontuacao.cpp — the submission thread and the hand-over of its answer.
#include "torneio/envio_pontuacao.h"

#include <atomic>

struct EnvioPontuacao::Estado {
    std::atomic<bool> terminado{false};
    RespostaTorneio resposta;  // written by the thread before `terminado`, read by the owner after it
};

EnvioPontuacao::EnvioPontuacao(std::string endpoint, double pontuacao) : estado_(std::make_shared<Estado>()) {
    fio_ = std::thread([estado = estado_, endpoint = std::move(endpoint), pontuacao] {
        RespostaTorneio resposta;
        {
            std::unique_ptr<ClienteTorneio> cliente = criarClienteTorneio(endpoint);
            resposta = submeterResultados(cliente.get(), pontuacao);
        }
        estado->resposta = std::move(resposta);
        estado->terminado.store(true, std::memory_order_release);
    });
}

EnvioPontuacao::~EnvioPontuacao() {
    if (!fio_.joinable()) return;
    if (terminado())
        fio_.join();
    else
        fio_.detach();  // holds only its share of `estado_`; the time-outs end it
}

bool EnvioPontuacao::terminado() const {
    return estado_->terminado.load(std::memory_order_acquire);
}

const RespostaTorneio& EnvioPontuacao::resposta() const {
    return estado_->resposta;
}

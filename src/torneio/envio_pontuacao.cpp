// torneio/envio_pontuacao.cpp — the submission thread and the hand-over of its answer.
#include "torneio/envio_pontuacao.h"

#include <atomic>
#include <optional>

#include "torneio/credenciais_torneio.h"

struct EnvioPontuacao::Estado {
    std::atomic<bool> terminado{false};
    RespostaTorneio resposta;  // written by the thread before `terminado`, read by the owner after it
};

EnvioPontuacao::EnvioPontuacao(std::string endpoint, double pontuacao) : estado_(std::make_shared<Estado>()) {
    // Read here, on the caller's thread: the player's credentials make the score theirs (a closed
    // tournament needs them); without them the game submits as its fixed player.
    std::optional<CredenciaisTorneio> credenciais = credenciaisTorneio();
    fio_ = std::thread(
        [estado = estado_, endpoint = std::move(endpoint), pontuacao, credenciais = std::move(credenciais)] {
            RespostaTorneio resposta;
            {
                std::unique_ptr<ClienteTorneio> cliente = criarClienteTorneio(endpoint);
                Submissao submissao;
                submissao.pontuacao = pontuacao;
                if (cliente && credenciais) {
                    cliente->definirCredenciais(credenciais->utilizador, credenciais->senha);
                    submissao.utilizador = credenciais->utilizador;
                    submissao.torneio = credenciais->torneio;
                }
                resposta = submeterResultados(cliente.get(), submissao);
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

// janela/relogio.cpp — the end of a game's submission: one exchange with the tournament on its own thread,
// whose answer the game tick hands to the ranking screen.
#include "janela/relogio.h"

#include <cstdio>
#include <memory>

#include "menus/menu.h"
#include "partida/janela.h"
#include "torneio/endereco_torneio.h"
#include "torneio/envio_pontuacao.h"

namespace {

// The submission of the last end of game while its answer is awaited.
std::unique_ptr<EnvioPontuacao> envioEmCurso;

}  // namespace

void enviarPontuacao(int32_t pontuacao) {
    envioEmCurso = std::make_unique<EnvioPontuacao>(enderecoTorneio(), static_cast<double>(pontuacao));
}

bool recolherRanking() {
    if (!envioEmCurso || !envioEmCurso->terminado()) return false;
    const RespostaTorneio& resposta = envioEmCurso->resposta();
    if (!resposta.relatorioFalha.empty()) {
        std::fputs(resposta.relatorioFalha.c_str(), stdout);
        std::fflush(stdout);
    }
    menu.linhasRanking = resposta.linhas;
    menu.rankingPendente = false;
    envioEmCurso.reset();
    janela().pedirRedesenho();
    return true;
}

bool rankingEmEspera() {
    return envioEmCurso != nullptr;
}

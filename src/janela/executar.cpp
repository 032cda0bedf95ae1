// janela/executar.cpp — carrying out the rules' answers on the window, and the game's timers.
#include "executar.h"

#include <cstdio>
#include <cstdlib>

#include "definicoes_jogador.h"
#include "desenho/desenho.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "relogio.h"
#include "som.h"
#include "torneio_jogador.h"

void executar(const Efeitos& efeitos) {
    if (efeitos.mapaNovo) {
        invalidarCena();  // the compiled scene belongs to the map just replaced
        janela().prepararMapa();
    }
    if (efeitos.jogoNovo) enquadrarMapa();  // planning starts with the whole map in view
    if (efeitos.estadoMudou) {
        // The chase camera follows the truck on the road; planning looks at the whole map.
        if (jogo->estado == ESTADO_CONDUCAO) camara.modo = CAMARA_PERSEGUICAO;
        if (jogo->estado == ESTADO_PLANEAMENTO) camara.modo = CAMARA_LIVRE;
        janela().movimentoPassivo(jogo->estado == ESTADO_MENU);
        janela().redimensionar();
    }
    if (!efeitos.aviso.empty()) mostrarAviso(efeitos.aviso);
    if (efeitos.fimDeJogo) {
        enviarPontuacao(jogo->viagem.tempoDecorrido);
        janela().dormir(1500);
        recolherRanking();  // the answer often arrives during the pause
    }
    if (efeitos.accaoTorneio != ENTRADA_NENHUMA) executarAccaoTorneio(efeitos.accaoTorneio);
    if (efeitos.definicoes) aplicarEGuardarDefinicoes();
    if (efeitos.redesenhar) janela().pedirRedesenho();
    if (efeitos.sair) {
        // A tournament call may still be running beside the window (its time-outs end it); tearing down the
        // program's statics under it would crash on the way out, so only the output is flushed.
        std::fflush(nullptr);
        std::quick_exit(0);
    }
}

void mudarEstado(Estado estado) {
    executar(mudarEstado(*jogo, estado));
}

bool iniciarMapa(const std::string& caminho) {
    const Efeitos efeitos = iniciarMapa(*jogo, caminho);
    executar(efeitos);
    return efeitos.mapaNovo;
}

bool iniciarJogo(int32_t n) {
    const Efeitos efeitos = iniciarJogo(*jogo, n);
    executar(efeitos);
    return efeitos.mapaNovo;
}

void executarAccaoMenu() {
    executar(executarAccaoMenu(*jogo));
}

void sairParaMenu() {
    executar(sairParaMenu(*jogo));
}

void confirmarCarga() {
    executar(confirmarCarga(*jogo));
}

void escolherNo(unsigned nome) {
    executar(escolherNo(*jogo, nome));
}

void tickJogo(int) {
    janela().agendar(PERIODO_JOGO_MS, tickJogo, 0);
    recolherRanking();
    Efeitos efeitos = passoJogo(*jogo, rankingEmEspera());
    if (passarTempoAviso(PERIODO_JOGO_MS)) efeitos.redesenhar = true;  // the notice's time is up
    executar(efeitos);
}

void tickRelogio(int) {
    janela().agendar(PERIODO_RELOGIO_MS, tickRelogio, 0);
    executar(passoRelogio(*jogo));
}

void tickMusica(int) {
    janela().agendar(PERIODO_MUSICA_MS, tickMusica, 0);
    tocarMusica();
}

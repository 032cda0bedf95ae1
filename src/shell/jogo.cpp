// shell/jogo.cpp — the state machine, starting a game on a map, the menu's actions and the game's keys.
#include "shell/jogo.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cargo/carga.h"
#include "menus/menu.h"
#include "partida/janela.h"
#include "render/camara.h"
#include "route/base_conhecimento.h"
#include "route/gps.h"
#include "shell/ajuda_baia.h"
#include "shell/autopiloto.h"
#include "shell/conducao.h"
#include "shell/relogio.h"
#include "shell/rota_gps.h"
#include "shell/som.h"
#include "world/catalogo.h"
#include "world/constantes.h"
#include "world/mapa.h"

namespace {

const char* const FICHEIRO_BASE = "bc.pl";

void recusarMapa(const std::string& caminho, const std::string& motivo) {
    std::printf("Mapa \"%s\" recusado: %s\n", caminho.c_str(), motivo.c_str());
    std::fflush(stdout);
}

// Day or night by the hour; the cloudy flag of the first weather record picks the cloudy set.
int32_t escolherCeu(int32_t hora, bool nublado) {
    return (horaDeDia(hora) ? 0 : 12) + (nublado ? 6 : 0);
}

}  // namespace

void mudarEstado(int32_t estado) {
    switch (estado) {
        case ESTADO_MENU:
            jogo->estado = ESTADO_MENU;
            janela().movimentoPassivo(true);
            break;
        case ESTADO_CONDUCAO:
            modoCamara = CAMARA_PERSEGUICAO;
            jogo->estado = ESTADO_CONDUCAO;
            janela().movimentoPassivo(false);
            break;
        case ESTADO_CARGA:
            jogo->estado = ESTADO_CARGA;
            limparMensagemCarga();
            janela().movimentoPassivo(false);
            break;
        case ESTADO_PLANEAMENTO:
            modoCamara = CAMARA_LIVRE;
            jogo->estado = ESTADO_PLANEAMENTO;
            janela().movimentoPassivo(false);
            break;
        default:
            break;
    }
    janela().redimensionar();
}

bool iniciarMapa(const std::string& caminho) {
    if (caminho.empty()) {
        recusarMapa(caminho, ErroFicheirosMapa().what());
        return false;
    }
    // The map is checked before anything of the running game is replaced.
    MapaLido mapa = lerMapa(caminho);
    const std::string motivo = motivoMapaInjogavel(mapa);
    if (!motivo.empty()) {
        recusarMapa(caminho, motivo);
        return false;
    }

    jogo->percurso.clear();  // its nodes belong to the map being replaced
    jogo->nodoAnterior = jogo->nodoActual = jogo->nodoSeguinte = nullptr;
    escreverBaseConhecimento(mapa, FICHEIRO_BASE);
    instalarMapa(std::move(mapa), jogo->grafo->nodos, jogo->grafo->ramos, jogo->restricoes, jogo->camioes,
                 jogo->encomendas, jogo->relogios, jogo->meteorologia);

    const Grafo& grafo = *jogo->grafo;
    const int32_t inicio = grafo.indiceNodo(jogo->camioes[0]->noInicio);
    jogo->nodoActual = grafo.nodo(inicio);
    jogo->nodoAnterior = grafo.nodo(inicio == 0 ? 1 : 0);
    jogo->nodoSeguinte = nullptr;
    jogo->nomeMapa = caminho;
    jogo->jogoIniciado = true;
    jogo->horaInicial = jogo->relogios[0]->hora;
    jogo->minutoInicial = jogo->relogios[0]->minuto;
    colocarCamiao();
    mudarEstado(ESTADO_PLANEAMENTO);
    return true;
}

bool iniciarJogo(int32_t n) {
    const bool noCatalogo = n >= 0 && static_cast<size_t>(n) < ficheirosMapas.size();
    if (!iniciarMapa(noCatalogo ? ficheirosMapas[static_cast<size_t>(n)] : std::string())) return false;

    // A new game is a new score: the clock and the delivered parcels start again.
    jogo->tempoDecorrido = 0;
    jogo->entregues.clear();
    prepararCarga(jogo->encomendas, jogo->entregues);
    limparAjudaCarga();
    esquecerPercursoGps();
    // A map without weather is played under a clear sky.
    const bool semMeteorologia = jogo->meteorologia.empty();
    if (semMeteorologia) {
        std::printf("Mapa \"%s\" sem meteorologia: céu limpo\n", jogo->nomeMapa.c_str());
        std::fflush(stdout);
    }
    indiceCeu = escolherCeu(jogo->horaInicial, !semMeteorologia && jogo->meteorologia[0]->nublado);
    return true;
}

void executarAccaoMenu() {
    const int codigo = menu.accaoPendente;
    if (codigo < 1 || codigo > 99) return;
    switch (codigo) {
        case ENTRADA_INICIAR:
            menu.ecraMenu = ECRA_MAPAS;
            menu.realce = ENTRADA_MAPA;
            janela().pedirRedesenho();
            break;
        case ENTRADA_TORNEIOS:
            menu.ecraMenu = ECRA_TORNEIOS;
            menu.realce = ENTRADA_TORNEIO_1;
            janela().pedirRedesenho();
            break;
        case ENTRADA_CONTINUAR:
            mudarEstado(estadoGuardado);
            break;
        case ENTRADA_SETA_ESQUERDA:
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + 1) % numMapas : 0;
            break;
        case ENTRADA_SETA_DIREITA:
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + numMapas - 1) % numMapas : 0;
            break;
        case ENTRADA_MAPA:
            menu.accaoPendente = 0;
            if (!iniciarJogo(menu.mapaSeleccionado)) break;  // refused: the map choice stays on screen
            menu.ecraMenu = ECRA_PRINCIPAL;
            mudarEstado(ESTADO_PLANEAMENTO);
            break;
        case ENTRADA_TORNEIO_1:
        case ENTRADA_TORNEIO_1 + 1:
        case ENTRADA_TORNEIO_3:
            menu.accaoPendente = 0;
            // There is nothing to drive before a map is loaded: a tournament then starts the selected map.
            if (jogo->camioes.empty()) {
                if (!iniciarJogo(menu.mapaSeleccionado)) break;
            }
            jogo->jogoIniciado = true;
            menu.ecraMenu = ECRA_PRINCIPAL;
            mudarEstado(ESTADO_CONDUCAO);
            break;
        case ENTRADA_SAIR:
            std::exit(0);
        default:
            break;
    }
}

void sairParaMenu() {
    estadoGuardado = jogo->estado;
    mudarEstado(ESTADO_MENU);
    menu.accaoPendente = 0;
}

void confirmarCarga() {
    if (!jogo) return;
    const ResultadoCarga resultado = decidirCarga(jogo->estado, jogo->nodoSeguinte);
    // The bay screen redraws for its answer; leaving straight from planning needs no bay frame.
    const bool naBaia = resultado.abrirBaia || jogo->estado == ESTADO_CARGA;
    if (resultado.abrirBaia) mudarEstado(ESTADO_CARGA);  // empties the message line
    if (resultado.mensagem) definirMensagem(resultado.mensagem);
    if (resultado.partir) {
        // Chase camera, driving state, next route node (back to planning if there is none).
        mudarEstado(ESTADO_CONDUCAO);
        avancarPercurso();
    }
    if (naBaia) janela().pedirRedesenho();
}

void consultarGps() {
    Nodo* inicio = jogo->nodoSeguinte ? jogo->nodoSeguinte : jogo->nodoActual;
    if (!inicio || !jogo->prolog || !jogo->grafo) {
        avisarSemPercurso();
        return;
    }
    const int32_t minutos = jogo->tempoDecorrido / 60;
    std::vector<Nodo*> percurso;
    std::vector<std::string> fora;
    if (!percursoDoGps(minutos, *jogo->prolog, *inicio, jogo->entregues, *jogo->grafo, percurso, fora)) {
        avisarSemPercurso();
        return;
    }
    jogo->percurso = std::move(percurso);
    avisarInalcancaveis(fora);
}

void tickJogo(int) {
    janela().agendar(PERIODO_JOGO_MS, tickJogo, 0);
    if (jogo->estado == ESTADO_PLANEAMENTO && jogo->encomendas.empty()) terminarJogo();
    if (jogo->estado == ESTADO_CONDUCAO) {
        tickConducao();
        janela().pedirRedesenho();
    }
    tickAjudaBaia();
    tickAutopiloto();
    anguloRotacao += 5;
    if (anguloRotacao >= 360) anguloRotacao = 0;
}

void tickMusica(int) {
    janela().agendar(PERIODO_MUSICA_MS, tickMusica, 0);
    tocarMusica();
}

void fimBuzina(int) {
    buzinaActiva = false;
}

// janela/jogo.cpp — the state machine, starting a game on a map, the menu's actions and the game's keys.
#include "janela/jogo.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "carga/carga.h"
#include "desenho/aviso.h"
#include "desenho/camara.h"
#include "desenho/geracao_cena.h"
#include "janela/ajuda_baia.h"
#include "janela/autopiloto.h"
#include "janela/conducao.h"
#include "janela/relogio.h"
#include "janela/rota_gps.h"
#include "janela/som.h"
#include "janela/torneio_jogador.h"
#include "menus/menu.h"
#include "mundo/catalogo.h"
#include "mundo/constantes.h"
#include "mundo/mapa.h"
#include "mundo/pastas.h"
#include "partida/janela.h"
#include "rota/base_conhecimento.h"
#include "rota/gps.h"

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
    escreverBaseConhecimento(mapa, ficheiroEscrito(FICHEIRO_BASE));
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
    invalidarCena();  // the compiled scene belongs to the map just replaced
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
    enquadrarMapa();  // planning starts with the whole map in view
    return true;
}

namespace {

// Starts catalogue entry n and leaves the menu for planning; a refused map keeps the menu as it is.
void jogarMapa(int32_t n) {
    menu.accaoPendente = 0;
    if (!iniciarJogo(n)) return;
    menu.mapaSeleccionado = n;
    mostrarMenuPrincipal();  // what ESC comes back to; no stale highlight for Enter
}

// The catalogue entry of the map last played, or the selected one when it is no longer listed.
int32_t indiceMapaJogado() {
    for (size_t i = 0; i < ficheirosMapas.size(); ++i) {
        if (ficheirosMapas[i] == jogo->nomeMapa) return static_cast<int32_t>(i);
    }
    return menu.mapaSeleccionado;
}

}  // namespace

void executarAccaoMenu() {
    const int codigo = menu.accaoPendente;
    if (codigo < 1 || codigo > 99) return;
    if (codigo >= ENTRADA_TORNEIO_1 && codigo < ENTRADA_TORNEIO_1 + MAXIMO_TORNEIOS_MENU) {
        menu.accaoPendente = 0;
        escolherTorneio(codigo - ENTRADA_TORNEIO_1);  // the next game's score on this map goes there
        return;
    }
    switch (codigo) {
        case ENTRADA_INICIAR:
            menu.ecraMenu = ECRA_MAPAS;
            menu.realce = ENTRADA_MAPA;
            menu.accaoPendente = 0;
            janela().pedirRedesenho();
            break;
        case ENTRADA_TORNEIOS:
            abrirTorneios(menu.mapaSeleccionado);
            break;
        case ENTRADA_JOGADOR:
            abrirEcraJogador();
            break;
        case ENTRADA_CAMPO_NOME:
        case ENTRADA_CAMPO_TORNEIO:
        case ENTRADA_CAMPO_SENHA:
            menu.jogador.campo = codigo;
            menu.accaoPendente = 0;
            janela().pedirRedesenho();
            break;
        case ENTRADA_GUARDAR_JOGADOR:
            menu.accaoPendente = 0;
            guardarEcraJogador();
            break;
        case ENTRADA_CONTINUAR:
            // A finished game is not resumed: the menu offers a new one instead.
            if (!jogo->jogoIniciado) break;
            mostrarMenuPrincipal();
            mudarEstado(estadoGuardado);
            break;
        case ENTRADA_SETA_ESQUERDA:  // back through the maps
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + numMapas - 1) % numMapas : 0;
            if (menu.ecraMenu == ECRA_TORNEIOS) abrirTorneios(menu.mapaSeleccionado);
            janela().pedirRedesenho();
            break;
        case ENTRADA_SETA_DIREITA:  // forward through the maps
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + 1) % numMapas : 0;
            if (menu.ecraMenu == ECRA_TORNEIOS) abrirTorneios(menu.mapaSeleccionado);
            janela().pedirRedesenho();
            break;
        case ENTRADA_MAPA:
            jogarMapa(menu.mapaSeleccionado);  // refused: the map choice stays on screen
            break;
        case ENTRADA_JOGAR_DE_NOVO:
            jogarMapa(indiceMapaJogado());
            break;
        case ENTRADA_MENU_PRINCIPAL:
            mostrarMenuPrincipal();
            janela().pedirRedesenho();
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
    mostrarMenuPrincipal();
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

bool consultarGps() {
    Nodo* inicio = jogo->nodoSeguinte ? jogo->nodoSeguinte : jogo->nodoActual;
    if (!inicio || !jogo->prolog || !jogo->grafo) {
        avisarSemPercurso();
        return false;
    }
    const int32_t minutos = jogo->tempoDecorrido / 60;
    std::vector<Nodo*> percurso;
    std::vector<std::string> fora;
    if (!percursoDoGps(minutos, *jogo->prolog, *inicio, jogo->entregues, *jogo->grafo, percurso, fora)) {
        avisarSemPercurso();
        return false;
    }
    jogo->percurso = std::move(percurso);
    avisarInalcancaveis(fora);
    return true;
}

void tickJogo(int) {
    janela().agendar(PERIODO_JOGO_MS, tickJogo, 0);
    if (jogo->estado == ESTADO_PLANEAMENTO && jogo->encomendas.empty()) terminarJogo();
    recolherRanking();
    if (jogo->estado == ESTADO_CONDUCAO) tickConducao();
    tickAjudaBaia();
    tickAutopiloto();
    anguloRotacao += 5;
    if (anguloRotacao >= 360) anguloRotacao = 0;
    if (passarTempoAviso(50)) janela().pedirRedesenho();  // the notice's time is up: take it off
    // The 3D states animate on this tick (the truck, the turning labels): it asks for their next frame.
    if (jogo->estado == ESTADO_CONDUCAO || jogo->estado == ESTADO_PLANEAMENTO) janela().pedirRedesenho();
}

void tickMusica(int) {
    janela().agendar(PERIODO_MUSICA_MS, tickMusica, 0);
    tocarMusica();
}

void fimBuzina(int) {
    buzinaActiva = false;
}

// partida/inicio.cpp — starting a map and a game: the map checked, its knowledge base written, the trip set.
#include <cstdio>

#include "carga/carga.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "partida.h"
#include "rota/rota.h"

namespace {

const char* const FICHEIRO_BASE = "bc.pl";

void recusarMapa(const std::string& caminho, const std::string& motivo) {
    std::printf("Mapa \"%s\" recusado: %s\n", caminho.c_str(), motivo.c_str());
    std::fflush(stdout);
}

}  // namespace

Efeitos iniciarMapa(Jogo& jogo, const std::string& caminho) {
    if (caminho.empty()) {
        recusarMapa(caminho, ErroFicheirosMapa().what());
        return {};
    }
    // The map is checked before anything of the running game is replaced.
    MapaLido lido = lerMapa(caminho);
    const std::string motivo = motivoMapaInjogavel(lido);
    if (!motivo.empty()) {
        recusarMapa(caminho, motivo);
        return {};
    }
    escreverBaseConhecimento(lido, ficheiroEscrito(FICHEIRO_BASE));

    // The trip's nodes point into the map being replaced: both go together.
    MapaDoJogo mapa;
    mapa.nomeMapa = caminho;
    mapa.grafo->nodos = std::move(lido.nodos);
    mapa.grafo->ramos = std::move(lido.ramos);
    mapa.restricoes = std::move(lido.restricoes);
    mapa.relogios = std::move(lido.relogios);
    mapa.meteorologia = std::move(lido.meteorologia);
    mapa.horaInicial = mapa.relogios[0]->hora;
    mapa.minutoInicial = mapa.relogios[0]->minuto;
    Viagem viagem;
    viagem.encomendas = std::move(lido.encomendas);
    viagem.camioes = std::move(lido.camioes);
    viagem.entregues = std::move(jogo.viagem.entregues);  // a new game, not a new map, starts them again
    viagem.tempoDecorrido = jogo.viagem.tempoDecorrido;
    jogo.viagem = std::move(viagem);
    jogo.mapa = std::move(mapa);

    const Grafo& grafo = *jogo.mapa.grafo;
    const int32_t inicio = grafo.indiceNodo(jogo.viagem.camioes[0]->noInicio);
    jogo.viagem.nodoActual = grafo.nodo(inicio);
    jogo.viagem.nodoAnterior = grafo.nodo(inicio == 0 ? 1 : 0);
    jogo.viagem.jogoIniciado = menu.jogoEmCurso = true;
    colocarCamiao(jogo);
    Efeitos efeitos = mudarEstado(jogo, ESTADO_PLANEAMENTO);
    efeitos.mapaNovo = true;
    return efeitos;
}

Efeitos iniciarJogo(Jogo& jogo, int32_t n) {
    const bool noCatalogo = n >= 0 && static_cast<size_t>(n) < ficheirosMapas.size();
    Efeitos efeitos = iniciarMapa(jogo, noCatalogo ? ficheirosMapas[static_cast<size_t>(n)] : std::string());
    if (!efeitos.mapaNovo) return efeitos;
    efeitos.jogoNovo = true;

    // A new game is a new score: the clock and the delivered parcels start again.
    jogo.viagem.tempoDecorrido = 0;
    jogo.viagem.entregues.clear();
    prepararCarga(jogo.viagem.encomendas);
    limparAjudaCarga();
    // A map without weather is played under a clear sky.
    if (jogo.mapa.meteorologia.empty()) {
        std::printf("Mapa \"%s\" sem meteorologia: céu limpo\n", jogo.mapa.nomeMapa.c_str());
        std::fflush(stdout);
    }
    return efeitos;
}

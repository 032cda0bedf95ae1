// janela/ajuda_baia.cpp — the bay help seen from the game: its context, keys and tick.
#include "janela/ajuda_baia.h"

#include "janela/jogo.h"
#include "partida/janela.h"

ContextoCarga contextoCarga() {
    ContextoCarga contexto;
    const Nodo* aqui = jogo->nodoSeguinte ? jogo->nodoSeguinte : jogo->nodoActual;
    contexto.paragens = ordemParagens(nullptr, jogo->percurso, jogo->encomendas, *jogo->grafo, aqui);
    // Key g delivers at the node the truck drives to or stands at (see confirmarCarga).
    if (jogo->nodoSeguinte) contexto.noActual = jogo->nodoSeguinte->idNodo;
    return contexto;
}

void teclaAjudaBaia(unsigned char tecla) {
    if (jogo->estado != ESTADO_CARGA) return;
    if (tecla == TECLA_LUGAR) {
        alternarLugarAjuda();
        actualizarLugarAjuda(contextoCarga());
    } else if (tecla == TECLA_ARRUMAR) {
        if (ajudaCarga.emCurso)
            pararArrumacao();
        else
            iniciarArrumacao(contextoCarga());
    }
    janela().pedirRedesenho();
}

void tickAjudaBaia() {
    if (jogo->estado != ESTADO_CARGA) return;
    if (ajudaCarga.emCurso) {
        passoArrumacao(contextoCarga());
        janela().pedirRedesenho();
    } else if (ajudaCarga.mostrarLugar) {
        const bool antes = ajudaCarga.temLugar;
        const auto celulas = ajudaCarga.celulasLugar;
        actualizarLugarAjuda(contextoCarga());
        if (antes != ajudaCarga.temLugar || celulas != ajudaCarga.celulasLugar) janela().pedirRedesenho();
    }
}

// partida/carga_jogo.cpp — the bay seen from the game: key g, the bay help's keys and its step.
#include "carga/carga.h"
#include "partida.h"

Efeitos confirmarCarga(Jogo& jogo) {
    const bool naBaia = jogo.estado == ESTADO_CARGA;
    if (!naBaia && jogo.estado != ESTADO_PLANEAMENTO) return {};
    const ResultadoCarga resultado =
        decidirCarga(naBaia, jogo.viagem.nodoSeguinte, jogo.viagem.encomendas, jogo.viagem.entregues);
    Efeitos efeitos;
    // The bay screen redraws for its answer; leaving straight from planning needs no bay frame.
    efeitos.redesenhar = resultado.abrirBaia || naBaia;
    if (resultado.abrirBaia) efeitos |= mudarEstado(jogo, ESTADO_CARGA);  // empties the message line
    if (resultado.mensagem) definirMensagem(resultado.mensagem);
    if (resultado.partir) {
        // Chase camera, driving state, next route node (back to planning if there is none).
        contarPercursoAPartir(jogo);
        efeitos |= mudarEstado(jogo, ESTADO_CONDUCAO);
        efeitos |= avancarPercurso(jogo);
    }
    return efeitos;
}

ContextoCarga contextoCarga(const Jogo& jogo) {
    ContextoCarga contexto;
    contexto.paragens = ordemParagens(nullptr, jogo.viagem.percurso, jogo.viagem.encomendas, *jogo.mapa.grafo,
                                      noDoCamiao(jogo));
    // Key g delivers at the node the truck drives to (see confirmarCarga).
    if (jogo.viagem.nodoSeguinte) contexto.noActual = jogo.viagem.nodoSeguinte->idNodo;
    return contexto;
}

Efeitos teclaAjudaBaia(Jogo& jogo, unsigned char tecla) {
    if (jogo.estado != ESTADO_CARGA) return {};
    if (tecla == TECLA_LUGAR) {
        alternarLugarAjuda();
        actualizarLugarAjuda(contextoCarga(jogo));
    } else if (tecla == TECLA_ARRUMAR) {
        if (ajudaCarga.emCurso)
            pararArrumacao();
        else
            iniciarArrumacao(contextoCarga(jogo));
    }
    Efeitos efeitos;
    efeitos.redesenhar = true;
    return efeitos;
}

// On every game tick in the bay: one step of the running help, or the outline kept up to date.
Efeitos passoAjudaBaia(Jogo& jogo) {
    Efeitos efeitos;
    if (jogo.estado != ESTADO_CARGA) return efeitos;
    if (ajudaCarga.emCurso) {
        passoArrumacao(contextoCarga(jogo));
        efeitos.redesenhar = true;
    } else if (ajudaCarga.mostrarLugar) {
        const bool antes = ajudaCarga.temLugar;
        const auto celulas = ajudaCarga.celulasLugar;
        actualizarLugarAjuda(contextoCarga(jogo));
        efeitos.redesenhar = antes != ajudaCarga.temLugar || celulas != ajudaCarga.celulasLugar;
    }
    return efeitos;
}

// partida/estado.cpp — the state machine, ESC and the menu's actions.
#include <cstdio>

#include "carga/carga.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "partida.h"

Efeitos& Efeitos::operator|=(const Efeitos& outro) {
    redesenhar = redesenhar || outro.redesenhar;
    estadoMudou = estadoMudou || outro.estadoMudou;
    mapaNovo = mapaNovo || outro.mapaNovo;
    jogoNovo = jogoNovo || outro.jogoNovo;
    fimDeJogo = fimDeJogo || outro.fimDeJogo;
    sair = sair || outro.sair;
    definicoes = definicoes || outro.definicoes;
    if (!outro.aviso.empty()) aviso = outro.aviso;  // the newest notice wins
    if (outro.accaoTorneio != ENTRADA_NENHUMA) accaoTorneio = outro.accaoTorneio;
    return *this;
}

Nodo* noDoCamiao(const Jogo& jogo) {
    return jogo.viagem.nodoSeguinte ? jogo.viagem.nodoSeguinte : jogo.viagem.nodoActual;
}

Efeitos mudarEstado(Jogo& jogo, Estado estado) {
    Efeitos efeitos;
    switch (estado) {
        case ESTADO_PLANEAMENTO:
            // The route planned now counts at its departure. The bay opened at a stop does not reset it: the
            // truck goes on along a route already counted.
            jogo.viagem.percursoPorContar = true;
            [[fallthrough]];
        case ESTADO_CARGA:
            if (estado == ESTADO_CARGA) limparMensagemCarga();
            [[fallthrough]];
        case ESTADO_MENU:
        case ESTADO_CONDUCAO:
            jogo.estado = estado;
            break;
        default:  // no such state: nothing changes but the projection
            break;
    }
    efeitos.estadoMudou = true;  // the window's projection, re-applied, brings the next frame
    return efeitos;
}

Efeitos sairParaMenu(Jogo& jogo) {
    jogo.estadoGuardado = jogo.estado;
    Efeitos efeitos = mudarEstado(jogo, ESTADO_MENU);
    mostrarMenuPrincipal();
    return efeitos;
}

namespace {

// Starts catalogue entry n and leaves the menu for planning; a refused map keeps the menu as it is.
Efeitos jogarMapa(Jogo& jogo, int32_t n) {
    menu.accaoPendente = ENTRADA_NENHUMA;
    Efeitos efeitos = iniciarJogo(jogo, n);
    if (!efeitos.mapaNovo) return efeitos;
    menu.mapaSeleccionado = n;
    mostrarMenuPrincipal();  // what ESC comes back to; no stale highlight for Enter
    return efeitos;
}

// The catalogue entry of the map last played, or the selected one when it is no longer listed.
int32_t indiceMapaJogado(const Jogo& jogo) {
    for (size_t i = 0; i < ficheirosMapas.size(); ++i) {
        if (ficheirosMapas[i] == jogo.mapa.nomeMapa) return static_cast<int32_t>(i);
    }
    return menu.mapaSeleccionado;
}

Efeitos mostrar(Ecra ecra, Entrada realce) {
    menu.ecraMenu = ecra;
    menu.realce = realce;
    menu.accaoPendente = ENTRADA_NENHUMA;
    Efeitos efeitos;
    efeitos.redesenhar = true;
    return efeitos;
}

}  // namespace

Efeitos executarAccaoMenu(Jogo& jogo) {
    const Entrada codigo = menu.accaoPendente;
    Efeitos efeitos;
    efeitos.redesenhar = true;
    switch (codigo) {
        case ENTRADA_NENHUMA:
        case ENTRADA_TITULO:  // a picture, not an entry
            return {};
        case ENTRADA_TORNEIO_1:
        case ENTRADA_TORNEIO_2:
        case ENTRADA_TORNEIO_3:
        case ENTRADA_TORNEIO_4:
        case ENTRADA_TORNEIO_5:
        case ENTRADA_TORNEIO_6:
            // A row of the list: the next game's score on this map goes to that tournament. Nothing starts.
            menu.accaoPendente = ENTRADA_NENHUMA;
            efeitos.accaoTorneio = codigo;
            return efeitos;
        case ENTRADA_INICIAR:
            return mostrar(ECRA_MAPAS, ENTRADA_MAPA);
        case ENTRADA_TORNEIOS:
            // The list comes from the service: the window fetches it for the selected map.
            efeitos |= mostrar(ECRA_TORNEIOS, ENTRADA_MENU_PRINCIPAL);
            efeitos.accaoTorneio = ENTRADA_TORNEIOS;
            return efeitos;
        case ENTRADA_CONTINUAR:
            // A finished game is not resumed: the menu offers a new one instead.
            if (!jogo.viagem.jogoIniciado) return {};
            mostrarMenuPrincipal();
            return mudarEstado(jogo, jogo.estadoGuardado);
        case ENTRADA_SETA_ESQUERDA:  // back through the maps
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + numMapas - 1) % numMapas : 0;
            if (menu.ecraMenu == ECRA_TORNEIOS) efeitos.accaoTorneio = ENTRADA_TORNEIOS;  // that map's list
            return efeitos;
        case ENTRADA_SETA_DIREITA:  // forward through the maps
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + 1) % numMapas : 0;
            if (menu.ecraMenu == ECRA_TORNEIOS) efeitos.accaoTorneio = ENTRADA_TORNEIOS;
            return efeitos;
        case ENTRADA_MAPA:
            return jogarMapa(jogo, menu.mapaSeleccionado);  // refused: the map choice stays on screen
        case ENTRADA_JOGAR_DE_NOVO:
            return jogarMapa(jogo, indiceMapaJogado(jogo));
        case ENTRADA_MENU_PRINCIPAL:
            mostrarMenuPrincipal();
            return efeitos;
        case ENTRADA_JOGADOR:
        case ENTRADA_GUARDAR_JOGADOR:
            menu.accaoPendente = ENTRADA_NENHUMA;
            efeitos.accaoTorneio = codigo;
            return efeitos;
        case ENTRADA_CAMPO_NOME:
        case ENTRADA_CAMPO_TORNEIO:
        case ENTRADA_CAMPO_SENHA:
            menu.accaoPendente = ENTRADA_NENHUMA;
            menu.jogador.campo = codigo;  // the keys now type into this field
            return efeitos;
        case ENTRADA_OUTRO_MAPA:
            menu.ecraMenu = ECRA_MAPAS;
            menu.realce = ENTRADA_MAPA;
            menu.accaoPendente = ENTRADA_NENHUMA;
            return efeitos;
        case ENTRADA_DEFINICOES:
            return mostrar(ECRA_DEFINICOES, ENTRADA_VOLUME_MUSICA);
        case ENTRADA_SAIR:
            // A game in progress is not thrown away on one click: the player is asked first.
            if (!jogo.viagem.jogoIniciado) {
                efeitos.sair = true;
                return efeitos;
            }
            menu.ecraMenu = ECRA_SAIR;
            menu.realce = ENTRADA_NAO_SAIR;
            menu.accaoPendente = ENTRADA_NENHUMA;
            return efeitos;
        case ENTRADA_NAO_SAIR:
            mostrarMenuPrincipal();
            return efeitos;
        case ENTRADA_SIM_SAIR:
            efeitos.sair = true;
            return efeitos;
        case ENTRADA_VOLUME_MUSICA:
        case ENTRADA_VOLUME_EFEITOS:
        case ENTRADA_MUDO:
        case ENTRADA_ECRA_CHEIO:
        case ENTRADA_TAMANHO_JANELA:
        case ENTRADA_MENOS_VOLUME_MUSICA:
        case ENTRADA_MENOS_VOLUME_EFEITOS:
        case ENTRADA_MENOS_MUDO:
        case ENTRADA_MENOS_ECRA_CHEIO:
        case ENTRADA_MENOS_TAMANHO_JANELA:
        case ENTRADA_MAIS_VOLUME_MUSICA:
        case ENTRADA_MAIS_VOLUME_EFEITOS:
        case ENTRADA_MAIS_MUDO:
        case ENTRADA_MAIS_ECRA_CHEIO:
        case ENTRADA_MAIS_TAMANHO_JANELA:
            if (menu.ecraMenu != ECRA_DEFINICOES || !entradaNoEcra(codigo)) return {};
            // A settings entry: the record changes here, the window applies and keeps it. At a limit
            // nothing changes and nothing is written.
            menu.accaoPendente = ENTRADA_NENHUMA;
            efeitos.definicoes = mudarDefinicao(codigo);
            return efeitos;
    }
    return {};  // a code that names no entry
}

// partida/jogo.h — the game record: the loaded map, the route, the truck's nodes, the state and the clock.
// Changing the state, the ticks and the menu's actions live with the window code (shell/jogo.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "rota/int386w.h"

// Game states: which screen is shown and which input is accepted. 0 is no state (nothing saved yet).
enum Estado : int32_t {
    ESTADO_MENU = 1,
    ESTADO_CONDUCAO = 2,
    ESTADO_CARGA = 3,
    ESTADO_PLANEAMENTO = 4,
};

// One instance for the whole run (global `jogo`). Map sections are replaced by every map load;
// `entregues` and `tempoDecorrido` are restarted by every new game.
struct Jogo {
    Jogo();

    std::unique_ptr<Int386w> prolog;  // the route planner's engine, loaded at start-up
    Lista<Encomenda> encomendas;      // parcels not yet delivered
    Lista<Encomenda> entregues;       // parcels delivered in this game
    Lista<Relogio> relogios;
    Lista<Restricao> restricoes;
    Lista<Camiao> camioes;  // element 0 is the player's truck
    Lista<Meteorologia> meteorologia;
    std::vector<Nodo*> percurso;  // the route still to drive; points into grafo->nodos
    Nodo* nodoAnterior = nullptr;
    Nodo* nodoActual = nullptr;
    Nodo* nodoSeguinte = nullptr;  // the node the truck drives towards; null after a map load
    std::string nomeMapa;
    int32_t estado = ESTADO_MENU;  // changed only by mudarEstado (shell/jogo.h)
    bool jogoIniciado = false;
    int32_t tempoDecorrido = 0;       // seconds of driving and loading: the score
    double comprimentoConduzido = 0;  // map units of the routes left on in this game
    double comprimentoGps = 0;        // the GPS's routes for those legs; -1 once a leg left without one
    bool percursoPorContar = false;   // a route planned since the last departure: it counts at the next
    int32_t horaInicial = 0;
    int32_t minutoInicial = 0;
    std::unique_ptr<Grafo> grafo;
};

extern Jogo* jogo;

// Globals that live for the run.
extern int32_t estadoGuardado;  // the state that ESC left; 0 before the first ESC
extern int32_t anguloRotacao;   // degrees, +5 every 50 ms, for the spinning labels
extern bool buzinaActiva;       // the horn sounded less than 3.2 s ago
extern int32_t indiceCeu;       // first sky-box texture of the chosen sky: 0, 6, 12 or 18

// shell/jogo.h — the game record: the loaded map, the route, the truck's nodes, the state and the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "route/int386w.h"
#include "world/mundo.h"

// Game states: which screen is shown and which input is accepted.
inline constexpr int32_t ESTADO_MENU = 1;
inline constexpr int32_t ESTADO_CONDUCAO = 2;
inline constexpr int32_t ESTADO_CARGA = 3;
inline constexpr int32_t ESTADO_PLANEAMENTO = 4;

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
    int32_t estado = ESTADO_MENU;
    bool jogoIniciado = false;
    int32_t tempoDecorrido = 0;  // seconds of driving and loading: the score
    int32_t horaInicial = 0;
    int32_t minutoInicial = 0;
    std::unique_ptr<Grafo> grafo;
};

extern Jogo* jogo;

// Shell globals that live for the run.
extern int32_t estadoGuardado;  // the state that ESC left; 0 before the first ESC
extern int32_t anguloRotacao;   // degrees, +5 every 50 ms, for the spinning labels
extern bool buzinaActiva;       // the horn sounded less than 3.2 s ago
extern int32_t indiceCeu;       // first sky-box texture of the chosen sky: 0, 6, 12 or 18

// Switches state with that state's side effects and re-applies the perspective projection.
void mudarEstado(int32_t estado);
// Loads a map file and sets the start members of the game. Refuses (one console line, false, nothing
// changed) a map that cannot be played.
bool iniciarMapa(const std::string& caminho);
// Starts a game on catalogue entry n. False when the map was refused; the game then stays in the menu.
bool iniciarJogo(int32_t n);
// Carries out the menu's pending action code.
void executarAccaoMenu();

// Timers, each re-registering itself first.
void tickJogo(int valor);     // 50 ms: end of game, one driving step, label animation
void tickRelogio(int valor);  // 1000 ms: the game clock
void tickMusica(int valor);   // 180 s: restarts the background music
void fimBuzina(int valor);    // 3.2 s after a horn: the horn may sound again

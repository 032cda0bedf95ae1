// partida/jogo.h — the game record, grouped by how long each part lives: the run, the loaded map, the trip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "rota/rota.h"

// Game states: which screen is shown and which input is accepted.
enum class Estado : int32_t {
    ESTADO_NENHUM = 0,  // nothing saved yet (the state ESC left, before the first ESC)
    ESTADO_MENU = 1,
    ESTADO_CONDUCAO = 2,
    ESTADO_CARGA = 3,
    ESTADO_PLANEAMENTO = 4,
};
using enum Estado;

// What a map load replaces, in one assignment.
struct MapaDoJogo {
    std::string nomeMapa;  // the map file's path as the catalogue lists it
    std::unique_ptr<Grafo> grafo = std::make_unique<Grafo>();
    Lista<Restricao> restricoes;
    Lista<Relogio> relogios;
    Lista<Meteorologia> meteorologia;
    int32_t horaInicial = 0;
    int32_t minutoInicial = 0;
};

// The GPS's last route, kept so the planning panel can measure the player's route against it.
struct RotaGps {
    std::vector<Nodo*> percurso;  // points into the loaded map's nodes
    const Nodo* inicio = nullptr;
    size_t entregues = 0;
};

// What a new game replaces: the parcels, the truck, the route and the score.
struct Viagem {
    Lista<Encomenda> encomendas;  // parcels not yet delivered
    Lista<Encomenda> entregues;   // parcels delivered in this game
    Lista<Camiao> camioes;        // element 0 is the player's truck
    std::vector<Nodo*> percurso;  // the route still to drive; points into the map's nodes
    Nodo* nodoAnterior = nullptr;
    Nodo* nodoActual = nullptr;
    Nodo* nodoSeguinte = nullptr;  // the node the truck drives towards; null before the first leg
    RotaGps rotaGps;
    bool jogoIniciado = false;        // a game is in progress (false again once it ended)
    int32_t tempoDecorrido = 0;       // seconds of driving and loading: the score
    double comprimentoConduzido = 0;  // map units of the routes left on in this game
    double comprimentoGps = 0;        // the GPS's routes for those legs; -1 once a leg left without one
    bool percursoPorContar = false;   // a route planned since the last departure: it counts at the next
};

// One instance for the whole run (global `jogo`). Only the game's rules (this folder) write it; drawing
// and the window read it.
struct Jogo {
    // comMotor false: the route planner's engine is not started here but by arrancarMotor, so the game's
    // window can show its first menu frame without waiting for it.
    explicit Jogo(bool comMotor = true);

    // Lives for the run.
    std::unique_ptr<Int386w> prolog;        // the route planner's engine, loaded at start-up
    Estado estado = ESTADO_MENU;            // changed only by mudarEstado
    Estado estadoGuardado = ESTADO_NENHUM;  // the state that ESC left

    MapaDoJogo mapa;
    Viagem viagem;
};

extern Jogo* jogo;

// Starts the route planner's engine unless it has already started.
void arrancarMotor(Jogo& jogo);

// The node the truck drives to, or stands on when it has no target yet: where a route or a click starts.
// Null before a map is loaded.
Nodo* noDoCamiao(const Jogo& jogo);

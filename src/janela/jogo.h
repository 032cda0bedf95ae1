// janela/jogo.h — the state machine, starting a game on a map, the menu's actions, key g and key d, timers.
#pragma once

#include <cstdint>
#include <string>

#include "partida/jogo.h"

// The one way the game's state changes: sets `jogo->estado` with the new state's side effects (camera
// mode, the menu's passive motion, the bay's message) and re-applies the perspective projection. An
// unknown state changes nothing but the projection.
void mudarEstado(int32_t estado);
// Loads a map file, writes its knowledge base ("bc.pl") and sets the start members of the game; the game
// goes to planning. Refuses (one console line, false, nothing changed) a map that cannot be played.
bool iniciarMapa(const std::string& caminho);
// Starts a game on catalogue entry n. False when the map was refused; the game then stays in the menu.
bool iniciarJogo(int32_t n);
// Carries out the menu's pending action code.
void executarAccaoMenu();
// ESC away from the menu: remembers the state left and shows the menu.
void sairParaMenu();
// Key g: acts on the bay's answer (leave for the road, open the bay, a message).
void confirmarCarga();
// Key d on the planning screen: asks the planner for the route from the node the truck drives towards (or
// stands on). When no route comes back prints the line "GPS não retornou nenhum nó", keeps the route it had
// and returns false.
bool consultarGps();

// Timers, each re-registering itself first.
void tickJogo(int valor);     // 50 ms: end of game, one driving step, label animation
void tickRelogio(int valor);  // 1000 ms: the game clock
void tickMusica(int valor);   // 180 s: restarts the background music
void fimBuzina(int valor);    // 3.2 s after a horn: the horn may sound again

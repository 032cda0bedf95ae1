// janela/jogo.h — the window's side of the game: runs a rule on the game record and carries out what it
// answers (camera, passive motion, projection, notices, redraws, a new map's sky and view, the end of a
// game's submission), and the timers that drive the game.
#pragma once

#include <cstdint>
#include <string>

#include "partida/partida.h"

// Carries out a rule's answer.
void executar(const Efeitos& efeitos);

// The rules of partida/partida.h on the one game record `jogo`, each carried out at once.
void mudarEstado(Estado estado);
bool iniciarMapa(const std::string& caminho);  // false when the map was refused
bool iniciarJogo(int32_t n);                   // false when the map was refused; the menu stays
void executarAccaoMenu();
void sairParaMenu();
void confirmarCarga();
void escolherNo(unsigned nome);

// Timers, each re-registering itself first.
void tickJogo(int valor);     // 50 ms: the game step, the notice's time, the tournament's answer
void tickRelogio(int valor);  // 1000 ms: the game clock
void tickMusica(int valor);   // 180 s: restarts the background music

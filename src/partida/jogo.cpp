// partida/jogo.cpp — the one game record of the run and the run's globals.
#include "partida/jogo.h"

Jogo* jogo = nullptr;
int32_t estadoGuardado = 0;
int32_t anguloRotacao = 0;
bool buzinaActiva = false;
int32_t indiceCeu = 0;

Jogo::Jogo() : prolog(std::make_unique<Int386w>()), grafo(std::make_unique<Grafo>()) {}

// partida/jogo.cpp — the one game record of the run.
#include "partida/jogo.h"

Jogo* jogo = nullptr;

Jogo::Jogo() : prolog(std::make_unique<Int386w>()) {}

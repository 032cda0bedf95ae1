// partida/jogo.cpp — the one game record of the run.
#include "jogo.h"

Jogo* jogo = nullptr;

Jogo::Jogo(bool comMotor) : prolog(comMotor ? std::make_unique<Int386w>() : nullptr) {}

void arrancarMotor(Jogo& jogo) {
    if (!jogo.prolog) jogo.prolog = std::make_unique<Int386w>();
}

// janela/autopiloto.h — `korva --demo [MAPA] [--acelerar N]`: the game plays a whole game by itself through
// its own functions and timers, printing one console line ("DEMO: ...") per step. Any key or click hands
// control back to the player.
#pragma once

#include <string>

// What the command line asked for, from the arguments the window system left.
struct OpcoesArranque {
    bool demo = false;
    std::string mapa;  // a catalogue name such as "aldeia", a map file's path, or empty for the first map
    int acelerar = 1;  // the game's timers run this many times faster
    std::string erro;  // a console line about an argument that was not understood; empty when all were
};
OpcoesArranque lerOpcoesArranque(int argc, char** argv);

// Starts playing on the next game tick (the program is in the menu).
void iniciarAutopiloto(const std::string& mapa);
bool autopilotoActivo();
// On every game tick, after the game's own step.
void tickAutopiloto();
// A key or a click: the player takes over. True when the autopilot was playing (the event is then used
// up by the hand-over).
bool devolverControlo();

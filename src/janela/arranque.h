// janela/arranque.h — what the program settles before its window opens: the options it answers by itself
// (version, help) and the folders it reads and writes.
#pragma once

#include <optional>
#include <string>

// Answers --versao (--version) and --ajuda (--help, -h) on standard output and gives the exit code; nothing
// (start the game) for any other command line, whose options go to the window system as before.
std::optional<int> responderOpcoes(int argc, char** argv);

// Finds the folders for this program (a run folder's, or an installed game's), makes the writing folder and
// moves into the data folder. Prints one line when something is amiss; false when the game cannot start.
bool prepararPastas();

// What the command line asked for, from the arguments the window system left: `korva --demo [MAPA]
// [--acelerar N]`.
struct OpcoesArranque {
    bool demo = false;
    std::string mapa;  // a catalogue name such as "aldeia", a map file's path, or empty for the first map
    int acelerar = 1;  // the game's timers run this many times faster
    std::string erro;  // a console line about an argument that was not understood; empty when all were
};
OpcoesArranque lerOpcoesArranque(int argc, char** argv);

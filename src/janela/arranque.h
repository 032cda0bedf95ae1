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

// How the process takes memory, settled first thing in main (a harness that stands in for the game calls it
// as main does): big blocks come from the heap and freed memory stays in it for the next use, and the
// first RESERVA_HEAP of the heap is advised to the kernel for 2 MB pages. A fresh 4 KB page costs the
// kernel a fault each (about 16 µs on a virtual machine); a map's first frame and the start-up touch tens
// of megabytes of fresh memory (the renderer's bins, buffers, textures), so fewer and larger pages are
// most of what those first frames cost. Where the kernel offers no large pages the advice does nothing.
// Only the first call acts.
inline constexpr unsigned long RESERVA_HEAP = 256ul << 20;
void prepararMemoria();
// Whether the heap's first RESERVA_HEAP was advised for large pages (false where the heap is not the
// program break's, as under a sanitizer, or the kernel refused).
bool memoriaAconselhada();

// What the command line asked for, from the arguments the window system left: `korva --demo [MAPA]
// [--acelerar N]`.
struct OpcoesArranque {
    bool demo = false;
    std::string mapa;  // a catalogue name such as "aldeia", a map file's path, or empty for the first map
    int acelerar = 1;  // the game's timers run this many times faster
    std::string erro;  // a console line about an argument that was not understood; empty when all were
};
OpcoesArranque lerOpcoesArranque(int argc, char** argv);

// mundo/pastas.h — where the game's files are: the folder it reads its assets from, the map folders the
// catalogue lists and the folder it writes into (the knowledge base "bc.pl").
//
// Two ways to run. From a run folder (the build's run/ folder, as play.sh starts it) everything is relative
// to the working folder, as it always was. Installed (the program in <prefix>/bin with its data in
// <prefix>/share/korva), the game works in the data folder, which it never writes, adds the player's own map
// folder, and writes into a folder of its own under $XDG_RUNTIME_DIR or $XDG_CACHE_HOME. Either way the
// player's settings and data live in the player's XDG folders.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct PastasJogo {
    // The folder the assets are read from, made the working folder at start-up; empty: stay where started.
    std::filesystem::path dados;
    // The folders the catalogue lists, in this order ("mapas" is relative to the working folder).
    std::vector<std::filesystem::path> mapas{"mapas"};
    // Where the game writes its files; empty: the working folder, unless `semEscrita`.
    std::filesystem::path escrita;
    // The writing folders to try, best first (installed only); `usarPastas` picks one into `escrita`.
    std::vector<std::filesystem::path> candidatasEscrita;
    // No folder could be made to write in: the game writes nothing (no route can then be planned).
    bool semEscrita = false;
    // What went wrong, for one console line at start-up; empty when all is well.
    std::string aviso;
    // The folder the program was started in, before it moved into `dados`.
    std::filesystem::path inicial;
    // The player's own folders, the same for a run folder and an installed game: settings (the player
    // file) in $XDG_CONFIG_HOME/korva (default ~/.config/korva), data (scores waiting to be sent, best
    // times) in $XDG_DATA_HOME/korva (default ~/.local/share/korva). Empty without a home folder.
    std::filesystem::path configuracaoJogador;
    std::filesystem::path dadosJogador;
};

// Reads one environment variable; null or empty when unset.
using LerAmbiente = std::function<const char*(const char*)>;

// The data folder of an installed program at `executavel` (<prefix>/bin/korva gives <prefix>/share/korva),
// or empty when the program is not installed there (no rule file in that folder).
std::filesystem::path pastaDadosInstalada(const std::filesystem::path& executavel);

// The player's own map folder: $XDG_DATA_HOME/korva/mapas (default ~/.local/share/korva/mapas); empty
// without a usable variable or home.
std::filesystem::path pastaMapasJogador(const LerAmbiente& ambiente);

// The folders for a program at `executavel`: a run folder's when it is not installed, else the installed
// data folder, the player's maps in $XDG_DATA_HOME/korva/mapas (default ~/.local/share) and the writing
// folder $XDG_RUNTIME_DIR/korva, else $XDG_CACHE_HOME/korva (default ~/.cache). Variables that do not hold
// an absolute path are ignored, as the XDG base directory rules say. Creates nothing.
PastasJogo resolverPastas(const std::filesystem::path& executavel, const LerAmbiente& ambiente);

// Makes the chosen folders real: creates the first writing folder that can be made (private to the user,
// mode 0700) and moves into the data folder. Returns false, with the reason in `aviso`, only when the data
// folder cannot be entered; a missing writing folder sets `semEscrita` and `aviso` and still returns true.
bool usarPastas(PastasJogo& pastas);

// The folders in use, for the whole run (a run folder's until set).
const PastasJogo& pastasJogo();
void definirPastasJogo(PastasJogo pastas);

// A path the player gave on the command line, taken from the folder the game was started in.
std::filesystem::path caminhoDoJogador(const std::string& caminho);

// The path to write a file of the game to: `nome` in the writing folder, or `nome` itself in a run folder.
std::string ficheiroEscrito(const std::string& nome);

// The program's version, "MAJOR.MINOR.PATCH".
const char* versaoKorva();

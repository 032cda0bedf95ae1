// mundo/definicoes.h — the player's settings: music and effects volume, mute, full screen and window size;
// their limits, the steps the settings screen takes, and the text of their file.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The settings file's name in the player's settings folder ($XDG_CONFIG_HOME/korva).
inline constexpr const char* FICHEIRO_DEFINICOES = "definicoes";
// A settings file longer than this is refused whole (it is a few short lines).
inline constexpr size_t TAMANHO_MAXIMO_DEFINICOES = 4096;

inline constexpr int VOLUME_MAXIMO = 100;  // volumes are percentages of the sounds' own level
inline constexpr int PASSO_VOLUME = 10;    // one press on the settings screen
inline constexpr int LARGURA_MINIMA = 640, ALTURA_MINIMA = 480;
inline constexpr int LADO_MAXIMO_JANELA = 8192;  // no window side larger than this is taken from the file

struct Definicoes {
    int volumeMusica = 70;    // 0 .. VOLUME_MAXIMO
    int volumeEfeitos = 100;  // the horn; 0 .. VOLUME_MAXIMO
    bool mudo = false;        // both silent, the volumes kept for when the sound comes back
    bool ecraCheio = false;
    int largura = 800, altura = 600;  // the window's size when not full screen, pixels

    bool operator==(const Definicoes&) const = default;
};

// The OpenAL gain of each sound: its volume as a fraction, 0 when muted.
float ganhoMusica(const Definicoes& d);
float ganhoEfeitos(const Definicoes& d);
// A volume moved by `passo`, kept within 0 .. VOLUME_MAXIMO.
int mudarVolume(int volume, int passo);
// The window sizes the settings screen offers, smallest first.
const std::vector<std::pair<int, int>>& tamanhosJanela();
// The offered size after (`sentido` 1) or before (-1) the size largura x altura, which need not be one of
// them; the list's ends stay where they are.
std::pair<int, int> tamanhoSeguinte(int largura, int altura, int sentido);

// The file's text: one "name=value" line per setting, in a fixed order.
std::string textoDefinicoes(const Definicoes& d);
// Reads a settings file's text into `d`. Blank lines and lines starting with '#' are skipped; a setting the
// text leaves out keeps its default. A text that is too long, has a line that is not "name=value" with a
// known name, names a setting twice, or holds a value that is not a whole number within its limits is
// refused whole: false, `d` back to the defaults and `erro` saying where and why, in one line.
bool lerDefinicoes(const std::string& texto, Definicoes& d, std::string& erro);

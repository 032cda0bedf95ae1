// janela/definicoes_jogador.h — the player's settings file ($XDG_CONFIG_HOME/korva/definicoes) and carrying
// the settings out on the sound and the window.
#pragma once

#include <string>

// The settings file's path; empty when there is no settings folder (no home).
std::string ficheiroDefinicoes();
// Reads the file into menu.definicoes and sets the sound's volumes. No file: the defaults. A file that
// cannot be read or is refused: one console line naming it and why, and the defaults.
void carregarDefinicoes();
// Carries menu.definicoes out (the volumes; full screen or the window's size) and writes them to the file
// at once (a crash leaves the old file or the new one); one console line when it cannot be written.
void aplicarEGuardarDefinicoes();

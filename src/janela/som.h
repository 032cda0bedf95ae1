// janela/som.h — background music and the horn. Without a sound device the game simply runs silent.
#pragma once

// Opens the sound device (ALUT with the program's arguments). Returns false, and leaves every later
// call silent, when no device can be opened.
bool iniciarSom(int* argc, char** argv);
// Plays "Music/Game_music.wav" from its start on a new source; an earlier play goes on.
void tocarMusica();
// Sets `buzinaActiva` and plays "Music/buzina.wav".
void buzinar();
// Releases every buffer and source and closes the device (used by tests and tools).
void terminarSom();

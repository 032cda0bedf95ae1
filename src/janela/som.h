// janela/som.h — background music and the horn. Without a sound device the game simply runs silent.
#pragma once

// Opens the sound device (ALUT with the program's arguments). Returns false, and leaves every later
// call silent, when no device can be opened.
bool iniciarSom(int* argc, char** argv);
// Plays "Music/Game_music.wav" from its start on a new source; an earlier play goes on.
void tocarMusica();
// Plays "Music/buzina.wav", unless the horn still sounds (it may sound again DURACAO_BUZINA_MS later).
void buzinar();
bool buzinaActiva();
// The player's volumes as OpenAL gains (0 silent .. 1 the sound's own level): the music and the effects
// (the horn), at once for a sound that plays and for every later play.
void definirVolumes(float ganhoMusica, float ganhoEfeitos);
// The gain OpenAL holds for the music's (`daMusica`) or the horn's source; -1 before it first played or
// without a device.
float ganhoTocado(bool daMusica);
// Releases every buffer and source and closes the device (used by tests and tools).
void terminarSom();

// janela/janela_glut.h — the program's window: start-up, the reshape and display callbacks.
#pragma once

// Opens the window "Cargora", registers callbacks and timers, loads everything and runs the main loop.
int executarJogo(int argc, char** argv);
// Everything executarJogo does before the main loop: the window, callbacks, assets, music and timers.
void abrirJanelaJogo(int& argc, char** argv);
// Creates the game record, sets the fixed OpenGL state and loads what the first menu frame needs.
void inicializar();
// Loads what the first menu frame does not need: the scene's textures and truck, the other menu screens'
// pictures, the sound and the music. Once; the display callback runs it after the first frame, and any
// frame other than the main menu's runs it first if it has not run yet.
void carregarResto();
// Reshape callback: viewport and perspective (60 degrees, near 1, far 500), then a redraw; also after
// every state switch.
void redimensionar(int largura, int altura);
// Display callback: draws the screen of the current state, at most 60 times a second (a request that
// comes sooner is drawn when the interval has passed).
void desenhar();
// Frames drawn by the display callback since start-up.
unsigned long quadrosDesenhados();
// One frame of the current state, swapped to the screen.
void desenharQuadro();

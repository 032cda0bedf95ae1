// janela/main.cpp — the korva program: everything happens in the window's main loop.
#include "arranque.h"
#include "janela_glut.h"

int main(int argc, char** argv) {
    prepararMemoria();
    if (const auto codigo = responderOpcoes(argc, argv)) return *codigo;
    if (!prepararPastas()) return 1;
    return executarJogo(argc, argv);
}

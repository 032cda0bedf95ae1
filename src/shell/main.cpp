// shell/main.cpp — the korva program: everything happens in the window's main loop.
#include "shell/janela_glut.h"

int main(int argc, char** argv) {
    return executarJogo(argc, argv);
}

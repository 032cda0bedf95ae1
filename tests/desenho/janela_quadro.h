// tests/desenho/janela_quadro.h — a shown GLUT window of a given size whose context draws a whole game
// frame as the game's window would (lighting, depth test, normals); for tests that read the frame back.
#pragma once

#include <GL/freeglut.h>

// Opens the window, lets it reach its size, makes it current and sets the 3D state; returns its id.
inline int abrirJanelaQuadro(const char* titulo, int largura, int altura) {
    glutInitWindowSize(largura, altura);
    const int janela = glutCreateWindow(titulo);
    glutDisplayFunc([] {});
    glutShowWindow();
    glutReshapeWindow(largura, altura);
    for (int k = 0; k < 20; ++k) glutMainLoopEvent();
    glutSetWindow(janela);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LEQUAL);
    return janela;
}

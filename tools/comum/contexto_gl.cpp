// tools/comum/contexto_gl.cpp — the one hidden GLUT window of the tools and tests.
#include "comum/contexto_gl.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <string>

bool contextoGlOculto(const char* nome, int lado) {
    static const bool pronto = [nome, lado] {
        // glutInit ends the process when it cannot open the display, so look first.
        if (std::getenv("DISPLAY") == nullptr) return false;
        std::string programa = nome;
        int argc = 1;
        char* argv[] = {programa.data(), nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(lado, lado);
        glutCreateWindow(nome);
        glutDisplayFunc([] {});
        glutHideWindow();
        return true;
    }();
    return pronto;
}

void quadroPlano(int lado, int ambiente, float r, float g, float b) {
    glViewport(0, 0, lado, lado);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ambiente);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

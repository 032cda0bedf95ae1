// tests/render/contexto_gl.cpp — the one hidden 64 x 64 GLUT window of the render tests.
#include "contexto_gl.h"

#include <GL/freeglut.h>

#include <cstdlib>

bool contextoGl() {
    static const bool pronto = [] {
        // glutInit ends the process when it cannot open the display, so look first.
        if (std::getenv("DISPLAY") == nullptr) return false;
        int argc = 1;
        char nome[] = "test_render";
        char* argv[] = {nome, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(64, 64);
        glutCreateWindow("test_render");
        glutDisplayFunc([] {});
        glutHideWindow();
        return true;
    }();
    return pronto;
}

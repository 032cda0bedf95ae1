// desenho/seleccao.h — the one OpenGL selection pass: which named thing is drawn under the pointer.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <span>
#include <vector>

// One hit record of a selection pass: the name stack at the hit and its nearest depth (0 near .. 1 far).
struct Acerto {
    std::vector<GLuint> nomes;
    double profundidade = 1;
};

// Reads the hit records a pass wrote to `registos` (each [count, zmin, zmax, names...]). `acertos` is what
// glRenderMode(GL_RENDER) returned; negative means the buffer overflowed, and then every record that fits
// whole is read. A record cut off by the buffer's end is dropped, never read past.
std::vector<Acerto> lerAcertos(std::span<const GLuint> registos, GLint acertos);

// The name stack of the nearest hit that carries at least one name (the first of equally near ones);
// empty when there is none.
std::vector<GLuint> nomesMaisProximos(const std::vector<Acerto>& acertos);

// Runs a selection pass at window pixel (x, y), counted from the window's top left, over the current
// viewport. The projection stack gets the 1 x 1 pixel pick region and then `projeccao` multiplies the
// view's own projection onto it; `desenhar` draws with names on an identity modelview. Both matrices are
// restored afterwards. When the hit records overflow the buffer the pass runs again with a larger one
// (up to a bound, past which the records that fit decide). Returns the names of the nearest named hit.
std::vector<GLuint> escolherSobPonteiro(int x, int y, const std::function<void()>& projeccao,
                                        const std::function<void()>& desenhar);

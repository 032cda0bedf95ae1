// desenho/seleccao.cpp — the selection pass and the reading of its hit records.
#include "seleccao.h"

#include <GL/glu.h>

#include <limits>

namespace {

// Hit-record buffer sizes, in GLuints: a pass starts small and grows fourfold on overflow.
constexpr size_t BUFFER_INICIAL = 512;
// 512 grown fourfold reaches this 131072 after four regrowths, so a pick runs at most five passes.
constexpr size_t BUFFER_MAXIMO = 1 << 17;

}  // namespace

std::vector<Acerto> lerAcertos(std::span<const GLuint> registos, GLint acertos) {
    std::vector<Acerto> lidos;
    // On overflow the count is unknown, so records are read until the buffer no longer holds a
    // whole one.
    const bool transbordou = acertos < 0;
    size_t posicao = 0;
    for (GLint h = 0; transbordou || h < acertos; ++h) {
        if (registos.size() - posicao < 3) break;
        const size_t nomes = registos[posicao];
        // Comparing against the remaining size avoids forming posicao + 3 + nomes before it is
        // known to fit.
        if (nomes > registos.size() - posicao - 3) break;  // cut off by the buffer's end
        Acerto acerto;
        // Only the minimum depth is kept, scaled to 0..1 by the largest GLuint; zmax at
        // registos[posicao + 2] is skipped.
        acerto.profundidade = static_cast<double>(registos[posicao + 1]) /
                              static_cast<double>(std::numeric_limits<GLuint>::max());
        acerto.nomes.assign(registos.begin() + static_cast<std::ptrdiff_t>(posicao + 3),
                            registos.begin() + static_cast<std::ptrdiff_t>(posicao + 3 + nomes));
        lidos.push_back(std::move(acerto));
        posicao += 3 + nomes;
    }
    return lidos;
}

std::vector<GLuint> nomesMaisProximos(const std::vector<Acerto>& acertos) {
    const Acerto* melhor = nullptr;
    for (const Acerto& a : acertos)
        if (!a.nomes.empty() && (!melhor || a.profundidade < melhor->profundidade)) melhor = &a;
    return melhor ? melhor->nomes : std::vector<GLuint>{};
}

std::vector<GLuint> escolherSobPonteiro(int x, int y, const std::function<void()>& projeccao,
                                        const std::function<void()>& desenhar) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The centre of the pixel, in OpenGL's window coordinates (rows counted from the bottom).
    const double px = x + 0.5;
    // Example: y = 0 in a 600-pixel-high viewport gives py = 599.5.
    const double py = viewport[3] - y - 0.5;

    std::vector<GLuint> buffer(BUFFER_INICIAL);
    for (;;) {
        // The select buffer must be set before entering GL_SELECT, and glInitNames only acts in
        // selection mode.
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluPickMatrix(px, py, 1, 1, viewport);
        projeccao();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        desenhar();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        const GLint acertos = glRenderMode(GL_RENDER);
        // A negative count means overflow; at the largest size the records that fit are used
        // anyway.
        if (acertos >= 0 || buffer.size() >= BUFFER_MAXIMO)
            return nomesMaisProximos(lerAcertos(buffer, acertos));
        buffer.assign(buffer.size() * 4, 0);
    }
}

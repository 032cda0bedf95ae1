// desenho/cena_compilada.h — the parts of the 3D scene that do not move, compiled once into display lists.
//
// A ListaCompilada records its drawing the first time it is called and replays it afterwards, until the
// scene's generation changes: a map load (invalidarCena) or a changed texture name bumps it, and every
// list compiles again at its next call. Lists hold geometry, texture binds and the fixed colours of the
// map; lighting, the light positions and any colour modulation are set by the caller at draw time, so
// one list serves every time of day. Needs the OpenGL context (call from drawing code only).
//
// More static geometry (terrain, markers) plugs in the same way: keep a ListaCompilada beside the code
// that draws it and replace the direct call by `lista.chamar(desenho)`; a map load already invalidates it.
// What changes between frames (the labels' turn, the truck's place) stays outside, around the call.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <utility>

#include "geracao_cena.h"

class ListaCompilada {
  public:
    ListaCompilada() = default;
    ~ListaCompilada() { libertar(); }
    ListaCompilada(const ListaCompilada&) = delete;
    ListaCompilada& operator=(const ListaCompilada&) = delete;
    ListaCompilada(ListaCompilada&& outra) noexcept
        : id_(std::exchange(outra.id_, 0)), geracao_(outra.geracao_) {}
    ListaCompilada& operator=(ListaCompilada&& outra) noexcept {
        if (this != &outra) {
            libertar();
            id_ = std::exchange(outra.id_, 0);
            geracao_ = outra.geracao_;
        }
        return *this;
    }

    // Replays the list; compiles `desenhar()` into it first when it is new or stale.
    template <class Desenho>
    void chamar(Desenho&& desenhar) {
        if (!valida()) {
            if (id_ == 0) id_ = glGenLists(1);
            glNewList(id_, GL_COMPILE);
            desenhar();
            glEndList();
            geracao_ = geracaoCena();
            contarCompilacao();
        }
        glCallList(id_);
    }
    bool valida() const { return id_ != 0 && geracao_ == geracaoCena(); }
    void libertar() {
        if (id_ != 0) glDeleteLists(id_, 1);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
    std::uint64_t geracao_ = 0;
};

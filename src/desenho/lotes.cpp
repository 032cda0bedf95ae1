// desenho/lotes.cpp — the CPU matrix stack, primitives turned into triangles, and one draw per material.
#include "lotes.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

// The identity matrix: the stack's bottom entry, and the base each transform below builds its own
// matrix on.
Lotes::Matriz identidade() {
    Lotes::Matriz m{};
    m[0] = m[5] = m[10] = m[15] = 1;
    return m;
}

// a × b, both column-major.
Lotes::Matriz produto(const Lotes::Matriz& a, const Lotes::Matriz& b) {
    // r = a × b with column-major storage: a[k*4+l] is row l, column k of a, so each entry sums
    // row l of a against column c of b. Callers put the new transform on the right, so it acts on
    // vertices before the ones already on the stack, as OpenGL's matrix calls do.
    Lotes::Matriz r{};
    for (int c = 0; c < 4; ++c)
        for (int l = 0; l < 4; ++l) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[static_cast<size_t>(k * 4 + l)] * b[static_cast<size_t>(c * 4 + k)];
            r[static_cast<size_t>(c * 4 + l)] = s;
        }
    return r;
}

// The programs the draws put in use, while set.
ProgramasLotes programasLotes;

}  // namespace

// Stored in the file-wide value that desenharLote and comArrays read on every draw; a non-zero
// comImagem is what turns program switching on.
void usarProgramasLotes(ProgramasLotes programas) {
    programasLotes = programas;
}

// The stack starts with one identity matrix, and repor never removes it, so pilha_.back() always
// exists.
Lotes::Lotes() : pilha_{identidade()} {}

Lotes::~Lotes() {
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

// A second call returns at once. Each lot gets a contiguous range of the buffer: for lots of 6 and
// 3 vertices, primeiro is 0 and 6, and total is 9.
void Lotes::enviar() {
    if (buffer_ != 0) return;
    size_t total = 0;
    for (Lote& l : lotes_) {
        l.primeiro = total;
        l.quantos = l.vertices.size();
        total += l.quantos;
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Vertice)), nullptr, GL_STATIC_DRAW);
    for (Lote& l : lotes_) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(l.primeiro * sizeof(Vertice)),
                        static_cast<GLsizeiptr>(l.quantos * sizeof(Vertice)), l.vertices.data());
        // Swapping with an empty vector frees the memory. From here on the sizes come from
        // quantos, and posicoes finds no vertices.
        std::vector<Vertice>().swap(l.vertices);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Lotes::empurrar() {
    pilha_.push_back(pilha_.back());
}

// The bottom matrix stays, so an unmatched repor is ignored instead of emptying the stack.
void Lotes::repor() {
    if (pilha_.size() > 1) pilha_.pop_back();
}

void Lotes::transladar(double x, double y, double z) {
    Matriz t = identidade();
    // Column-major: the translation goes in the fourth column, indices 12 to 14.
    t[12] = x, t[13] = y, t[14] = z;
    pilha_.back() = produto(pilha_.back(), t);
}

void Lotes::rodar(double graus, double x, double y, double z) {
    const double comprimento = std::sqrt(x * x + y * y + z * z);
    // A zero axis leaves the matrix as it is and avoids dividing by zero.
    if (comprimento == 0) return;
    x /= comprimento, y /= comprimento, z /= comprimento;
    const double a = graus * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a), u = 1 - c;
    // Rotation about the unit axis, written column by column. For 90 degrees about (0,0,1), c = 0
    // and s = 1, so the first column is (0,1,0): x is carried onto y.
    const Matriz r = {x * x * u + c,
                      y * x * u + z * s,
                      x * z * u - y * s,
                      0,  //
                      x * y * u - z * s,
                      y * y * u + c,
                      y * z * u + x * s,
                      0,  //
                      x * z * u + y * s,
                      y * z * u - x * s,
                      z * z * u + c,
                      0,  //
                      0,
                      0,
                      0,
                      1};
    pilha_.back() = produto(pilha_.back(), r);
}

void Lotes::escalar(double x, double y, double z) {
    Matriz e = identidade();
    e[0] = x, e[5] = y, e[10] = z;
    pilha_.back() = produto(pilha_.back(), e);
}

void Lotes::multiplicar(const float m[16]) {
    Matriz o{};
    // The float array is widened to double and read column-major, as glMultMatrixf reads it.
    for (size_t k = 0; k < 16; ++k) o[k] = m[k];
    pilha_.back() = produto(pilha_.back(), o);
}

void Lotes::comecar(Primitiva p) {
    primitiva_ = p;
    // Drops any vertices of a primitive that was begun but never ended.
    primitivaActual_.clear();
}

void Lotes::vertice(double x, double y, double z) {
    const Matriz& m = pilha_.back();
    Vertice v{};
    for (size_t l = 0; l < 3; ++l)
        v.posicao[l] = static_cast<float>(m[l] * x + m[4 + l] * y + m[8 + l] * z + m[12 + l]);
    // The texture coordinate and colour set last are copied into each vertex.
    v.coordenada[0] = coordenada_[0], v.coordenada[1] = coordenada_[1];
    for (size_t k = 0; k < 4; ++k) v.cor[k] = cor_[k];
    primitivaActual_.push_back(v);
}

Lotes::Lote& Lotes::loteActual() {
    // A linear search by material. A new material is appended, so lots stay in first-use order,
    // which porGrupo keeps.
    for (Lote& l : lotes_)
        if (l.material == material_) return l;
    lotes_.push_back({material_, {}, 0, 0, {}});
    return lotes_.back();
}

void Lotes::acabar() {
    const std::vector<Vertice>& p = primitivaActual_;
    Lote& lote = loteActual();
    std::vector<Vertice>& destino = lote.vertices;
    // The parts opened since this lot last grew start where it stands.
    while (lote.inicioParte.size() < static_cast<size_t>(partes_)) lote.inicioParte.push_back(destino.size());
    const auto triangulo = [&](size_t a, size_t b, size_t c) {
        destino.insert(destino.end(), {p[a], p[b], p[c]});
    };
    switch (primitiva_) {
        case Primitiva::Quads:  // each quad as the fan from its first corner
            // Vertices beyond the last whole group of four are dropped.
            for (size_t k = 0; k + 3 < p.size(); k += 4) {
                triangulo(k, k + 1, k + 2);
                triangulo(k, k + 2, k + 3);
            }
            break;
        case Primitiva::Poligono:
            // A fan from vertex 0: 5 vertices give (0,1,2), (0,2,3), (0,3,4); fewer than 3 give
            // none.
            for (size_t k = 1; k + 1 < p.size(); ++k) triangulo(0, k, k + 1);
            break;
        case Primitiva::FaixaQuads:  // vertices in pairs across the strip
            // Each step of two makes the quad k, k+1, k+3, k+2. With 6 vertices there are two
            // quads, so 4 triangles.
            for (size_t k = 0; k + 3 < p.size(); k += 2) {
                triangulo(k, k + 1, k + 3);
                triangulo(k, k + 3, k + 2);
            }
            break;
    }
    primitivaActual_.clear();
}

size_t Lotes::triangulos() const {
    size_t n = 0;
    // Once sent, the vertex vectors are empty, so the counts come from quantos.
    for (const Lote& l : lotes_) n += (buffer_ != 0 ? l.quantos : l.vertices.size()) / 3;
    return n;
}

// A part past the lot's last recorded start runs to the lot's end. With inicioParte {3,9}, 15
// vertices and parts {0,1}, the runs [3,9) and [9,15) merge into {3,12}.
std::vector<Lotes::Troco> Lotes::trocos(const Lote& l, const Partes* partes) const {
    const size_t tamanho = buffer_ != 0 ? l.quantos : l.vertices.size();
    if (!partes) return {{0, tamanho}};
    // Vertices before inicioParte[0] belong to no part, so they are skipped whenever parts are
    // given.
    const auto inicio = [&l, tamanho](size_t k) {
        return k < l.inicioParte.size() ? l.inicioParte[k] : tamanho;
    };
    std::vector<Troco> t;
    for (const int parte : *partes) {
        if (parte < 0) continue;
        const auto k = static_cast<size_t>(parte);
        const size_t primeiro = inicio(k), fim = inicio(k + 1);
        if (fim <= primeiro) continue;
        if (!t.empty() && t.back().primeiro + t.back().quantos == primeiro)
            t.back().quantos += fim - primeiro;
        else
            t.push_back({primeiro, fim - primeiro});
    }
    return t;
}

std::vector<std::array<float, 3>> Lotes::posicoes(const Partes* partes) const {
    std::vector<std::array<float, 3>> p;
    for (const Lote& l : lotes_)
        for (const Troco& t : trocos(l, partes))
            for (size_t k = t.primeiro; k < t.primeiro + t.quantos && k < l.vertices.size(); ++k) {
                const Vertice& v = l.vertices[k];
                p.push_back({v.posicao[0], v.posicao[1], v.posicao[2]});
            }
    return p;
}

void Lotes::desenharLote(const Lote& l, const Material& material, bool comCores, const Partes* partes) const {
    const std::vector<Troco> t = trocos(l, partes);
    // Returns before touching any OpenGL state when the parts hold nothing here, or the lot is
    // empty.
    if (t.empty() || (t.size() == 1 && t[0].quantos == 0)) return;
    if (material.textura != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, material.textura);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (programasLotes.comImagem != 0)
        glUseProgram(material.textura != 0 ? programasLotes.comImagem : programasLotes.semImagem);
    if (material.mistura == Mistura::Nenhuma) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, material.mistura == Mistura::Aditiva ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    // From the buffer the pointers are offsets into it; from memory, into the lot's own vertices.
    const auto ponteiro = [&](size_t campo) -> const void* {
        // With a buffer bound, the pointer arguments are byte offsets into it.
        if (buffer_ != 0) return reinterpret_cast<const void*>(campo);
        return reinterpret_cast<const unsigned char*>(l.vertices.data()) + campo;
    };
    glVertexPointer(3, GL_FLOAT, sizeof(Vertice), ponteiro(offsetof(Vertice, posicao)));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertice), ponteiro(offsetof(Vertice, coordenada)));
    if (comCores) glColorPointer(4, GL_FLOAT, sizeof(Vertice), ponteiro(offsetof(Vertice, cor)));
    // From the buffer the runs start at the lot's place in it.
    const size_t base = buffer_ != 0 ? l.primeiro : 0;
    if (t.size() == 1) {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(base + t[0].primeiro),
                     static_cast<GLsizei>(t[0].quantos));
        return;
    }
    std::vector<GLint> primeiros;
    std::vector<GLsizei> quantos;
    for (const Troco& troco : t) {
        primeiros.push_back(static_cast<GLint>(base + troco.primeiro));
        quantos.push_back(static_cast<GLsizei>(troco.quantos));
    }
    // Several runs go in one call instead of one draw each.
    glMultiDrawArrays(GL_TRIANGLES, primeiros.data(), quantos.data(), static_cast<GLsizei>(t.size()));
}

namespace {

// The client state for a Lotes' draws, and the state they leave.
template <class Desenho>
void comArrays(unsigned buffer, bool comCores, Desenho&& desenho) {
    // The client-array enables are restored by the pop. The server state afterwards is set to the
    // fixed values the header promises, not restored.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (comCores) glEnableClientState(GL_COLOR_ARRAY);
    if (buffer != 0) glBindBuffer(GL_ARRAY_BUFFER, buffer);
    desenho();
    if (buffer != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    if (programasLotes.comImagem != 0) glUseProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (comCores) glColor4f(1, 1, 1, 1);
}

}  // namespace

// The lots of the group, the opaque ones first.
template <class DesenhoLote>
void Lotes::porGrupo(Grupo grupo, DesenhoLote&& desenhar) const {
    // Two passes, opaque lots then blended ones. The group skips one of them.
    for (const bool misturados : {false, true}) {
        if (grupo == (misturados ? Grupo::Opacos : Grupo::Misturados)) continue;
        for (const Lote& l : lotes_)
            if ((l.material.mistura != Mistura::Nenhuma) == misturados) desenhar(l);
    }
}

void Lotes::desenhar(bool comCores, Grupo grupo, const Partes* partes) const {
    comArrays(buffer_, comCores, [&] {
        porGrupo(grupo, [&](const Lote& l) { desenharLote(l, l.material, comCores, partes); });
    });
}

void Lotes::desenharEmCores(CorDeTextura cor, Grupo grupo, const Partes* partes) const {
    comArrays(buffer_, true, [&] {
        porGrupo(grupo, [&](const Lote& l) {
            if (l.material.textura == 0) {
                desenharLote(l, l.material, true, partes);
                return;
            }
            // With the colour array off, the one colour from cor paints the whole lot. Untextured
            // lots keep their vertex colours, and blending follows the lot's material.
            glDisableClientState(GL_COLOR_ARRAY);
            glColor4fv(cor(l.material.textura).data());
            desenharLote(l, {0, l.material.mistura}, false, partes);
            glEnableClientState(GL_COLOR_ARRAY);
        });
    });
}

// Matches the whole material, texture and blending both. Colour arrays stay off, so the current
// colour paints everything.
void Lotes::desenharComo(const Material& de, const Material& como, const Partes* partes) const {
    comArrays(buffer_, false, [&] {
        for (const Lote& l : lotes_)
            if (l.material == de) desenharLote(l, como, false, partes);
    });
}

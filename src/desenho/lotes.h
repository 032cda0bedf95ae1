// desenho/lotes.h — geometry gathered by material into a few triangle arrays, so a city of hundreds of
// roads and junctions draws in a handful of calls instead of one per piece.
//
// The drawing code speaks to a Lotes the way it would to immediate-mode OpenGL (a matrix stack, begin,
// texture coordinate, colour, vertex, end); the vertices are moved by the matrix here, on the CPU, and
// appended as triangles to the array of their material (texture and blending). `desenhar` then issues
// one draw per material: first the opaque ones, then the blended ones, each group in the order its
// materials were first used. Within one material the triangles keep the order they were given in.
// `enviar` moves the triangles into one OpenGL buffer object, so each later draw reads them from there
// (what a display list would hold, without Mesa's slow compiling of vertex arrays into a list).
//
// The recording may be cut into numbered parts (one per junction, say), so that a draw can take only
// some of them: still one draw per material, of the parts' runs of triangles in that material.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

// How a material's fragments meet what is already drawn.
enum class Mistura {
    Nenhuma,       // opaque
    Transparente,  // source alpha over the destination
    Aditiva,       // source alpha added to the destination (light)
};

struct Material {
    unsigned textura = 0;  // 0: untextured, in the vertices' colours
    Mistura mistura = Mistura::Nenhuma;
    bool operator==(const Material&) const = default;
};

enum class Primitiva { Quads, Poligono, FaixaQuads };

// Shader programs every Lotes draw puts in use for its textured and its untextured materials while they
// are set (both 0, as at start: none, the fixed pipeline as the caller set it up). The caller sets them
// round its draws and clears them after; a draw leaves no program in use.
struct ProgramasLotes {
    unsigned comImagem = 0, semImagem = 0;
};
void usarProgramasLotes(ProgramasLotes programas);

class Lotes {
  public:
    using Matriz = std::array<double, 16>;  // column-major, as OpenGL keeps it

    Lotes();
    ~Lotes();
    Lotes(const Lotes&) = delete;
    Lotes& operator=(const Lotes&) = delete;

    // The matrix stack, as glPushMatrix, glPopMatrix, glTranslate, glRotate (degrees), glScale and
    // glMultMatrix (column-major) would change it.
    void empurrar();
    void repor();
    void transladar(double x, double y, double z);
    void rodar(double graus, double x, double y, double z);
    void escalar(double x, double y, double z);
    void multiplicar(const float m[16]);

    // What the next primitives are drawn with.
    void material(Material m) { material_ = m; }
    void cor(float r, float g, float b, float a = 1) { cor_ = {r, g, b, a}; }

    // One primitive: quads (four vertices each), a convex polygon, or a quad strip.
    void comecar(Primitiva p);
    void coordenada(double s, double t) { coordenada_ = {static_cast<float>(s), static_cast<float>(t)}; }
    void vertice(double x, double y, double z);
    void acabar();

    // What is recorded from here on belongs to the next part: 0, then 1, and so on. What comes before
    // the first part belongs to none, and is drawn only by a draw of everything.
    void abrirParte() { ++partes_; }
    // The parts a draw takes, in increasing order; none given: everything.
    using Partes = std::vector<int>;

    // Which materials a draw takes: all (the opaque ones first), or only the opaque or the blended ones, so
    // that several Lotes can draw every opaque material before any blended one.
    enum class Grupo { Todos, Opacos, Misturados };

    // One draw per material (opaque ones first), under the caller's model-view matrix and lighting; leaves
    // blending off, 2D texturing on with no texture bound and the colour white. comCores false: the
    // vertices' colours are left out and the current colour at draw time paints them all.
    void desenhar(bool comCores = true, Grupo grupo = Grupo::Todos, const Partes* partes = nullptr) const;

    // The same, but each textured material drawn untextured in one colour, cor(its texture) (its pieces
    // recorded white): a city seen from so far that a repeat of each picture spans a pixel or two, where
    // its smallest mipmap would show about that colour at a texture fetch a pixel.
    using CorDeTextura = std::array<float, 4> (*)(unsigned textura);
    void desenharEmCores(CorDeTextura cor, Grupo grupo = Grupo::Todos, const Partes* partes = nullptr) const;

    // Only the triangles recorded in material `de`, drawn in material `como` with the current colour.
    void desenharComo(const Material& de, const Material& como, const Partes* partes = nullptr) const;

    // Moves the triangles into a buffer object (needs the OpenGL context); the recording is then closed.
    void enviar();
    bool enviado() const { return buffer_ != 0; }

    size_t triangulos() const;
    // Where the vertices of the triangles recorded so far lie, lot after lot (empty once sent); of the
    // given parts only, as a draw of them takes them.
    std::vector<std::array<float, 3>> posicoes(const Partes* partes = nullptr) const;
    size_t materiais() const { return lotes_.size(); }

  private:
    struct Lote;
    struct Troco {
        size_t primeiro, quantos;  // vertices, from the lot's first
    };
    // The runs of the lot's vertices that belong to the parts (everything when none are given), each
    // run of consecutive parts as one.
    std::vector<Troco> trocos(const Lote& l, const Partes* partes) const;
    void desenharLote(const Lote& l, const Material& material, bool comCores, const Partes* partes) const;
    template <class DesenhoLote>
    void porGrupo(Grupo grupo, DesenhoLote&& desenhar) const;
    struct Vertice {
        float posicao[3];
        float coordenada[2];
        float cor[4];
    };
    struct Lote {
        Material material;
        std::vector<Vertice> vertices;     // three per triangle; empty once sent
        size_t primeiro = 0, quantos = 0;  // its vertices in the buffer object
        std::vector<size_t> inicioParte;   // where part k starts among its vertices, up to its last part
    };
    Lote& loteActual();

    std::vector<Matriz> pilha_;
    Material material_;
    std::array<float, 4> cor_{1, 1, 1, 1};
    std::array<float, 2> coordenada_{0, 0};
    Primitiva primitiva_ = Primitiva::Quads;
    std::vector<Vertice> primitivaActual_;
    std::vector<Lote> lotes_;
    int partes_ = 0;  // parts opened so far
    unsigned buffer_ = 0;
};

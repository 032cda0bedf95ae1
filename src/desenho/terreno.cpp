// desenho/terreno.cpp — builds the ground once per map from the junctions and roads, and draws it.
#include "terreno.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>

#include "camara.h"
#include "luz_do_dia.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "sombreadores.h"
#include "textura.h"

namespace {

constexpr double ESCALA = 5;        // world units per map unit
constexpr double MARGEM_MAPA = 10;  // map units of fine grid round the outermost junctions
// How far (map units) a cell's two triangles may stray from the heights sampled inside it: tight on a road
// or disc and just beside it (the road, drawn just above, must never sink into the ground), looser on the
// verges and the open ground. Seen from afar the ground only has to stay under the roads: there it may
// lie lower by about a pixel, never higher, and the open ground stray as much.
struct Tolerancias {
    double acimaRede, abaixoRede, longe;
};
constexpr Tolerancias TOLERANCIAS_PERTO = {0.01, 0.01, 0.1};
// Far and very far the mesh is lowered by half what it may lie under the roads: straying by that half
// either way from the lowered heights, it never rises over a road and lies at most the whole under it.
// A band of tolerance that wide, rather than one that lets the mesh rise only a hair, needs about two
// thirds of the triangles along the roads, where most of them are.
constexpr Tolerancias TOLERANCIAS_LONGE = {TOLERANCIA_ABAIXO_LONGE / 2, TOLERANCIA_ABAIXO_LONGE / 2,
                                           TOLERANCIA_LONGE_LONGE};
constexpr Tolerancias TOLERANCIAS_MUITO_LONGE = {TOLERANCIA_MUITO_LONGE, TOLERANCIA_MUITO_LONGE,
                                                 TOLERANCIA_LONGE_MUITO_LONGE};

Tolerancias tolerancias(DetalheTerreno detalhe) {
    switch (detalhe) {
        case DetalheTerreno::Longe:
            return TOLERANCIAS_LONGE;
        case DetalheTerreno::MuitoLonge:
            return TOLERANCIAS_MUITO_LONGE;
        default:
            return TOLERANCIAS_PERTO;
    }
}
// Map units the level's mesh is lowered by: its tolerance on and beside the roads where that goes both ways.
double rebaixamento(DetalheTerreno detalhe) {
    return detalhe == DetalheTerreno::Perto ? 0 : tolerancias(detalhe).acimaRede;
}
constexpr double BLOCO_MUNDO = 40;      // world units, about, a side of the blocks a view draws at one level
constexpr int BLOCOS_MAX = 64;          // blocks a side at most
constexpr double BORDA_APERTADA = 0.3;  // map units past a road's edge that still take the tight one
// A cell that a road or disc reaches into is checked at every grid point inside it; the smooth ground away
// from them on this many samples a side.
constexpr int AMOSTRAS_LONGE = 8;

// The ground as a quadtree of square cells over a grid of 2^k steps: a cell splits until its two
// triangles follow the heights sampled inside it. Heights are sampled once per grid point and kept.
class Quadtree {
  public:
    // `amostras` keeps the heights sampled so far on this grid (from another level's tree of the same map);
    // it starts again when it was taken on another grid.
    Quadtree(const CampoAlturas& campo, AmostrasTerreno& amostras, double x0, double y0, double passo,
             int lado, Tolerancias tolerancias)
        : campo_(campo),
          tolerancias_(tolerancias),
          x0_(x0),
          y0_(y0),
          passo_(passo),
          lado_(lado),
          alturas_(amostras.alturas),
          apertado_(amostras.apertado),
          canto_(static_cast<size_t>(lado + 1) * static_cast<size_t>(lado + 1), false) {
        const size_t pontos = static_cast<size_t>(lado + 1) * static_cast<size_t>(lado + 1);
        if (amostras.x0 != x0 || amostras.y0 != y0 || amostras.passo != passo || amostras.lado != lado ||
            alturas_.size() != pontos || apertado_.size() != pontos) {
            amostras.x0 = x0, amostras.y0 = y0, amostras.passo = passo, amostras.lado = lado;
            alturas_.assign(pontos, std::numeric_limits<double>::quiet_NaN());
            apertado_.assign(pontos, false);
        }
    }

    struct Celula {
        int i, j, s;         // grid corner and side, in grid steps
        bool outraDiagonal;  // its two triangles split along the diagonal from its second corner
    };

    // Height at grid point (i, j), clamped to the grid.
    double h(int i, int j) {
        i = std::clamp(i, 0, lado_), j = std::clamp(j, 0, lado_);
        const size_t k = indice(i, j);
        if (std::isnan(alturas_[k])) {
            double borda = 0;
            double v = campo_.altura(x0_ + i * passo_, y0_ + j * passo_, borda);
            if (std::isnan(v)) v = 0;  // a map without a number anywhere lies flat
            alturas_[k] = v;
            apertado_[k] = !(borda > BORDA_APERTADA);
        }
        return alturas_[k];
    }
    size_t indice(int i, int j) const {
        return static_cast<size_t>(j) * static_cast<size_t>(lado_ + 1) + static_cast<size_t>(i);
    }
    bool canto(int i, int j) const { return canto_[indice(i, j)]; }

    void dividir(int i, int j, int s) {
        bool outraDiagonal = false;
        if (s > 1 && precisaDividir(i, j, s, outraDiagonal)) {
            const int m = s / 2;
            dividir(i, j, m);
            dividir(i + m, j, m);
            dividir(i, j + m, m);
            dividir(i + m, j + m, m);
            return;
        }
        folhas_.push_back({i, j, s, outraDiagonal});
        for (auto [a, b] : {std::pair{i, j}, {i + s, j}, {i, j + s}, {i + s, j + s}})
            canto_[indice(a, b)] = true;
    }
    const std::vector<Celula>& folhas() const { return folhas_; }

  private:
    // Height of the cell's own triangles at the fraction (u, v) of its side: a b d, a d c, split along the
    // diagonal from its first corner; or a b c, b d c, along the other.
    static double plano(double a, double b, double c, double d, double u, double v, bool outraDiagonal) {
        if (outraDiagonal)
            return u + v <= 1 ? a + u * (b - a) + v * (c - a) : d + (1 - u) * (c - d) + (1 - v) * (b - d);
        return u >= v ? a + u * (b - a) + v * (d - b) : a + v * (c - a) + u * (d - c);
    }

    // Whether the cell must split: neither way of cutting it in two triangles follows its heights. When
    // it need not, `outraDiagonal` says which way does.
    bool precisaDividir(int i, int j, int s, bool& outraDiagonal) {
        const double x0 = x0_ + i * passo_, y0 = y0_ + j * passo_, lado = s * passo_;
        const bool rede = campo_.tocaRede(x0, y0, x0 + lado, y0 + lado);
        const double a = h(i, j), b = h(i + s, j), c = h(i, j + s), d = h(i + s, j + s);
        const int passo = rede ? 1 : std::max(1, s / AMOSTRAS_LONGE);
        for (const bool outra : {false, true}) {
            bool segue = true;
            for (int q = 0; q <= s && segue; q += passo)
                for (int p = 0; p <= s && segue; p += passo) {
                    const double u = static_cast<double>(p) / s, v = static_cast<double>(q) / s;
                    const double acima =
                        plano(a, b, c, d, u, v, outra) - h(i + p, j + q);  // the mesh over them
                    if (apertado_[indice(i + p, j + q)]
                            ? acima > tolerancias_.acimaRede || -acima > tolerancias_.abaixoRede
                            : std::fabs(acima) > tolerancias_.longe)
                        segue = false;
                }
            if (segue) {
                outraDiagonal = outra;
                return false;
            }
        }
        return true;
    }

    const CampoAlturas& campo_;
    Tolerancias tolerancias_;
    double x0_, y0_, passo_;
    int lado_;
    std::vector<double>& alturas_;  // NaN where not sampled yet
    std::vector<bool>& apertado_;   // the grid points on or just beside a road or disc
    std::vector<bool> canto_;       // the grid points that are the corner of some leaf: the mesh's vertices
    std::vector<Celula> folhas_;
};

}  // namespace

MalhaTerreno construirTerreno(const Grafo& grafo, DetalheTerreno detalhe) {
    AmostrasTerreno amostras;
    return construirTerreno(grafo, detalhe, amostras);
}

MalhaTerreno construirTerreno(const Grafo& grafo, DetalheTerreno detalhe, AmostrasTerreno& amostras) {
    const CampoAlturas campo(grafo);
    double x0 = -MARGEM_MAPA, x1 = MARGEM_MAPA, y0 = -MARGEM_MAPA, y1 = MARGEM_MAPA;
    bool primeiro = true;
    for (const auto& n : grafo.nodos) {
        // Junctions past any sensible map (or at no number at all) do not stretch the grid.
        if (!(std::fabs(n->posX) < 1e5 && std::fabs(n->posY) < 1e5)) continue;
        const double r = MARGEM_MAPA + std::clamp(static_cast<double>(n->raio), 0.0, 1e3);
        if (primeiro) x0 = x1 = n->posX, y0 = y1 = n->posY, primeiro = false;
        x0 = std::min(x0, n->posX - r), x1 = std::max(x1, n->posX + r);
        y0 = std::min(y0, n->posY - r), y1 = std::max(y1, n->posY + r);
    }
    // A map far larger than the game's own stays drawable: the grid's step never makes it pass 400 x 400
    // cells. The quadtree's square grid has the next power of two of steps a side, centred on the map.
    const double passo = std::max(PASSO_TERRENO, std::max(x1 - x0, y1 - y0) / 400);
    int lado = 1;
    while (lado * passo < std::max(x1 - x0, y1 - y0)) lado *= 2;
    x0 = (x0 + x1) / 2 - lado * passo / 2, y0 = (y0 + y1) / 2 - lado * passo / 2;
    x1 = x0 + lado * passo, y1 = y0 + lado * passo;

    Quadtree arvore(campo, amostras, x0, y0, passo, lado, tolerancias(detalhe));
    // World units every vertex lies under the heights, besides the gap left under the roads.
    const double descida = FOLGA_ESTRADA + ESCALA * rebaixamento(detalhe);
    arvore.dividir(0, 0, lado);

    MalhaTerreno m;
    const size_t folhas = arvore.folhas().size();
    // Room for what the meshes of real maps need (about 1.4 to 1.6 vertices and 2.7 to 3.1 triangles a leaf,
    // the border and its far ring besides), so the arrays are not copied as they grow.
    const size_t vertices = folhas * 2 + static_cast<size_t>(lado) * 8;
    m.vertices.reserve(vertices * 3), m.normais.reserve(vertices * 3), m.coordenadas.reserve(vertices * 2);
    m.indices.reserve((folhas * 4 + static_cast<size_t>(lado) * 8) * 3);
    const auto vertice = [&m](double x, double y, double z, double nxv, double nyv, double nzv) {
        const double comp = std::sqrt(nxv * nxv + nyv * nyv + nzv * nzv);
        for (double v : {x, y, z}) m.vertices.push_back(static_cast<float>(v));
        for (double v : {nxv / comp, nyv / comp, nzv / comp}) m.normais.push_back(static_cast<float>(v));
        m.coordenadas.push_back(static_cast<float>(x / 10));
        m.coordenadas.push_back(static_cast<float>(y / 10));
    };
    // One vertex per grid point that is some leaf's corner (or a fan's centre), made when first used.
    std::vector<std::uint32_t> numero(static_cast<size_t>(lado + 1) * static_cast<size_t>(lado + 1),
                                      UINT32_MAX);
    const auto v = [&](int i, int j) {
        std::uint32_t& k = numero[arvore.indice(i, j)];
        if (k == UINT32_MAX) {
            k = static_cast<std::uint32_t>(m.vertices.size() / 3);
            // Normal from the neighbouring grid points' heights, in world units.
            const double gx = (arvore.h(i + 1, j) - arvore.h(i - 1, j)) / (2 * passo);
            const double gy = (arvore.h(i, j + 1) - arvore.h(i, j - 1)) / (2 * passo);
            vertice(ESCALA * (x0 + i * passo), ESCALA * (y0 + j * passo), ESCALA * arvore.h(i, j) - descida,
                    -gx, -gy, 1);
        }
        return k;
    };
    // Blocks about BLOCO_MUNDO world units a side, in whole powers of two of grid steps; on a map far larger
    // than the game's own, bigger, so that a frame weighs at most BLOCOS_MAX a side.
    int passosBloco = 1;
    while (passosBloco * 2 <= lado &&
           (passosBloco * 2 * passo * ESCALA <= BLOCO_MUNDO || lado / passosBloco > BLOCOS_MAX))
        passosBloco *= 2;
    m.passosBloco = passosBloco, m.blocos = lado / passosBloco;
    m.x0 = ESCALA * x0, m.y0 = ESCALA * y0, m.ladoBloco = ESCALA * passo * passosBloco;
    m.bloco.assign(static_cast<size_t>(m.blocos) * static_cast<size_t>(m.blocos), {});
    const auto indiceBloco = [&m](int bx, int by) {
        return static_cast<size_t>(by) * static_cast<size_t>(m.blocos) + static_cast<size_t>(bx);
    };

    std::vector<std::uint32_t> contorno;
    for (const Quadtree::Celula& c : arvore.folhas()) {
        // The quadtree's order keeps each block's cells together.
        const size_t b = indiceBloco(c.i / passosBloco, c.j / passosBloco);
        MalhaTerreno::Bloco& bloco = m.bloco[b];
        if (m.ordemBlocos.empty() || m.ordemBlocos.back() != static_cast<int>(b)) {
            m.ordemBlocos.push_back(static_cast<int>(b));
            bloco.primeiro = static_cast<std::uint32_t>(m.indices.size());
            bloco.zMin = std::numeric_limits<float>::infinity(), bloco.zMax = -bloco.zMin;
        }
        const size_t antes = m.indices.size();
        // The leaf's outline counter-clockwise from its first corner, with every corner of a smaller
        // neighbour on its sides, so neighbours share their edges exactly: no crack, no T-junction.
        contorno.clear();
        const int i = c.i, j = c.j, s = c.s;
        for (int p = 0; p < s; ++p)
            if (p == 0 || arvore.canto(i + p, j)) contorno.push_back(v(i + p, j));
        for (int q = 0; q < s; ++q)
            if (q == 0 || arvore.canto(i + s, j + q)) contorno.push_back(v(i + s, j + q));
        for (int p = s; p > 0; --p)
            if (p == s || arvore.canto(i + p, j + s)) contorno.push_back(v(i + p, j + s));
        for (int q = s; q > 0; --q)
            if (q == s || arvore.canto(i, j + q)) contorno.push_back(v(i, j + q));
        if (contorno.size() == 4) {  // counter-clockwise seen from above
            const std::uint32_t a = contorno[0], b = contorno[1], d = contorno[2], cc = contorno[3];
            if (c.outraDiagonal)
                m.indices.insert(m.indices.end(), {a, b, cc, b, d, cc});
            else
                m.indices.insert(m.indices.end(), {a, b, d, a, d, cc});
        } else {
            const std::uint32_t centro = v(i + s / 2, j + s / 2);
            for (size_t k = 0; k < contorno.size(); ++k)
                m.indices.insert(m.indices.end(), {centro, contorno[k], contorno[(k + 1) % contorno.size()]});
        }
        for (size_t k = antes; k < m.indices.size(); ++k) {
            const float z = m.vertices[m.indices[k] * 3 + 2];
            bloco.zMin = std::min(bloco.zMin, z), bloco.zMax = std::max(bloco.zMax, z);
        }
        bloco.quantos = static_cast<std::uint32_t>(m.indices.size()) - bloco.primeiro;
        if (s > passosBloco) {  // the blocks it covers but its first lie under it, empty
            const int bx = i / passosBloco, by = j / passosBloco, n = s / passosBloco;
            m.grandes.push_back({bx, by, n});
            for (int y = by; y < by + n; ++y)
                for (int x = bx; x < bx + n; ++x)
                    if (x != bx || y != by) {
                        m.bloco[indiceBloco(x, y)].zMin = bloco.zMin;
                        m.bloco[indiceBloco(x, y)].zMax = bloco.zMax;
                    }
        }
    }
    m.inicioAnel = static_cast<std::uint32_t>(m.indices.size());

    // The skirt: the grid's border, counter-clockwise, joined to a far ring at the smooth surface's height.
    std::vector<std::uint32_t> borda;
    for (int i = 0; i < lado; ++i)
        if (arvore.canto(i, 0)) borda.push_back(v(i, 0));
    for (int j = 0; j < lado; ++j)
        if (arvore.canto(lado, j)) borda.push_back(v(lado, j));
    for (int i = lado; i > 0; --i)
        if (arvore.canto(i, lado)) borda.push_back(v(i, lado));
    for (int j = lado; j > 0; --j)
        if (arvore.canto(0, j)) borda.push_back(v(0, j));
    const double cx = ESCALA * (x0 + x1) / 2, cy = ESCALA * (y0 + y1) / 2;
    // The free camera framing a big map stands far off with its far plane further still: the ring then
    // lies past where that plane meets the ground from anywhere on the camera's orbit.
    const EnquadramentoMapa quadro = enquadramentoMapa(grafo, Camara{}.campoVisao);
    double alcanceCamara =
        quadro.distancia + quadro.planoLonge + std::hypot(quadro.centro[0] - cx, quadro.centro[1] - cy);
    if (!(alcanceCamara < 1e6)) alcanceCamara = 0;  // a hostile map's frame does not stretch the ground
    if (alcanceCamara > 0 && !borda.empty()) {
        // The ring is a polygon through points at that reach, one per border point: its edges cut inside
        // the circle by the cosine of half the widest angle between neighbours, so it goes out that much.
        double maiorVao = 0;
        for (size_t k = 0; k < borda.size(); ++k) {
            const std::uint32_t b0 = borda[k], b1 = borda[(k + 1) % borda.size()];
            const double a0 = std::atan2(m.vertices[b0 * 3 + 1] - cy, m.vertices[b0 * 3] - cx);
            const double a1 = std::atan2(m.vertices[b1 * 3 + 1] - cy, m.vertices[b1 * 3] - cx);
            maiorVao = std::max(maiorVao, std::remainder(a1 - a0, 2 * std::numbers::pi));
        }
        alcanceCamara /= std::cos(std::min(maiorVao, 2.0) / 2);
    }
    const auto primeiroLonge = static_cast<std::uint32_t>(m.vertices.size() / 3);
    m.primeiroLonge = primeiroLonge;
    for (std::uint32_t b : borda) {
        const double x = m.vertices[b * 3], y = m.vertices[b * 3 + 1];
        const double d = std::max(1e-6, std::hypot(x - cx, y - cy));
        // Always outward, however far the grid reaches: a ring inside the grid would fold the skirt back.
        const double alcance = std::max(d + ALCANCE_TERRENO, alcanceCamara);
        const double fx = cx + (x - cx) / d * alcance, fy = cy + (y - cy) / d * alcance;
        vertice(fx, fy, ESCALA * campo.altura(fx / ESCALA, fy / ESCALA) - descida, 0, 0, 1);
    }
    m.fimLonge = static_cast<std::uint32_t>(m.vertices.size() / 3);
    const auto n = static_cast<std::uint32_t>(borda.size());
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t b0 = borda[k], b1 = borda[(k + 1) % n];
        const std::uint32_t f0 = primeiroLonge + k, f1 = primeiroLonge + (k + 1) % n;
        m.indices.insert(m.indices.end(), {b0, f0, f1, b0, f1, b1});
    }

    // The skirts: along each block edge, every vertex on it joined to a copy FUNDO_SAIA below. A block's
    // corner need not be a vertex (the side of a cell bigger than a block runs straight past it), so each
    // skirt reaches out along its line to the nearest vertex on either side: it then hangs from the mesh's
    // own edges over the whole block edge. An edge a cell bigger than a block crosses gets one too, never
    // drawn: the blocks on its two sides are always drawn at one level.
    const auto saia = [&](int i0, int j0, int di, int dj) {
        const auto primeiro = static_cast<std::uint32_t>(m.indicesSaias.size());
        const auto naGrelha = [lado](int i, int j) { return i >= 0 && j >= 0 && i <= lado && j <= lado; };
        int inicio = 0, fim = passosBloco;
        while (!arvore.canto(i0 + inicio * di, j0 + inicio * dj) &&
               naGrelha(i0 + (inicio - 1) * di, j0 + (inicio - 1) * dj))
            --inicio;
        while (!arvore.canto(i0 + fim * di, j0 + fim * dj) &&
               naGrelha(i0 + (fim + 1) * di, j0 + (fim + 1) * dj))
            ++fim;
        std::uint32_t cimaAntes = UINT32_MAX, baixoAntes = UINT32_MAX;
        for (int p = inicio; p <= fim; ++p) {
            const int i = i0 + p * di, j = j0 + p * dj;
            if (!arvore.canto(i, j)) continue;
            const std::uint32_t cima = numero[arvore.indice(i, j)];
            if (cima == UINT32_MAX) continue;
            const auto baixo = static_cast<std::uint32_t>(m.vertices.size() / 3);
            vertice(m.vertices[cima * 3], m.vertices[cima * 3 + 1], m.vertices[cima * 3 + 2] - FUNDO_SAIA,
                    m.normais[cima * 3], m.normais[cima * 3 + 1], m.normais[cima * 3 + 2]);
            if (cimaAntes != UINT32_MAX)
                m.indicesSaias.insert(m.indicesSaias.end(),
                                      {cimaAntes, baixoAntes, baixo, cimaAntes, baixo, cima});
            cimaAntes = cima, baixoAntes = baixo;
        }
        m.saias.emplace_back(primeiro, static_cast<std::uint32_t>(m.indicesSaias.size()) - primeiro);
    };
    for (int by = 0; by <= m.blocos; ++by)
        for (int bx = 0; bx < m.blocos; ++bx) saia(bx * passosBloco, by * passosBloco, 1, 0);
    for (int bx = 0; bx <= m.blocos; ++bx)
        for (int by = 0; by < m.blocos; ++by) saia(bx * passosBloco, by * passosBloco, 0, 1);
    return m;
}

namespace {

// What the ground depends on: every junction's place and size and every road's ends and width.
std::uint64_t assinatura(const Grafo& grafo) {
    std::uint64_t h = 1469598103934665603ull;
    const auto misturar = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
    };
    for (const auto& n : grafo.nodos) {
        const float v[4] = {n->posX, n->posY, n->posZ, n->raio};
        misturar(v, sizeof v);
    }
    for (const auto& r : grafo.ramos) {
        misturar(&r->indiceNodo1, sizeof r->indiceNodo1);
        misturar(&r->indiceNodo2, sizeof r->indiceNodo2);
        misturar(&r->largura, sizeof r->largura);
    }
    const size_t tamanhos[2] = {grafo.nodos.size(), grafo.ramos.size()};
    misturar(tamanhos, sizeof tamanhos);
    return h;
}

// The mesh in buffer objects: the vertex arrays one after another, and the triangles.
struct MalhaEnviada {
    GLuint vertices = 0, indices = 0;
    bool actual = false;  // holds the mesh last built
};

// One level of detail: its mesh, built when a view first needs it after each map change, and its buffers.
struct Nivel {
    MalhaTerreno malha;
    bool feita = false;
    float alturaMinima = 0;  // the lowest vertex, world units
    MalhaEnviada enviada;
};
Nivel niveis[3];
AmostrasTerreno amostrasMapa;  // the loaded map's ground heights, shared by its levels
std::uint64_t assinaturaMalha = 0;
bool assinaturaFeita = false;

Nivel& nivel(DetalheTerreno detalhe) {
    return niveis[static_cast<size_t>(detalhe)];
}

// Where the normals and the texture coordinates start in the vertex buffer, in bytes: the mesh's three
// arrays lie one after another, as they are kept, so they go up without being copied into another layout.
size_t inicioNormais(const MalhaTerreno& malha) {
    return malha.vertices.size() * sizeof(float);
}
size_t inicioCoordenadas(const MalhaTerreno& malha) {
    return inicioNormais(malha) + malha.normais.size() * sizeof(float);
}

void enviarMalha(Nivel& n) {
    const MalhaTerreno& malha = n.malha;
    MalhaEnviada& enviada = n.enviada;
    if (enviada.vertices == 0) glGenBuffers(1, &enviada.vertices);
    if (enviada.indices == 0) glGenBuffers(1, &enviada.indices);
    const auto bytes = [](const auto& v) { return static_cast<GLsizeiptr>(v.size() * sizeof(v[0])); };
    glBindBuffer(GL_ARRAY_BUFFER, enviada.vertices);
    glBufferData(GL_ARRAY_BUFFER, bytes(malha.vertices) + bytes(malha.normais) + bytes(malha.coordenadas),
                 nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes(malha.vertices), malha.vertices.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(inicioNormais(malha)), bytes(malha.normais),
                    malha.normais.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(inicioCoordenadas(malha)),
                    bytes(malha.coordenadas), malha.coordenadas.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, enviada.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes(malha.indices) + bytes(malha.indicesSaias), nullptr,
                 GL_STATIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes(malha.indices), malha.indices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, bytes(malha.indices), bytes(malha.indicesSaias),
                    malha.indicesSaias.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    enviada.actual = true;
}

}  // namespace

// The ground's light: a sun fixed in the world shows the lie of the land; its colour and the ambient
// follow the clock. Draw-time state, set round the ground's geometry.
void luzTerreno() {
    const LuzDoDia& luz = luzActual();
    glEnable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    const GLfloat sol[4] = {0.35f, -0.5f, 0.8f, 0};
    const GLfloat difusa[4] = {0.55f * luz.cor[0], 0.55f * luz.cor[1], 0.55f * luz.cor[2], 1};
    const GLfloat ambiente[4] = {0.55f * luz.cor[0], 0.55f * luz.cor[1], 0.55f * luz.cor[2], 1};
    const GLfloat nada[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT2, GL_POSITION, sol);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, difusa);
    glLightfv(GL_LIGHT2, GL_SPECULAR, nada);
    glLightfv(GL_LIGHT2, GL_AMBIENT, nada);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambiente);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor4f(1, 1, 1, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

DetalheTerreno detalheTerreno(const Camara& c, double perto, int alturaVista) {
    if (c.modo != CAMARA_LIVRE || !(c.distancia >= DISTANCIA_TERRENO_LONGE)) return DetalheTerreno::Perto;
    if (perto < 0) perto = c.distancia;
    // A taller view shows the same map unit over more pixels, so it takes the very far level further off.
    const double limite = DISTANCIA_TERRENO_MUITO_LONGE * std::max(alturaVista, 600) / 600;
    return perto >= limite ? DetalheTerreno::MuitoLonge : DetalheTerreno::Longe;
}

namespace {

// The sand: its picture near, its mean colour (lit like the picture) very far, where the picture repeats
// every few pixels and its smallest mipmaps would show about that colour at a texture fetch per pixel.
void materialAreia(DetalheTerreno detalhe) {
    if (detalhe == DetalheTerreno::MuitoLonge) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(corMediaAreia[0], corMediaAreia[1], corMediaAreia[2], 1);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texturas[TEXTURA_AREIA]);
}

// The runs of one level's triangles to draw, as glMultiDrawElements takes them: counts and where each
// starts, as pointers into the mesh's own arrays (`daMemoria`) or as byte offsets in its element buffer
// (the grid and the far ring, then the skirts).
struct Runs {
    bool daMemoria = false;
    std::vector<GLsizei> quantos;
    std::vector<const void*> inicios;
    const void* fim = nullptr;  // where the last run ends, to join the next to it

    // `n` indices that stand at `memoria` in the mesh's arrays and at index `noBuffer` in its buffer.
    void juntar(const std::uint32_t* memoria, size_t noBuffer, size_t n) {
        if (n == 0) return;
        const auto onde = [this, memoria, noBuffer](size_t k) {
            return daMemoria ? static_cast<const void*>(memoria + k)
                             : reinterpret_cast<const void*>((noBuffer + k) * sizeof(std::uint32_t));
        };
        if (!quantos.empty() && onde(0) == fim) {
            quantos.back() += static_cast<GLsizei>(n);
        } else {
            quantos.push_back(static_cast<GLsizei>(n));
            inicios.push_back(onde(0));
        }
        fim = onde(n);
    }
};

// Level `detalhe`'s runs, from its buffers (`enviada`, filled first when stale) or from memory, with the
// sand of that level, through the ground's shader programs where the renderer has them: very far, where
// the grid's triangles are a few pixels across, hazed at the vertices (`nevoeiroNosVertices`).
void desenharRuns(DetalheTerreno detalhe, const Runs& runs, bool enviada, bool nevoeiroNosVertices = false) {
    if (runs.quantos.empty()) return;
    Nivel& n = nivel(detalhe);
    const MalhaTerreno& m = n.malha;
    if (enviada && !n.enviada.actual) enviarMalha(n);
    materialAreia(detalhe);
    const bool sombreado =
        usarSombreadorTerreno(detalhe != DetalheTerreno::MuitoLonge ? ProgramaTerreno::Areia
                              : nevoeiroNosVertices                 ? ProgramaTerreno::CorNevoeiroNosVertices
                                                                    : ProgramaTerreno::Cor);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (enviada) {
        glBindBuffer(GL_ARRAY_BUFFER, n.enviada.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, n.enviada.indices);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(inicioNormais(m)));
        glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(inicioCoordenadas(m)));
    } else {
        glVertexPointer(3, GL_FLOAT, 0, m.vertices.data());
        glNormalPointer(GL_FLOAT, 0, m.normais.data());
        glTexCoordPointer(2, GL_FLOAT, 0, m.coordenadas.data());
    }
    glMultiDrawElements(GL_TRIANGLES, runs.quantos.data(), GL_UNSIGNED_INT, runs.inicios.data(),
                        static_cast<GLsizei>(runs.quantos.size()));
    if (enviada) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glPopClientAttrib();
    if (sombreado) largarSombreadorTerreno();
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The whole grid, then the far ring. Very far, the grid is hazed at its vertices: its triangles are a few
// pixels across, so a vertex's haze stands for its pixels' within a level or so. The ring's triangles
// reach to the horizon, where the haze turns whole partway across one: it is hazed per pixel.
void desenharMalhaInteira(DetalheTerreno detalhe, bool enviada) {
    const MalhaTerreno& m = nivel(detalhe).malha;
    Runs grelha, anel;
    grelha.daMemoria = anel.daMemoria = !enviada;
    grelha.juntar(m.indices.data(), 0, m.inicioAnel);
    anel.juntar(m.indices.data() + m.inicioAnel, m.inicioAnel, m.indices.size() - m.inicioAnel);
    desenharRuns(detalhe, grelha, enviada, detalhe == DetalheTerreno::MuitoLonge);
    desenharRuns(detalhe, anel, enviada);
}

}  // namespace

void desenharMalhaTerrenoEnviada(DetalheTerreno detalhe) {
    if (nivel(detalhe).feita) desenharMalhaInteira(detalhe, true);
}

void desenharMalhaTerreno(DetalheTerreno detalhe) {
    desenharMalhaInteira(detalhe, false);
}

bool prepararTerreno(DetalheTerreno detalhe) {
    if (!jogo || !jogo->mapa.grafo) return false;
    const std::uint64_t a = assinatura(*jogo->mapa.grafo);
    if (!assinaturaFeita || a != assinaturaMalha) {
        for (Nivel& n : niveis) n.feita = false, n.enviada.actual = false, n.malha = {};
        amostrasMapa = {};
        assinaturaMalha = a;
        assinaturaFeita = true;
    }
    Nivel& n = nivel(detalhe);
    if (n.feita) return false;
    n.malha = construirTerreno(*jogo->mapa.grafo, detalhe, amostrasMapa);
    n.alturaMinima = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k < n.malha.fimLonge; ++k)
        n.alturaMinima = std::min(n.alturaMinima, n.malha.vertices[k * 3 + 2]);
    n.enviada.actual = false;
    n.feita = true;
    return true;
}

double depressaoSobChao(DetalheTerreno detalhe, const double olho[3], double alcance) {
    constexpr double NADA = std::numeric_limits<double>::quiet_NaN();
    const Nivel& n = nivel(detalhe);
    const std::vector<float>& v = n.malha.vertices;
    const size_t primeiro = n.malha.primeiroLonge, ultimo = n.malha.fimLonge;
    if (!n.feita || primeiro == 0 || primeiro + 3 > ultimo || ultimo > v.size() / 3) return NADA;
    // A ray that has come down by `altura` is at or under the lowest ground of any level the view draws.
    float baixo = n.alturaMinima;
    for (const Nivel& outro : niveis)
        if (outro.feita) baixo = std::min(baixo, outro.alturaMinima);
    const double altura = olho[2] - baixo;
    if (!(altura > 0) || !(alcance > altura)) return NADA;
    // Inside the far ring, a ray meets the ground before it passes over the ring's nearest edge.
    double dentro = std::numeric_limits<double>::infinity();
    bool cruzamentosImpares = false;
    for (size_t k = primeiro; k < ultimo; ++k) {
        const size_t seguinte = k + 1 < ultimo ? k + 1 : primeiro;
        const double ax = v[k * 3] - olho[0], ay = v[k * 3 + 1] - olho[1];
        const double bx = v[seguinte * 3] - olho[0], by = v[seguinte * 3 + 1] - olho[1];
        if ((ay > 0) != (by > 0) && ax - ay * (bx - ax) / (by - ay) > 0)
            cruzamentosImpares = !cruzamentosImpares;  // the edge crosses the ray from the eye towards +x
        const double dx = bx - ax, dy = by - ay, comprimento = dx * dx + dy * dy;
        const double t = comprimento > 0 ? std::clamp(-(ax * dx + ay * dy) / comprimento, 0.0, 1.0) : 0;
        dentro = std::min(dentro, std::hypot(ax + t * dx, ay + t * dy));
    }
    if (!cruzamentosImpares) return NADA;  // the eye stands outside the ring
    // Dipping at least this much, the ray meets the ground within the ring and nearer than `alcance`.
    return std::max(std::asin(altura / alcance), std::atan2(altura, dentro));
}

namespace {

// Which blocks a view whose eye stands at `olho` draws at the near level: those any part of which lies
// within `alcance`. A cell bigger than a block (in either level) takes its blocks to the near level
// together, so that neither level draws part of it while the other draws the rest.
std::vector<char> blocosPerto(const MalhaTerreno& perto, const MalhaTerreno& longe, const double olho[3],
                              double alcance) {
    const int n = perto.blocos;
    std::vector<char> dentro(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
    for (int by = 0; by < n; ++by)
        for (int bx = 0; bx < n; ++bx) {
            const size_t k = static_cast<size_t>(by) * static_cast<size_t>(n) + static_cast<size_t>(bx);
            const double x0 = perto.x0 + bx * perto.ladoBloco, y0 = perto.y0 + by * perto.ladoBloco;
            const double z0 = std::min(perto.bloco[k].zMin, longe.bloco[k].zMin);
            const double z1 = std::max(perto.bloco[k].zMax, longe.bloco[k].zMax);
            const double dx = std::max({x0 - olho[0], 0.0, olho[0] - x0 - perto.ladoBloco});
            const double dy = std::max({y0 - olho[1], 0.0, olho[1] - y0 - perto.ladoBloco});
            const double dz = std::max({z0 - olho[2], 0.0, olho[2] - z1});
            dentro[k] = std::sqrt(dx * dx + dy * dy + dz * dz) < alcance;
        }
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (const MalhaTerreno* m : {&perto, &longe})
            for (const MalhaTerreno::CelulaGrande& c : m->grandes) {
                bool algum = false, todos = true;
                for (int y = c.by; y < c.by + c.lado; ++y)
                    for (int x = c.bx; x < c.bx + c.lado; ++x) {
                        const bool d = dentro[static_cast<size_t>(y) * static_cast<size_t>(n) +
                                              static_cast<size_t>(x)] != 0;
                        algum |= d, todos &= d;
                    }
                if (!algum || todos) continue;
                for (int y = c.by; y < c.by + c.lado; ++y)
                    for (int x = c.bx; x < c.bx + c.lado; ++x)
                        dentro[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] = 1;
                mudou = true;
            }
    }
    return dentro;
}

}  // namespace

void desenharTerrenoEmBlocos(const double olho[3], bool enviada) {
    Nivel& perto = nivel(DetalheTerreno::Perto);
    Nivel& longe = nivel(DetalheTerreno::Longe);
    if (!perto.feita || !longe.feita) return;
    const MalhaTerreno& a = perto.malha;
    const MalhaTerreno& b = longe.malha;
    const int n = a.blocos;
    if (n != b.blocos || a.bloco.size() != b.bloco.size() || a.saias.size() != b.saias.size() || n <= 0) {
        (enviada ? desenharMalhaTerrenoEnviada : desenharMalhaTerreno)(DetalheTerreno::Perto);
        return;
    }
    const std::vector<char> dentro = blocosPerto(a, b, olho, DISTANCIA_TERRENO_LONGE);
    Runs runsPerto, runsLonge;
    runsPerto.daMemoria = runsLonge.daMemoria = !enviada;
    const auto blocos = [&dentro](const MalhaTerreno& m, Runs& runs, bool perto) {
        for (const int k : m.ordemBlocos) {
            const MalhaTerreno::Bloco& b = m.bloco[static_cast<size_t>(k)];
            if ((dentro[static_cast<size_t>(k)] != 0) == perto)
                runs.juntar(m.indices.data() + b.primeiro, b.primeiro, b.quantos);
        }
    };
    blocos(a, runsPerto, true);
    blocos(b, runsLonge, false);
    runsLonge.juntar(b.indices.data() + b.inicioAnel, b.inicioAnel,
                     b.indices.size() - b.inicioAnel);  // the far ring: always far
    const auto pertoEm = [&](int bx, int by) {
        if (bx < 0 || by < 0 || bx >= n || by >= n) return false;  // past the grid: the far ring
        return dentro[static_cast<size_t>(by) * static_cast<size_t>(n) + static_cast<size_t>(bx)] != 0;
    };
    const auto saia = [&](size_t aresta, bool p1, bool p2) {
        if (p1 == p2) return;
        for (const auto& [m, runs] : {std::pair{&a, &runsPerto}, std::pair{&b, &runsLonge}}) {
            const auto [primeiro, quantos] = m->saias[aresta];  // after the grid and ring in the buffer
            runs->juntar(m->indicesSaias.data() + primeiro, m->indices.size() + primeiro, quantos);
        }
    };
    const auto nn = static_cast<size_t>(n);
    for (int by = 0; by <= n; ++by)
        for (int bx = 0; bx < n; ++bx)
            saia(static_cast<size_t>(by) * nn + static_cast<size_t>(bx), pertoEm(bx, by - 1),
                 pertoEm(bx, by));
    for (int bx = 0; bx <= n; ++bx)
        for (int by = 0; by < n; ++by)
            saia((nn + 1) * nn + static_cast<size_t>(bx) * nn + static_cast<size_t>(by), pertoEm(bx - 1, by),
                 pertoEm(bx, by));
    desenharRuns(DetalheTerreno::Perto, runsPerto, enviada);
    desenharRuns(DetalheTerreno::Longe, runsLonge, enviada);
}

// desenho/terreno.cpp — builds the ground once per map from the junctions and roads, and draws it.
#include "desenho/terreno.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "desenho/luz_do_dia.h"
#include "desenho/textura.h"
#include "mundo/alturas.h"
#include "mundo/mundo.h"
#include "partida/jogo.h"

namespace {

constexpr double ESCALA = 5;        // world units per map unit
constexpr double MARGEM_MAPA = 10;  // map units of fine grid round the outermost junctions

}  // namespace

MalhaTerreno construirTerreno(const Grafo& grafo) {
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
    // A map far larger than the game's own stays drawable: the grid never passes 400 x 400 cells.
    const double passo = std::max(PASSO_TERRENO, std::max(x1 - x0, y1 - y0) / 400);
    const int nx = static_cast<int>(std::ceil((x1 - x0) / passo)) + 1;
    const int ny = static_cast<int>(std::ceil((y1 - y0) / passo)) + 1;

    MalhaTerreno m;
    std::vector<double> alturas(static_cast<size_t>(nx) * static_cast<size_t>(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            alturas[static_cast<size_t>(j * nx + i)] = campo.altura(x0 + i * passo, y0 + j * passo);
    const auto h = [&](int i, int j) {
        return alturas[static_cast<size_t>(std::clamp(j, 0, ny - 1) * nx + std::clamp(i, 0, nx - 1))];
    };
    const auto vertice = [&m](double x, double y, double z, double nxv, double nyv, double nzv) {
        const double comp = std::sqrt(nxv * nxv + nyv * nyv + nzv * nzv);
        for (double v : {x, y, z}) m.vertices.push_back(static_cast<float>(v));
        for (double v : {nxv / comp, nyv / comp, nzv / comp}) m.normais.push_back(static_cast<float>(v));
        m.coordenadas.push_back(static_cast<float>(x / 10));
        m.coordenadas.push_back(static_cast<float>(y / 10));
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // Normal from the neighbours' heights, in world units.
            const double gx = (h(i + 1, j) - h(i - 1, j)) / (2 * passo);
            const double gy = (h(i, j + 1) - h(i, j - 1)) / (2 * passo);
            vertice(ESCALA * (x0 + i * passo), ESCALA * (y0 + j * passo), ESCALA * h(i, j) - FOLGA_ESTRADA,
                    -gx, -gy, 1);
        }
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            const auto a = static_cast<std::uint32_t>(j * nx + i);
            const auto b = a + 1, c = a + static_cast<std::uint32_t>(nx), d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});  // counter-clockwise seen from above
        }

    // The skirt: the grid's border, counter-clockwise, joined to a far ring at the smooth surface's height.
    std::vector<std::uint32_t> borda;
    for (int i = 0; i < nx - 1; ++i) borda.push_back(static_cast<std::uint32_t>(i));
    for (int j = 0; j < ny - 1; ++j) borda.push_back(static_cast<std::uint32_t>(j * nx + nx - 1));
    for (int i = nx - 1; i > 0; --i) borda.push_back(static_cast<std::uint32_t>((ny - 1) * nx + i));
    for (int j = ny - 1; j > 0; --j) borda.push_back(static_cast<std::uint32_t>(j * nx));
    const double cx = ESCALA * (x0 + x1) / 2, cy = ESCALA * (y0 + y1) / 2;
    const auto primeiroLonge = static_cast<std::uint32_t>(m.vertices.size() / 3);
    for (std::uint32_t v : borda) {
        const double x = m.vertices[v * 3], y = m.vertices[v * 3 + 1];
        const double d = std::max(1e-6, std::hypot(x - cx, y - cy));
        const double fx = cx + (x - cx) / d * ALCANCE_TERRENO, fy = cy + (y - cy) / d * ALCANCE_TERRENO;
        vertice(fx, fy, ESCALA * campo.altura(fx / ESCALA, fy / ESCALA) - FOLGA_ESTRADA, 0, 0, 1);
    }
    const auto n = static_cast<std::uint32_t>(borda.size());
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t b0 = borda[k], b1 = borda[(k + 1) % n];
        const std::uint32_t f0 = primeiroLonge + k, f1 = primeiroLonge + (k + 1) % n;
        m.indices.insert(m.indices.end(), {b0, f0, f1, b0, f1, b1});
    }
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

MalhaTerreno malha;
std::uint64_t assinaturaMalha = 0;
bool malhaFeita = false;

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

void desenharMalhaTerreno() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texturas[TEXTURA_AREIA]);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, malha.vertices.data());
    glNormalPointer(GL_FLOAT, 0, malha.normais.data());
    glTexCoordPointer(2, GL_FLOAT, 0, malha.coordenadas.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(malha.indices.size()), GL_UNSIGNED_INT,
                   malha.indices.data());
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool prepararTerreno() {
    if (!jogo || !jogo->mapa.grafo) return false;
    const std::uint64_t a = assinatura(*jogo->mapa.grafo);
    if (malhaFeita && a == assinaturaMalha) return false;
    malha = construirTerreno(*jogo->mapa.grafo);
    assinaturaMalha = a;
    malhaFeita = true;
    return true;
}

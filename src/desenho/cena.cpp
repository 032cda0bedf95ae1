// desenho/cena.cpp — the 3D city: the ground, roads that slope between junction discs, house facades along
// roads and round junctions, labels facing the viewer and the truck model. What does not move is compiled
// once per map (render/cena_compilada.h); the time of day is draw-time state around it.
#include "cena.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "camara.h"
#include "cena_compilada.h"
#include "ceu.h"
#include "colocacao_etiquetas.h"
#include "dicas.h"
#include "escala.h"
#include "fonte.h"
#include "lotes.h"
#include "luz_do_dia.h"
#include "modelo3ds.h"
#include "mundo/mundo.h"
#include "paineis.h"
#include "partida/partida.h"
#include "passos.h"
#include "simbolos.h"
#include "sombreadores.h"
#include "terreno.h"
#include "texto.h"
#include "textura.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double GRAUS = 180.0 / PI;
constexpr float ALTURA_FACHADA = 0.75f;  // map units

// The windows' lights, added over the facades after dark.
GLTexture texturaLuzesCasas;
// The facade material: the houses by day, over what lies behind their see-through tops; their lit windows,
// added as light, in the night pass.
Material materialFachadas() {
    return {texturaCasas.textura, Mistura::Transparente};
}

// One road touching a junction: the road's other end and the road itself.
struct LigacaoNodo {
    int32_t outroNodo;
    int32_t ramo;
};

void quadTexturado(Lotes& l, const float (*v)[3], const float (*t)[2]) {
    l.comecar(Primitiva::Quads);
    for (int k = 0; k < 4; ++k) {
        l.coordenada(t[k][0], t[k][1]);
        l.vertice(v[k][0], v[k][1], v[k][2]);
    }
    l.acabar();
}

// A road piece of width w and length `comprimento` along local +y; the texture repeats once per unit.
void desenharPiso(Lotes& l, float w, float comprimento) {
    l.material({texturas[w < 1.2f ? TEXTURA_PEDRA : TEXTURA_ESTRADA], Mistura::Nenhuma});
    const float v[4][3] = {{-w / 2, 0, 0}, {w / 2, 0, 0}, {w / 2, comprimento, 0}, {-w / 2, comprimento, 0}};
    const float t[4][2] = {{0, 0}, {1, 0}, {1, comprimento}, {0, comprimento}};
    quadTexturado(l, v, t);
}

void desenharFachadasEstrada(Lotes& l, const Material& material, float w, float comprimento, float h) {
    l.material(material);
    const auto n = static_cast<float>(static_cast<int>(comprimento + 0.5f));
    for (float x : {-w / 2, w / 2}) {
        const float v[4][3] = {{x, 0, h}, {x, 0, 0}, {x, comprimento, 0}, {x, comprimento, h}};
        const float t[4][2] = {{0, 1}, {0, 0}, {n, 0}, {n, 1}};
        quadTexturado(l, v, t);
    }
}

// The two parts of the city drawn in separate passes: the opaque pavement and the facades with their
// see-through tops, which need what lies behind them drawn first.
enum class Parte { Piso, Fachadas };

// A road's pavement, or its facades in `fachada`.
void desenharEstrada(Lotes& l, const Nodo& a, const Nodo& b, float w, Parte parte, const Material& fachada) {
    const bool piso = parte == Parte::Piso;
    const float d = std::sqrt(quadrado(b.posX - a.posX) + quadrado(b.posY - a.posY));
    // Discs that touch or overlap leave no slope: the road is then drawn level between them.
    const float livre = d - a.raio - b.raio;
    const float dz = b.posZ - a.posZ;
    const float sigma = livre > 0 ? std::atan(dz / livre) : 0.0f;
    const float inclinado = livre > 0 ? std::sqrt(dz * dz + livre * livre) : std::max(livre, 0.0f);

    l.empurrar();
    l.transladar(a.posX, a.posY, a.posZ);
    l.rodar(anguloEntre(a.posX, a.posY, b.posX, b.posY) * GRAUS, 0, 0, 1);
    if (piso) desenharPiso(l, w, a.raio);
    l.transladar(0, a.raio, 0);
    l.rodar(sigma * GRAUS, 1, 0, 0);
    if (piso) {
        desenharPiso(l, w, inclinado);
    } else {
        // The shear keeps the facades vertical in the world and exactly 0.75 high whatever the slope.
        const float cisalhamento[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, std::tan(sigma), 1, 0, 0, 0, 0, 1};
        l.multiplicar(cisalhamento);
        desenharFachadasEstrada(l, fachada, w, inclinado, ALTURA_FACHADA * std::cos(sigma));
        l.repor();
        return;
    }
    l.transladar(0, inclinado, 0);
    l.rodar(-sigma * GRAUS, 1, 0, 0);
    desenharPiso(l, w, b.raio);
    l.repor();
}

// Corner k of a circle of `fatias` sides.
float cantoDisco(int k, int fatias = FATIAS_CIRCULO_MAX) {
    return static_cast<float>(k) * 6.283185f / static_cast<float>(fatias);
}

void desenharDisco(Lotes& l, float raio, int fatias) {
    l.material({texturas[TEXTURA_ROTUNDA], Mistura::Nenhuma});
    l.comecar(Primitiva::Poligono);
    for (int k = 0; k < fatias; ++k) {
        const float a = cantoDisco(k, fatias);
        l.coordenada(0.5f * std::cos(a) + 0.5f, 0.5f * std::sin(a) + 0.5f);
        l.vertice(raio * std::cos(a), raio * std::sin(a), 0.0f);
    }
    l.acabar();
}

// The untextured disc that picking hits, just above the textured one.
void desenharDiscoEscolha(float raio) {
    glBegin(GL_POLYGON);
    for (int k = 0; k < 32; ++k) {
        const float a = cantoDisco(k);
        glVertex3f(raio * std::cos(a), raio * std::sin(a), 0.01f);
    }
    glEnd();
}

// A flat ring from radius r0 to r1 just above the disc.
void desenharAnel(Lotes& l, float r0, float r1, float z, int fatias) {
    l.comecar(Primitiva::FaixaQuads);
    for (int k = 0; k <= fatias; ++k) {
        const float a = cantoDisco(k, fatias);
        l.vertice(r0 * std::cos(a), r0 * std::sin(a), z);
        l.vertice(r1 * std::cos(a), r1 * std::sin(a), z);
    }
    l.acabar();
}

// The junction's own mark on its disc: a ring in the node's colour, softened towards grey, and for a
// delivery point its shape in the middle.
void desenharMarcaNodo(Lotes& l, const Nodo& n, int32_t simbolo, int fatias) {
    // Delivery points keep their colour strong enough to read; other junctions only hint at theirs.
    const float base = n.pontoEntrega ? 0.25f : 0.4f, peso = n.pontoEntrega ? 0.6f : 0.35f;
    const auto suave = [base, peso](float c) { return base + peso * c; };
    const float r = suave(n.cor.r), g = suave(n.cor.g), b = suave(n.cor.b);
    const float dentro = n.pontoEntrega ? 0.46f : 0.54f;
    l.material({});
    l.cor(r, g, b);
    desenharAnel(l, n.raio * dentro, n.raio * 0.62f, 0.012f, fatias);
    if (simbolo < 0) return;
    l.empurrar();
    l.transladar(0, 0, 0.02f);
    l.escalar(n.raio * 0.22f, n.raio * 0.22f, 1);
    gravarSimbolo(l, simbolo, r, g, b);
    l.repor();
}

// What a label shows, in stroke-font units about its anchor: a dark plate, for a delivery point its colour
// as a bar and its shape, and the name. Fixed for a map, so it may be compiled.
void conteudoEtiqueta(const Nodo& n, int32_t simbolo) {
    const std::string texto = nomeLugar(n);
    const auto largura = static_cast<float>(larguraTexto(texto));
    const float simboloLargura = simbolo >= 0 ? 150.0f : 0.0f, folga = 35;
    const float x0 = -largura / 2 - folga - simboloLargura / 2, x1 = largura / 2 + folga + simboloLargura / 2;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.05f, 0.05f, 0.08f, n.pontoEntrega ? 0.7f : 0.45f);
    glBegin(GL_QUADS);
    glVertex3f(x0, -45, 0);
    glVertex3f(x1, -45, 0);
    glVertex3f(x1, 165, 0);
    glVertex3f(x0, 165, 0);
    if (n.pontoEntrega) {  // the point's colour as a bar under the name
        glColor4f(n.cor.r, n.cor.g, n.cor.b, 1);
        glVertex3f(x0, -45, 1);
        glVertex3f(x1, -45, 1);
        glVertex3f(x1, -20, 1);
        glVertex3f(x0, -20, 1);
    }
    glEnd();
    if (simbolo >= 0) {
        glPushMatrix();
        glTranslatef(x0 + folga + 50, 60, 1);
        glScalef(55, 55, 1);
        desenharSimbolo(simbolo, n.cor.r, n.cor.g, n.cor.b);
        glPopMatrix();
    }
    glColor4f(1, 1, 1, 1);
    glPushMatrix();
    glTranslatef(x0 + folga + simboloLargura, 0, 2);
    tracarTexto(texto);
    glPopMatrix();
    glPopAttrib();
}

// Turns the label of junction n to face the viewer at a readable size on screen: replaces the model-view
// matrix (pushed here; the caller pops it) by the eye frame at the label's anchor, in stroke-font units.
// False, with nothing pushed, when the anchor is behind the viewer. Called in the junction's frame.
bool voltarEtiqueta(const Nodo& n, double dx = 0, double dy = 0) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float h = n.pontoEntrega ? 2.0f : 1.3f;  // map units above the junction
    float ex = m[8] * h + m[12], ey = m[9] * h + m[13];
    const float ez = m[10] * h + m[14];
    if (ez > -2) return false;  // behind the viewer or nearly in the eye
    GLint vista[4];
    glGetIntegerv(GL_VIEWPORT, vista);
    // Eye units per pixel at depth 1, so the capitals keep their height in pixels at any distance.
    const double pixeisPorUnidade = vista[3] / (2 * std::tan(camara.campoVisao / 2 / GRAUS));
    // The placement's shift (colocacao_etiquetas.h), from pixels to eye units at the label's depth.
    ex += static_cast<float>(dx * -ez / pixeisPorUnidade);
    ey += static_cast<float>(dy * -ez / pixeisPorUnidade);
    const double pixeis = n.pontoEntrega ? 16 : 11;
    const auto s = static_cast<float>(-ez * pixeis / (119.05 * pixeisPorUnidade));
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(ex, ey, ez);
    glScalef(s, s, s);
    return true;
}

// A band round the junction at radius r from polar angle a0 over da, texture from s0 by ds: the sides of a
// circle of `fatias` sides, as many as the band's share of the circle (at least one), so a junction's
// facades have as many sides between its roads as its disc has all round.
void faixaCircular(Lotes& l, double r, double a0, double da, double s0, double ds, int fatias) {
    const double parte = std::fabs(da) / (2 * PI) * std::clamp(fatias, 1, FATIAS_CIRCULO_MAX);
    fatias = std::clamp(static_cast<int>(std::ceil(parte - 1e-6)), 1, FATIAS_CIRCULO_MAX);
    std::array<double, FATIAS_CIRCULO_MAX + 1> x{}, y{};  // the slices' edges, each worked out once
    for (size_t k = 0; k <= static_cast<size_t>(fatias); ++k) {
        const double a = a0 + static_cast<double>(k) * da / fatias;
        x[k] = r * std::cos(a), y[k] = r * std::sin(a);
    }
    l.comecar(Primitiva::Quads);
    for (size_t k = 0; k < static_cast<size_t>(fatias); ++k) {
        const double s = s0 + static_cast<double>(k) * ds / fatias,
                     s1 = s0 + static_cast<double>(k + 1) * ds / fatias;
        l.coordenada(s, 0);
        l.vertice(x[k], y[k], 0);
        l.coordenada(s, 1);
        l.vertice(x[k], y[k], ALTURA_FACHADA);
        l.coordenada(s1, 1);
        l.vertice(x[k + 1], y[k + 1], ALTURA_FACHADA);
        l.coordenada(s1, 0);
        l.vertice(x[k + 1], y[k + 1], 0);
    }
    l.acabar();
}

// The closed ring of houses round a junction no road reaches: opaque.
void desenharFachadaCircular(Lotes& l, float raio, float a1, float a2, int fatias) {
    l.material({texturas[TEXTURA_CASAS2], Mistura::Nenhuma});
    const double delta = a2 - a1;
    const double e = static_cast<int>(delta * raio + 0.5);
    faixaCircular(l, raio, a1 + PI / 2, delta, e, -e, fatias);
}

// Facades from road 1's left edge round the rim to road 2's right edge (headings θ, widths w).
void desenharFachadaEntre(Lotes& l, const Material& material, double r, double t1, double w1, double t2,
                          double w2, int fatias) {
    const double a1 = std::asin(std::clamp(w1 / (2 * r), -1.0, 1.0));
    const double a2 = std::asin(std::clamp(w2 / (2 * r), -1.0, 1.0));
    const double d1 = r * (1 - std::fabs(std::cos(a1)));
    const double d2 = r * (1 - std::fabs(std::cos(a2)));
    const double f1 = t1 + PI / 2 + a1, f2 = t2 + PI / 2 - a2, delta = f2 - f1;
    const double total = static_cast<int>(r * delta + d1 + d2 + 0.5);
    l.material(material);

    const auto peca = [&l](double rp, double ap, double qx, double qy, double sp, double sq) {
        l.comecar(Primitiva::Quads);
        l.coordenada(sp, 0);
        l.vertice(rp * std::cos(ap), rp * std::sin(ap), 0);
        l.coordenada(sp, 1);
        l.vertice(rp * std::cos(ap), rp * std::sin(ap), ALTURA_FACHADA);
        l.coordenada(sq, 1);
        l.vertice(qx, qy, ALTURA_FACHADA);
        l.coordenada(sq, 0);
        l.vertice(qx, qy, 0);
        l.acabar();
    };
    // A piece from a road's edge to the rim is no deeper than a side's bulge when the road's half-angle is
    // within half a side: below the most sides, where a side bulges under half a pixel, it is left out.
    const auto rasa = [fatias](double a) { return fatias < FATIAS_CIRCULO_MAX && a <= PI / fatias; };
    if (!rasa(a1))
        peca(std::sqrt(r * r + w1 * w1 / 4), t1 + PI / 2 + std::atan(w1 / (2 * r)), r * std::cos(f1),
             r * std::sin(f1), total, total - d1);
    faixaCircular(l, r, f1, delta, total - d1, -(total - d1 - d2), fatias);
    if (!rasa(a2))
        peca(std::sqrt(r * r + w2 * w2 / 4), t2 + PI / 2 - std::atan(w2 / (2 * r)), r * std::cos(f2),
             r * std::sin(f2), 0, d2);
}

std::vector<LigacaoNodo> ramosDoNodo(int32_t i) {
    std::vector<LigacaoNodo> ligacoes;
    const auto& ramos = jogo->mapa.grafo->ramos;
    for (size_t r = 0; r < ramos.size(); ++r) {
        const Ramo& ramo = *ramos[r];
        if (ramo.indiceNodo1 == i) ligacoes.push_back({ramo.indiceNodo2, static_cast<int32_t>(r)});
        if (ramo.indiceNodo2 == i) ligacoes.push_back({ramo.indiceNodo1, static_cast<int32_t>(r)});
    }
    return ligacoes;
}

// Junction i's facades round its disc in `material`; a junction no road reaches is ringed by opaque houses.
void desenharFachadasNodo(Lotes& l, int32_t i, const Material& material, int fatias) {
    const Grafo& grafo = *jogo->mapa.grafo;
    const Nodo& n = *grafo.nodos[static_cast<size_t>(i)];
    struct Entrada {
        double angulo;
        float largura;
    };
    std::vector<Entrada> entradas;
    for (const LigacaoNodo& l : ramosDoNodo(i)) {
        const Nodo* outro = grafo.nodo(l.outroNodo);
        if (!outro) continue;  // a road to an unknown node is not drawn, so it opens no gap
        entradas.push_back({anguloEntre(n.posX, n.posY, outro->posX, outro->posY),
                            grafo.ramos[static_cast<size_t>(l.ramo)]->largura});
    }
    if (entradas.empty()) {
        desenharFachadaCircular(l, n.raio, 0, 6.283185f, fatias);
        return;
    }
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const Entrada& a, const Entrada& b) { return a.angulo < b.angulo; });
    for (size_t k = 0; k + 1 < entradas.size(); ++k)
        desenharFachadaEntre(l, material, n.raio, entradas[k].angulo, entradas[k].largura,
                             entradas[k + 1].angulo, entradas[k + 1].largura, fatias);
    desenharFachadaEntre(l, material, n.raio, entradas.back().angulo, entradas.back().largura,
                         entradas.front().angulo + 2 * PI, entradas.front().largura, fatias);
}

// Places the truck model on the truck; the caller draws the model.
void colocarModeloCamiao(const Camiao& t) {
    glTranslated(t.posicao.x, t.posicao.y, t.posicao.z + ELEVACAO_CAMIAO);
    glRotated(t.rumo, 0, 0, 1);
    glRotated(t.inclinacao, 1, 0, 0);
    glTranslated(0.15, 0, 0);
    glRotated(90, 1, 0, 0);
    glRotated(90, 0, 1, 0);
    glScaled(ESCALA_CAMIAO, ESCALA_CAMIAO, ESCALA_CAMIAO);
}

void desenharEstradas(Lotes& l, Parte parte, const Material& fachada = materialFachadas()) {
    const Grafo& grafo = *jogo->mapa.grafo;
    for (const auto& ramo : grafo.ramos) {
        const Nodo* a = grafo.nodo(ramo->indiceNodo1);
        const Nodo* b = grafo.nodo(ramo->indiceNodo2);
        // A road with an unknown end is not drawn.
        if (a && b) desenharEstrada(l, *a, *b, ramo->largura, parte, fachada);
    }
}

// Junction i's facades round its disc.
void desenharFachadasDoNodo(Lotes& l, const Nodo& n, int i, const Material& material, int fatias) {
    l.empurrar();
    l.transladar(n.posX, n.posY, n.posZ + 0.001f);
    l.cor(1, 1, 1);
    desenharFachadasNodo(l, i, material, fatias);
    l.repor();
}

// Junction i's disc and the mark on it.
void desenharDiscoDoNodo(Lotes& l, const Nodo& n, int i, int fatias) {
    l.empurrar();
    l.transladar(n.posX, n.posY, n.posZ + 0.001f);
    l.cor(1, 1, 1);
    desenharDisco(l, n.raio, fatias);
    desenharMarcaNodo(l, n, simboloDoNodo(*jogo->mapa.grafo, i), fatias);
    l.cor(1, 1, 1);
    l.repor();
}

// The opaque city, no blending: every road's pavement, one draw per pavement; every junction's disc and
// mark with circles of `fatias` sides, part i junction i's, one draw per the disc picture and the marks'
// colours.
void gravarPisosEstradas(Lotes& l) {
    desenharEstradas(l, Parte::Piso);
}
void gravarPisosNodos(Lotes& l, int fatias) {
    const Grafo& grafo = *jogo->mapa.grafo;
    for (size_t i = 0; i < grafo.nodos.size(); ++i) {
        l.abrirParte();
        desenharDiscoDoNodo(l, *grafo.nodos[i], static_cast<int>(i), fatias);
    }
}

// Every facade along the roads, in one draw; round the junctions, part i junction i's (and any closed
// ring, opaque).
void gravarFachadasEstradas(Lotes& l) {
    desenharEstradas(l, Parte::Fachadas);
}
void gravarFachadasNodos(Lotes& l, int fatias) {
    const Grafo& grafo = *jogo->mapa.grafo;
    for (size_t i = 0; i < grafo.nodos.size(); ++i) {
        l.abrirParte();
        desenharFachadasDoNodo(l, *grafo.nodos[i], static_cast<int>(i), materialFachadas(), fatias);
    }
}

// The label of junction n: its contents drawn by `conteudo`, turned to the viewer.
template <class Conteudo>
void desenharEtiqueta(const Nodo& n, Conteudo&& conteudo, double dx = 0, double dy = 0) {
    glPushMatrix();
    glTranslatef(n.posX, n.posY, n.posZ + 0.001f);
    if (voltarEtiqueta(n, dx, dy)) {
        conteudo();
        glPopMatrix();
    }
    glPopMatrix();
}

// Geometry recorded by `gravar` into a Lotes and kept in a buffer object until the scene's generation
// changes (a map load, a texture loaded again).
class LotesCompilados {
  public:
    // The recorded geometry: from the buffer object (recorded again first when stale), or, not
    // `compilada`, recorded afresh into memory (the reference drawing).
    template <class Gravacao>
    const Lotes& obter(bool compilada, Gravacao&& gravar) {
        if (!compilada) {
            imediato_ = std::make_unique<Lotes>();
            gravar(*imediato_);
            return *imediato_;
        }
        if (!lotes_ || geracao_ != geracaoCena()) {
            lotes_ = std::make_unique<Lotes>();
            gravar(*lotes_);
            lotes_->enviar();
            geracao_ = geracaoCena();
            contarCompilacao();
        }
        return *lotes_;
    }

  private:
    std::unique_ptr<Lotes> lotes_, imediato_;
    std::uint64_t geracao_ = 0;
};

// The compiled scene: the roads' pavement and facades; the junctions' discs and facades at every level of
// detail of their circles, recorded when a frame first needs it, a part per junction, so that each frame
// draws each junction at its own level (the windows' lights draw over the same geometry); one list per
// label's contents, and the truck's batch. It lives for the run (never destroyed, like the textures).
struct CenaCompilada {
    LotesCompilados camiao;
    LotesCompilados pisosEstradas, fachadasEstradas;
    std::array<LotesCompilados, NIVEIS_FATIAS.size()> pisosNodos, fachadasNodos;
    std::vector<ListaCompilada> etiquetas;
    std::map<unsigned, std::array<float, 4>> coresDeLonge;  // by texture, for the scene's generation
    std::uint64_t geracaoCores = 0;
};

size_t nivelFatias(int fatias) {
    for (size_t k = 0; k < NIVEIS_FATIAS.size(); ++k)
        if (fatias >= NIVEIS_FATIAS[k]) return k;
    return NIVEIS_FATIAS.size() - 1;
}

// The views that follow the truck stand inside the map: they draw the ground's near blocks at the near
// level and the rest at the far one.
bool vistaDentroDoMapa() {
    return camara.modo != CAMARA_LIVRE;
}

// The junctions of each level of their circles' sides: the parts that level's Lotes draws.
using NodosPorNivel = std::array<Lotes::Partes, NIVEIS_FATIAS.size()>;

// How near this frame's camera comes to any of the map, and the viewport, from which the ground's level
// follows, and each junction's level of its circles, from its own size on screen; worked out once a frame,
// under the camera's matrices.
struct VistaDoQuadro {
    double perto = 0;  // distanciaMaisPerto; 0 for the views that follow the truck
    GLint vista[4] = {0, 0, 0, 0};
    NodosPorNivel nodos;
    bool deLonge = false;  // the ground at its very far level, the facades' pictures as their colours there
};

VistaDoQuadro vistaDoQuadro() {
    VistaDoQuadro q;
    glGetIntegerv(GL_VIEWPORT, q.vista);
    if (!jogo || !jogo->mapa.grafo) return q;
    q.perto = distanciaMaisPerto(camara, *jogo->mapa.grafo);
    q.deLonge = detalheTerreno(camara, q.perto, q.vista[3]) == DetalheTerreno::MuitoLonge;
    GLdouble modelo[16], projeccao[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelo);
    glGetDoublev(GL_PROJECTION_MATRIX, projeccao);
    const auto& nodos = jogo->mapa.grafo->nodos;
    for (size_t i = 0; i < nodos.size(); ++i)
        q.nodos[nivelFatias(fatiasDoNodo(*nodos[i], modelo, projeccao, q.vista[3]))].push_back(
            static_cast<int>(i));
    return q;
}

CenaCompilada& cenaCompilada() {
    static CenaCompilada* const cena = new CenaCompilada();
    return *cena;
}

// The colour a facade's picture shows from very far: its smallest mipmap's, read once per scene.
std::array<float, 4> corDeLonge(unsigned textura) {
    CenaCompilada& cena = cenaCompilada();
    if (cena.geracaoCores != geracaoCena()) {
        cena.coresDeLonge.clear();
        cena.geracaoCores = geracaoCena();
    }
    const auto [cor, nova] = cena.coresDeLonge.try_emplace(textura);
    if (nova) cor->second = corMenorMipmap(textura);
    return cor->second;
}

// Facades as recorded, or in a view from very far each picture as its smallest mipmap's colour: a facade
// three quarters of a map unit high is then a pixel or so tall and a repeat of its picture two pixels long,
// so the mipmap the view reads holds a texel or two of about that colour. (The pavement and the discs,
// wider, still show their pictures' darker middles and lighter rims there: they keep them.)
void desenharFachadasDe(const Lotes& l, bool deLonge, Lotes::Grupo grupo, const Lotes::Partes* partes) {
    if (deLonge)
        l.desenharEmCores(corDeLonge, grupo, partes);
    else
        l.desenhar(true, grupo, partes);
}

// What the lists were compiled with besides the map: the texture names they bind, the text face and the
// model's own transform. A different value (a texture loaded again, a model changed) makes the scene stale.
struct Assinatura {
    std::array<unsigned, 8> texturas{};
    unsigned casas = 0, luzes = 0;
    bool fonte = false;
    std::array<unsigned, 16> modelo{};  // the first materials' textures
    std::array<float, 7> transformacao{};
    bool visivel = true;
    bool operator==(const Assinatura&) const = default;
};

Assinatura assinaturaActual() {
    Assinatura a;
    a.texturas = texturas;
    a.casas = texturaCasas.textura;
    a.luzes = texturaLuzesCasas.textura;
    a.fonte = fonteCarregada();
    for (size_t k = 0; k < a.modelo.size() && k < modeloCamiao.materiais.size(); ++k)
        a.modelo[k] = modeloCamiao.materiais[k].textura.textura;
    a.transformacao = {modeloCamiao.posicao[0], modeloCamiao.posicao[1], modeloCamiao.posicao[2],
                       modeloCamiao.rotacao[0], modeloCamiao.rotacao[1], modeloCamiao.rotacao[2],
                       modeloCamiao.escala};
    a.visivel = modeloCamiao.visivel;
    return a;
}

void verificarAssinatura() {
    static Assinatura compilada;
    const Assinatura actual = assinaturaActual();
    if (!(actual == compilada)) {
        compilada = actual;
        invalidarCena();
    }
}

// Left and right ends of junction n's label plate in stroke-font units about its anchor (conteudoEtiqueta's
// plate), measured once per map.
std::pair<float, float> extremosEtiqueta(const Grafo& grafo, size_t i) {
    static const Grafo* medido = nullptr;
    static std::vector<std::pair<float, float>> extremos;
    if (medido != &grafo || extremos.size() != grafo.nodos.size()) {
        medido = &grafo;
        extremos.assign(grafo.nodos.size(), {0.0f, 0.0f});
        for (size_t k = 0; k < grafo.nodos.size(); ++k) {
            const Nodo& n = *grafo.nodos[k];
            if (!n.pontoEntrega) continue;
            const float simbolo = simboloDoNodo(grafo, static_cast<int32_t>(k)) >= 0 ? 150.0f : 0.0f;
            const float meia = static_cast<float>(larguraTexto(nomeLugar(n))) / 2 + 35 + simbolo / 2;
            extremos[k] = {-meia, meia};
        }
    }
    return extremos[i];
}

// The opaque city under the scene transform, tinted: pavement, discs (each junction's at its level) and the
// truck. Drawn before the ground and the sky, so the depth test spares the ground under the roads and
// behind the truck.
void desenharOpacoTingido(bool compilada, const VistaDoQuadro& q) {
    CenaCompilada& cena = cenaCompilada();
    glColor3f(1, 1, 1);
    const bool programas = usarSombreadorCena();
    cena.pisosEstradas.obter(compilada, gravarPisosEstradas).desenhar();
    for (size_t k = 0; k < q.nodos.size(); ++k) {
        if (q.nodos[k].empty()) continue;
        const int fatias = NIVEIS_FATIAS[k];
        cena.pisosNodos[k]
            .obter(compilada, [fatias](Lotes& l) { gravarPisosNodos(l, fatias); })
            .desenhar(true, Lotes::Grupo::Todos, &q.nodos[k]);
    }
    if (programas) largarSombreadorCena();
    marcarPasso(Passo::Estradas);
    glColor3f(1, 1, 1);
    if (!jogo->viagem.camioes.empty()) {
        glPushMatrix();
        colocarModeloCamiao(*jogo->viagem.camioes[0]);
        cena.camiao.obter(compilada, [](Lotes& l) { modeloCamiao.gravarModelo(l); }).desenhar();
        glPopMatrix();
    }
    marcarPasso(Passo::Camiao);
}

// The facades (their tops see-through, so over the ground and the sky; each junction's at its level) and
// the windows' lights after dark, under the scene transform, tinted.
void desenharFachadasTingidas(bool compilada, const VistaDoQuadro& q) {
    const NodosPorNivel& nodos = q.nodos;
    CenaCompilada& cena = cenaCompilada();
    glColor3f(1, 1, 1);
    // The roads' facades with every junction's, each level's Lotes with the junctions drawn at that level.
    std::vector<std::pair<const Lotes*, const Lotes::Partes*>> fachadas = {
        {&cena.fachadasEstradas.obter(compilada, gravarFachadasEstradas), nullptr}};
    for (size_t k = 0; k < nodos.size(); ++k) {
        if (nodos[k].empty()) continue;
        const int fatias = NIVEIS_FATIAS[k];
        fachadas.emplace_back(
            &cena.fachadasNodos[k].obter(compilada, [fatias](Lotes& l) { gravarFachadasNodos(l, fatias); }),
            &nodos[k]);
    }
    // Every opaque facade before any see-through one, through whose top it may show.
    const bool programas = usarSombreadorCena();
    for (const Lotes::Grupo grupo : {Lotes::Grupo::Opacos, Lotes::Grupo::Misturados})
        for (const auto& [lotes, partes] : fachadas) desenharFachadasDe(*lotes, q.deLonge, grupo, partes);
    if (programas) largarSombreadorCena();
    // The windows' own light, whatever the hour, added after dark.
    const float noite = luzActual().noite;
    if (noite > 0.01f && texturaLuzesCasas.textura != 0) {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDepthMask(GL_FALSE);
        glColor4f(1, 1, 1, noite);
        // The lit windows over every facade along the roads and round the junctions (the closed rings of
        // houses2 have none): the facades' own geometry in the lights picture, added as light.
        for (const auto& [lotes, partes] : fachadas)
            lotes->desenharComo(materialFachadas(), {texturaLuzesCasas.textura, Mistura::Aditiva}, partes);
        glPopAttrib();
    }
    marcarPasso(Passo::Fachadas);
}

// The delivery points' labels where this frame's placement puts them, under the scene transform, tinted.
void desenharEtiquetasTingidas(bool compilada) {
    CenaCompilada& cena = cenaCompilada();
    const Grafo& grafo = *jogo->mapa.grafo;
    if (compilada && cena.etiquetas.size() != grafo.nodos.size())  // a new map: the only time it changes
        cena.etiquetas.resize(grafo.nodos.size());
    glColor3f(1, 1, 1);
    GLint vista[4];
    glGetIntegerv(GL_VIEWPORT, vista);
    GLdouble modelo[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelo);
    const std::vector<EtiquetaColocada> lugares = colocarRotulosDoMapa(*jogo, modelo, vista).etiquetas;
    for (size_t i = 0; i < grafo.nodos.size(); ++i) {
        const Nodo& n = *grafo.nodos[i];
        if (!n.pontoEntrega || !lugares[i].visivel) continue;  // a plain junction is its disc
        const int32_t simbolo = simboloDoNodo(grafo, static_cast<int32_t>(i));
        const auto conteudo = [&n, simbolo] { conteudoEtiqueta(n, simbolo); };
        const double dx = lugares[i].dx, dy = lugares[i].dy;
        if (compilada)
            desenharEtiqueta(
                n, [&] { cena.etiquetas[i].chamar(conteudo); }, dx, dy);
        else
            desenharEtiqueta(n, conteudo, dx, dy);
    }
    marcarPasso(Passo::Etiquetas);
}

// Runs `desenho` under the scene transform with the scene's tint.
template <class Desenho>
void sobTransformacaoCena(Desenho&& desenho) {
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
    // Everything here keeps its own colours; the time of day's tint comes from the light (luz_do_dia.h).
    tingirSemLuz();
    glEnable(GL_TEXTURE_2D);
    glTranslatef(0, 0, 0.05f);
    glScaled(ESCALA_CENA, ESCALA_CENA, ESCALA_CENA);
    if (!cenaImediata) verificarAssinatura();
    desenho(!cenaImediata);
    glPopAttrib();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glPopMatrix();
}

}  // namespace

bool cenaImediata = false;

int fatiasCirculo(double raioPixeis) {
    for (auto k = NIVEIS_FATIAS.size(); k-- > 1;)
        if (raioPixeis * (1 - std::cos(PI / NIVEIS_FATIAS[k])) <= 0.5) return NIVEIS_FATIAS[k];
    return FATIAS_CIRCULO_MAX;
}

int fatiasDoNodo(const Nodo& n, const double modelo[16], const double projeccao[16], int alturaVista) {
    // The junction in world units (the scene transform's), and how far its circles and facades reach.
    const double x = ESCALA_CENA * n.posX, y = ESCALA_CENA * n.posY, z = ESCALA_CENA * n.posZ + 0.05;
    const double alcance = ESCALA_CENA * (std::fabs(n.raio) + ALTURA_FACHADA);
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(alcance)))
        return FATIAS_CIRCULO_MAX;
    const double olho[3] = {modelo[0] * x + modelo[4] * y + modelo[8] * z + modelo[12],
                            modelo[1] * x + modelo[5] * y + modelo[9] * z + modelo[13],
                            modelo[2] * x + modelo[6] * y + modelo[10] * z + modelo[14]};
    const double fundo = -olho[2];  // its depth in front of the eye
    const bool perspectiva = projeccao[15] == 0;
    if (perspectiva && fundo + alcance <= 0) return NIVEIS_FATIAS.back();  // wholly behind the eye
    if (perspectiva && fundo - alcance <= 0) return FATIAS_CIRCULO_MAX;    // reaching the eye's plane
    // Pixels per world unit at its nearest depth; off the view's axis a circle is drawn larger, by the
    // distance over the depth.
    double pixeis = projeccao[5] * alturaVista / 2;
    if (perspectiva) pixeis *= std::hypot(olho[0], olho[1], olho[2]) / fundo / (fundo - alcance);
    return fatiasCirculo(ESCALA_CENA * std::fabs(n.raio) * pixeis);
}

// Where each delivery point's label and each numbered stop badge stands on screen this frame: the next
// stop's badge and label first, then the other badges, then the other labels; moved or hidden so that none
// covers another, the route panel, the clock or the hint strip.
RotulosDoMapa colocarRotulosDoMapa(const Jogo& jogo, const double modelo[16], const int vista[4]) {
    RotulosDoMapa r;
    if (!jogo.mapa.grafo) return r;
    const Grafo& grafo = *jogo.mapa.grafo;
    const double pixeisPorUnidade = vista[3] / (2 * std::tan(camara.campoVisao / 2 / GRAUS));
    // A point of the map in window pixels; false behind the viewer.
    auto projectar = [&](const Nodo& n, double acima, double& x, double& y) {
        const double z = n.posZ + acima;
        const double ex = modelo[0] * n.posX + modelo[4] * n.posY + modelo[8] * z + modelo[12];
        const double ey = modelo[1] * n.posX + modelo[5] * n.posY + modelo[9] * z + modelo[13];
        const double ez = modelo[2] * n.posX + modelo[6] * n.posY + modelo[10] * z + modelo[14];
        if (ez > -2) return false;
        x = vista[2] / 2.0 + ex / -ez * pixeisPorUnidade;
        y = vista[3] / 2.0 + ey / -ez * pixeisPorUnidade;
        return true;
    };
    const Viagem& v = jogo.viagem;
    const bool planeamento = jogo.estado == ESTADO_PLANEAMENTO;
    const Nodo* proxima = v.nodoSeguinte        ? v.nodoSeguinte
                          : !v.percurso.empty() ? v.percurso.front()
                                                : nullptr;
    std::vector<EtiquetaPedida> pedidas(grafo.nodos.size());
    for (size_t i = 0; i < grafo.nodos.size(); ++i) {
        const Nodo& n = *grafo.nodos[i];
        double ax = 0, ay = 0;
        // The anchor as voltarEtiqueta finds it: 2 map units above the junction, in the scene's transform.
        if (!n.pontoEntrega || !projectar(n, 2.0, ax, ay)) continue;
        const double escala = 16 / 119.05;  // pixels per stroke unit for a delivery point's label
        const auto [x0, x1] = extremosEtiqueta(grafo, i);
        pedidas[i].rect = {ax + x0 * escala, ay - 45 * escala, ax + x1 * escala, ay + 165 * escala};
        pedidas[i].prioridade = &n == proxima ? 4 : 2;
    }
    // The planning view's badges: below and to the left of the junction, whose label is above it.
    if (planeamento) {
        r.paragens = percursoNoMapa(noDoCamiao(jogo), v.percurso, v.encomendas).paragens;
        for (const ParagemPercurso& p : r.paragens) {
            EtiquetaPedida pedida;
            double x = 0, y = 0;
            if (projectar(*p.nodo, 0.3, x, y)) {
                const double cx = x - 30, cy = y - 22;
                pedida.rect = {cx - RAIO_INSIGNIA - 2, cy - RAIO_INSIGNIA - 2, cx + RAIO_INSIGNIA + 30,
                               cy + RAIO_INSIGNIA + 2};
                r.ancoras.push_back({x, y});
            } else {
                r.ancoras.push_back({0, 0});  // behind the viewer: the empty rectangle is never placed
            }
            pedida.prioridade = p.numero == 1 ? 5 : 3;
            pedidas.push_back(pedida);
        }
    }
    const int painel = planeamento ? larguraPainelPercurso(vista[2]) : 0;
    const double dica =
        alturaDica(dicaDoEcra(jogo.estado, !v.percurso.empty()), primeiroJogo, vista[2] - painel);
    std::vector<Rectangulo> proibidas = {{0, 0, static_cast<double>(vista[2]), dica}, {0, 0, 200, dica + 60}};
    if (planeamento)
        proibidas.push_back({static_cast<double>(vista[2] - painel), 0, static_cast<double>(vista[2]),
                             static_cast<double>(vista[3])});
    std::vector<EtiquetaColocada> lugares = colocarEtiquetas(pedidas, vista[2], vista[3], proibidas);
    r.pedidas = pedidas;
    r.insignias.assign(lugares.begin() + static_cast<std::ptrdiff_t>(grafo.nodos.size()), lugares.end());
    lugares.resize(grafo.nodos.size());
    r.etiquetas = std::move(lugares);
    return r;
}

void carregarRecursosCena() {
    carregarFonte();
    carregarTexturasCena();
    modeloCamiao.carregarModelo("models/BLITZ_L.3DS");
    modeloCamiao.rotacao[1] = 90;
    texturaLuzesCasas.carregarTga("images/houses1_lights.tga");
}

namespace {

DetalheTerreno detalheDoQuadro(const VistaDoQuadro& q) {
    return detalheTerreno(camara, q.perto, q.vista[3]);
}

// The eye of the camera's current view, world units, from its model-view matrix (a turn and a move).
void olhoDaVista(double olho[3]) {
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 3; ++i) olho[i] = -(m[i * 4] * m[12] + m[i * 4 + 1] * m[13] + m[i * 4 + 2] * m[14]);
}

void desenharChao(const VistaDoQuadro& q) {
    if (!jogo || !jogo->mapa.grafo) return;
    if (!cenaImediata) verificarAssinatura();
    const DetalheTerreno detalhe = detalheDoQuadro(q);
    const bool blocos = vistaDentroDoMapa();
    prepararTerreno(detalhe);
    if (blocos) prepararTerreno(DetalheTerreno::Longe);
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    luzTerreno();
    if (blocos) {
        double olho[3];
        olhoDaVista(olho);
        desenharTerrenoEmBlocos(olho, !cenaImediata);
    } else if (cenaImediata) {
        desenharMalhaTerreno(detalhe);
    } else {
        desenharMalhaTerrenoEnviada(detalhe);
    }
    glPopAttrib();
}

// The dip below which this frame's ground covers every pixel, for the eye and the far plane of the
// camera's matrices (the ground is drawn in world units under the camera's own).
double depressaoSobChao(const VistaDoQuadro& q) {
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    if (p[11] != -1 || p[15] != 0 || !(p[10] + 1 != 0)) return std::numeric_limits<double>::quiet_NaN();
    const double longe = p[14] / (p[10] + 1);  // a perspective's far plane
    double olho[3];
    olhoDaVista(olho);
    // In blocks, the far ring is the far level's.
    return depressaoSobChao(vistaDentroDoMapa() ? DetalheTerreno::Longe : detalheDoQuadro(q), olho, longe);
}

// The scene's passes with this frame's circles.
void desenharOpaco(const VistaDoQuadro& q) {
    sobTransformacaoCena([&q](bool compilada) { desenharOpacoTingido(compilada, q); });
}
void desenharFachadas(const VistaDoQuadro& q) {
    sobTransformacaoCena([&q](bool compilada) { desenharFachadasTingidas(compilada, q); });
}

}  // namespace

void desenharChao() {
    desenharChao(vistaDoQuadro());
}

double depressaoSobChao() {
    return depressaoSobChao(vistaDoQuadro());
}

void desenharNodo(int i) {
    const Nodo* n = jogo->mapa.grafo->nodo(i);
    if (!n) return;
    Lotes fixo;  // the parts that never change: facades, disc and mark
    desenharFachadasDoNodo(fixo, *n, i, materialFachadas(), FATIAS_CIRCULO_MAX);
    desenharDiscoDoNodo(fixo, *n, i, FATIAS_CIRCULO_MAX);
    fixo.desenhar();
    // What picks it: the inner disc, drawn into neither colour nor depth, and the label.
    glPushMatrix();
    glTranslatef(n->posX, n->posY, n->posZ + 0.001f);
    glDisable(GL_TEXTURE_2D);
    glPushName(static_cast<GLuint>(i + 1));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    desenharDiscoEscolha(n->raio / 3 * 2);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPopMatrix();
    const int32_t simbolo = simboloDoNodo(*jogo->mapa.grafo, i);
    if (n->pontoEntrega) desenharEtiqueta(*n, [n, simbolo] { conteudoEtiqueta(*n, simbolo); });
    glPopName();
    glEnable(GL_TEXTURE_2D);
}

void desenharCena() {
    const VistaDoQuadro quadro = vistaDoQuadro();
    desenharOpaco(quadro);
    desenharFachadas(quadro);
    sobTransformacaoCena(desenharEtiquetasTingidas);
}

void desenharMundo(const Jogo& jogoDesenhado, const AngulosCeu& ceu) {
    comecarLuzDoDia();
    const VistaDoQuadro quadro = vistaDoQuadro();
    desenharOpaco(quadro);
    desenharChao(quadro);
    marcarPasso(Passo::Chao);
    acabarLuzDoDia();  // the sky keeps its own pictures, untinted and clear of the haze
    desenharCeu(jogoDesenhado, ceu, depressaoSobChao(quadro));
    marcarPasso(Passo::Ceu);
    comecarLuzDoDia();
    desenharFachadas(quadro);
    acabarLuzDoDia();
}

void desenharEtiquetasMundo() {
    // Outside the time of day's light: the haze that fades the far city would fade a far name too.
    sobTransformacaoCena(desenharEtiquetasTingidas);
}

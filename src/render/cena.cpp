// render/cena.cpp — the 3D city: sand ground, roads that slope between flat junction discs, house facades
// along roads and round junctions, spinning labels and the truck model.
#include "render/cena.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "partida/jogo.h"
#include "render/cena_compilada.h"
#include "render/escala.h"
#include "render/modelo3ds.h"
#include "render/texto.h"
#include "render/textura.h"
#include "world/geometria.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double GRAUS = 180.0 / PI;
constexpr float ALTURA_FACHADA = 0.75f;  // map units

// One road touching a junction: the road's other end and the road itself.
struct LigacaoNodo {
    int32_t outroNodo;
    int32_t ramo;
};

void quadTexturado(const float (*v)[3], const float (*t)[2]) {
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2fv(t[k]);
        glVertex3fv(v[k]);
    }
    glEnd();
}

void ligarFachadas() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texturaCasas.textura);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// A road piece of width w and length `comprimento` along local +y; the texture repeats once per unit.
void desenharPiso(float w, float comprimento) {
    glBindTexture(GL_TEXTURE_2D, texturas[w < 1.2f ? TEXTURA_PEDRA : TEXTURA_ESTRADA]);
    const float v[4][3] = {{-w / 2, 0, 0}, {w / 2, 0, 0}, {w / 2, comprimento, 0}, {-w / 2, comprimento, 0}};
    const float t[4][2] = {{0, 0}, {1, 0}, {1, comprimento}, {0, comprimento}};
    quadTexturado(v, t);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void desenharFachadasEstrada(float w, float comprimento, float h) {
    ligarFachadas();
    const auto n = static_cast<float>(static_cast<int>(comprimento + 0.5f));
    for (float x : {-w / 2, w / 2}) {
        const float v[4][3] = {{x, 0, h}, {x, 0, 0}, {x, comprimento, 0}, {x, comprimento, h}};
        const float t[4][2] = {{0, 1}, {0, 0}, {n, 0}, {n, 1}};
        quadTexturado(v, t);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}

void desenharEstrada(const Nodo& a, const Nodo& b, float w) {
    const float d = std::sqrt(quadrado(b.posX - a.posX) + quadrado(b.posY - a.posY));
    // Discs that touch or overlap leave no slope: the road is then drawn level between them.
    const float livre = d - a.raio - b.raio;
    const float dz = b.posZ - a.posZ;
    const float sigma = livre > 0 ? std::atan(dz / livre) : 0.0f;
    const float inclinado = livre > 0 ? std::sqrt(dz * dz + livre * livre) : std::max(livre, 0.0f);

    glPushMatrix();
    glTranslatef(a.posX, a.posY, a.posZ);
    glRotated(anguloEntre(a.posX, a.posY, b.posX, b.posY) * GRAUS, 0, 0, 1);
    desenharPiso(w, a.raio);
    glTranslatef(0, a.raio, 0);
    glRotated(sigma * GRAUS, 1, 0, 0);
    desenharPiso(w, inclinado);
    glPushMatrix();
    // The shear keeps the facades vertical in the world and exactly 0.75 high whatever the slope.
    GLfloat cisalhamento[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, std::tan(sigma), 1, 0, 0, 0, 0, 1};
    glMultMatrixf(cisalhamento);
    desenharFachadasEstrada(w, inclinado, ALTURA_FACHADA * std::cos(sigma));
    glPopMatrix();
    glTranslatef(0, inclinado, 0);
    glRotated(-sigma * GRAUS, 1, 0, 0);
    desenharPiso(w, b.raio);
    glPopMatrix();
}

void desenharDisco(float raio, bool texturado) {
    if (texturado) glBindTexture(GL_TEXTURE_2D, texturas[TEXTURA_ROTUNDA]);
    glBegin(GL_POLYGON);
    for (int k = 0; k < 32; ++k) {
        const float a = static_cast<float>(k) * 6.283185f * 0.03125f;
        if (texturado) glTexCoord2f(0.5f * std::cos(a) + 0.5f, 0.5f * std::sin(a) + 0.5f);
        glVertex3f(raio * std::cos(a), raio * std::sin(a), texturado ? 0.0f : 0.01f);
    }
    glEnd();
}

// Stands the label upright above the junction and turns it by the animation angle.
void rodarEtiqueta() {
    glTranslatef(0, 0, 2);
    glScalef(0.01f, 0.01f, 0.01f);
    glRotatef(90, 1, 0, 0);
    glRotatef(static_cast<float>(anguloRotacao), 0, 1, 0);
}

// The label's text, offset by one hundredth of the node's coordinates in the turned frame.
void textoEtiqueta(const Nodo& n) {
    textoCentrado(n.idPontoEntrega, n.posX, n.posY, n.posZ, 0.5);
}

// A band of `fatias` quads round the junction at radius r from polar angle a0 over da, texture from s0 by ds.
void faixaCircular(double r, double a0, double da, double s0, double ds) {
    for (int k = 0; k < 32; ++k) {
        const double a = a0 + k * da / 32, b = a0 + (k + 1) * da / 32;
        const double s = s0 + k * ds / 32, s1 = s0 + (k + 1) * ds / 32;
        glBegin(GL_QUADS);
        glTexCoord2d(s, 0);
        glVertex3d(r * std::cos(a), r * std::sin(a), 0);
        glTexCoord2d(s, 1);
        glVertex3d(r * std::cos(a), r * std::sin(a), ALTURA_FACHADA);
        glTexCoord2d(s1, 1);
        glVertex3d(r * std::cos(b), r * std::sin(b), ALTURA_FACHADA);
        glTexCoord2d(s1, 0);
        glVertex3d(r * std::cos(b), r * std::sin(b), 0);
        glEnd();
    }
}

void desenharFachadaCircular(float raio, float a1, float a2) {
    glBindTexture(GL_TEXTURE_2D, texturas[TEXTURA_CASAS2]);
    const double delta = a2 - a1;
    const double e = static_cast<int>(delta * raio + 0.5);
    faixaCircular(raio, a1 + PI / 2, delta, e, -e);
}

// Facades from road 1's left edge round the rim to road 2's right edge (headings θ, widths w).
void desenharFachadaEntre(double r, double t1, double w1, double t2, double w2) {
    const double a1 = std::asin(std::clamp(w1 / (2 * r), -1.0, 1.0));
    const double a2 = std::asin(std::clamp(w2 / (2 * r), -1.0, 1.0));
    const double d1 = r * (1 - std::fabs(std::cos(a1)));
    const double d2 = r * (1 - std::fabs(std::cos(a2)));
    const double f1 = t1 + PI / 2 + a1, f2 = t2 + PI / 2 - a2, delta = f2 - f1;
    const double total = static_cast<int>(r * delta + d1 + d2 + 0.5);
    ligarFachadas();

    const auto peca = [](double rp, double ap, double qx, double qy, double sp, double sq) {
        glBegin(GL_QUADS);
        glTexCoord2d(sp, 0);
        glVertex3d(rp * std::cos(ap), rp * std::sin(ap), 0);
        glTexCoord2d(sp, 1);
        glVertex3d(rp * std::cos(ap), rp * std::sin(ap), ALTURA_FACHADA);
        glTexCoord2d(sq, 1);
        glVertex3d(qx, qy, ALTURA_FACHADA);
        glTexCoord2d(sq, 0);
        glVertex3d(qx, qy, 0);
        glEnd();
    };
    peca(std::sqrt(r * r + w1 * w1 / 4), t1 + PI / 2 + std::atan(w1 / (2 * r)), r * std::cos(f1),
         r * std::sin(f1), total, total - d1);
    faixaCircular(r, f1, delta, total - d1, -(total - d1 - d2));
    peca(std::sqrt(r * r + w2 * w2 / 4), t2 + PI / 2 - std::atan(w2 / (2 * r)), r * std::cos(f2),
         r * std::sin(f2), 0, d2);
    glDisable(GL_BLEND);
}

std::vector<LigacaoNodo> ramosDoNodo(int32_t i) {
    std::vector<LigacaoNodo> ligacoes;
    const auto& ramos = jogo->grafo->ramos;
    for (size_t r = 0; r < ramos.size(); ++r) {
        const Ramo& ramo = *ramos[r];
        if (ramo.indiceNodo1 == i) ligacoes.push_back({ramo.indiceNodo2, static_cast<int32_t>(r)});
        if (ramo.indiceNodo2 == i) ligacoes.push_back({ramo.indiceNodo1, static_cast<int32_t>(r)});
    }
    return ligacoes;
}

void desenharFachadasNodo(int32_t i) {
    const Grafo& grafo = *jogo->grafo;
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
        desenharFachadaCircular(n.raio, 0, 6.283185f);
        return;
    }
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const Entrada& a, const Entrada& b) { return a.angulo < b.angulo; });
    for (size_t k = 0; k + 1 < entradas.size(); ++k)
        desenharFachadaEntre(n.raio, entradas[k].angulo, entradas[k].largura, entradas[k + 1].angulo,
                             entradas[k + 1].largura);
    desenharFachadaEntre(n.raio, entradas.back().angulo, entradas.back().largura,
                         entradas.front().angulo + 2 * PI, entradas.front().largura);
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

void desenharChaoImediato() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texturas[TEXTURA_AREIA]);
    for (int x0 = -200; x0 <= 190; x0 += 10) {
        for (int y0 = -200; y0 <= 190; y0 += 10) {
            glBegin(GL_POLYGON);
            glNormal3f(0, 0, 1);
            glTexCoord2f(1, 1);
            glVertex3i(x0 + 10, y0 + 10, 0);
            glTexCoord2f(0, 1);
            glVertex3i(x0, y0 + 10, 0);
            glTexCoord2f(0, 0);
            glVertex3i(x0, y0, 0);
            glTexCoord2f(1, 0);
            glVertex3i(x0 + 10, y0, 0);
            glEnd();
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void desenharEstradas() {
    const Grafo& grafo = *jogo->grafo;
    for (const auto& ramo : grafo.ramos) {
        const Nodo* a = grafo.nodo(ramo->indiceNodo1);
        const Nodo* b = grafo.nodo(ramo->indiceNodo2);
        if (a && b) desenharEstrada(*a, *b, ramo->largura);  // a road with an unknown end is not drawn
    }
}

// Junction i up to its label: facades, the textured disc and the inner disc in the node's colour, in the
// junction's frame (pushed here, popped by acabarNodo). The selection name goes round the inner disc and
// the label when picking.
void comecarNodo(int i, const Nodo& n, bool comNome) {
    glPushMatrix();
    glTranslatef(n.posX, n.posY, n.posZ + 0.001f);
    desenharFachadasNodo(i);
    desenharDisco(n.raio, true);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    if (comNome) glPushName(static_cast<GLuint>(i + 1));
    glColor3f(n.cor.r, n.cor.g, n.cor.b);
    desenharDisco(n.raio / 3 * 2, false);
}

void acabarNodo(bool comNome) {
    if (comNome) glPopName();
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

// The compiled scene: one list for the ground, one for all roads, one per junction and one per label,
// and one for the truck's meshes. It lives for the run (never destroyed, like the textures).
struct CenaCompilada {
    ListaCompilada chao, estradas, camiao;
    std::vector<ListaCompilada> nodos, etiquetas;
};

CenaCompilada& cenaCompilada() {
    static CenaCompilada* const cena = new CenaCompilada();
    return *cena;
}

// What the lists were compiled with besides the map: the texture names they bind and the model's own
// transform. A different value (a texture loaded again, a model changed) makes the scene stale.
struct Assinatura {
    std::array<unsigned, 8> texturas{};
    unsigned casas = 0;
    std::array<unsigned, 16> modelo{};  // the first materials' textures
    std::array<float, 7> transformacao{};
    bool visivel = true, iluminado = true;
    bool operator==(const Assinatura&) const = default;
};

Assinatura assinaturaActual() {
    Assinatura a;
    a.texturas = texturas;
    a.casas = texturaCasas.textura;
    for (size_t k = 0; k < a.modelo.size() && k < modeloCamiao.materiais.size(); ++k)
        a.modelo[k] = modeloCamiao.materiais[k].textura.textura;
    a.transformacao = {modeloCamiao.posicao[0], modeloCamiao.posicao[1], modeloCamiao.posicao[2],
                       modeloCamiao.rotacao[0], modeloCamiao.rotacao[1], modeloCamiao.rotacao[2],
                       modeloCamiao.escala};
    a.visivel = modeloCamiao.visivel;
    a.iluminado = modeloCamiao.iluminado;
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

void desenharCenaImediata() {
    desenharEstradas();
    const Grafo& grafo = *jogo->grafo;
    for (size_t i = 0; i < grafo.nodos.size(); ++i) desenharNodo(static_cast<int>(i));
    if (!jogo->camioes.empty()) {
        glPushMatrix();
        colocarModeloCamiao(*jogo->camioes[0]);
        modeloCamiao.desenharModelo();
        glPopMatrix();
    }
}

void desenharCenaCompilada() {
    CenaCompilada& cena = cenaCompilada();
    cena.estradas.chamar(desenharEstradas);
    const Grafo& grafo = *jogo->grafo;
    if (cena.nodos.size() != grafo.nodos.size()) {  // a new map: the only time these grow or shrink
        cena.nodos.resize(grafo.nodos.size());
        cena.etiquetas.resize(grafo.nodos.size());
    }
    for (size_t i = 0; i < grafo.nodos.size(); ++i) {
        const Nodo& n = *grafo.nodos[i];
        cena.nodos[i].chamar([i, &n] { comecarNodo(static_cast<int>(i), n, false); });
        glPushMatrix();
        rodarEtiqueta();
        cena.etiquetas[i].chamar([&n] { textoEtiqueta(n); });
        glPopMatrix();
        acabarNodo(false);
    }
    if (!jogo->camioes.empty()) {
        glPushMatrix();
        colocarModeloCamiao(*jogo->camioes[0]);
        cena.camiao.chamar([] { modeloCamiao.desenharModelo(); });
        glPopMatrix();
    }
}

}  // namespace

bool cenaImediata = false;

void carregarRecursosCena() {
    carregarTexturasCena();
    modeloCamiao.carregarModelo("models/BLITZ_L.3DS");
    modeloCamiao.rotacao[1] = 90;
    modeloCamiao.iluminado = true;
}

void desenharChao() {
    if (cenaImediata) {
        desenharChaoImediato();
        return;
    }
    verificarAssinatura();
    cenaCompilada().chao.chamar(desenharChaoImediato);
}

void desenharNodo(int i) {
    const Nodo* n = jogo->grafo->nodo(i);
    if (!n) return;
    comecarNodo(i, *n, true);
    glPushMatrix();
    rodarEtiqueta();
    textoEtiqueta(*n);
    glPopMatrix();
    acabarNodo(true);
}

void desenharCena() {
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glTranslatef(0, 0, 0.05f);
    glScaled(ESCALA_CENA, ESCALA_CENA, ESCALA_CENA);
    glColor3f(1, 1, 1);
    if (cenaImediata) {
        desenharCenaImediata();
    } else {
        verificarAssinatura();
        desenharCenaCompilada();
    }
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

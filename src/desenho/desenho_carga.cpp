// carga/desenho_carga.cpp — the cargo-bay screen: dock picture, pieces as coloured cells, clock and
// message strips, and the selection pass that turns the pointer into a piece or a grid cell.
#include "desenho/desenho_carga.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "carga/carga.h"
#include "desenho/dicas.h"
#include "desenho/paineis.h"
#include "desenho/seleccao.h"
#include "desenho/simbolos.h"
#include "desenho/tela.h"
#include "desenho/texto.h"
#include "desenho/textura.h"
#include "mundo/simbolos.h"
#include "partida/janela.h"
#include "partida/jogo.h"

namespace {

unsigned texturaFundo = 0;  // GL texture of the dock picture; 0 = none (drawn untextured)

// The bay view, x -30..30 and y -20..20 with y upwards, fills the virtual canvas letter-boxed into the
// window, so cells keep their shape at any window size.
constexpr double VISTA_X = VISTA_CARGA_X;
constexpr double VISTA_Y = VISTA_CARGA_Y;

}  // namespace

Tela telaCarga() {
    // The hint strip keeps the window's bottom: the canvas fits in what is left above it.
    const int faixa = alturaDica(primeiroJogo);
    Tela tela = telaVirtual(janela().largura(), std::max(janela().altura() - faixa, 1));
    tela.y += faixa;
    return tela;
}

namespace {

void projeccaoCarga() {
    const Tela tela = telaCarga();
    glViewport(tela.x, tela.y, tela.largura, tela.altura);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-VISTA_X, VISTA_X, -VISTA_Y, VISTA_Y);
}

void desenharCubo(const Celula& celula) {
    static const float faces[6][4][3] = {
        {{-.5f, -.5f, .5f}, {.5f, -.5f, .5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}},
        {{-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, {.5f, -.5f, -.5f}},
        {{-.5f, -.5f, -.5f}, {-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {-.5f, .5f, -.5f}},
        {{.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}, {.5f, -.5f, .5f}},
        {{-.5f, .5f, -.5f}, {-.5f, .5f, .5f}, {.5f, .5f, .5f}, {.5f, .5f, -.5f}},
        {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f}},
    };
    glColor3f(celula.r, celula.g, celula.b);
    for (const auto& face : faces) {
        glBegin(GL_POLYGON);
        for (const auto& v : face) glVertex3fv(v);
        glEnd();
    }
}

// The destination's shape on every cell, dark on light colours and light on dark ones, so a parcel's
// destination reads without its colour.
void desenharSimboloCelula(const Celula& celula, int32_t simbolo) {
    if (simbolo < 0) return;
    const float claridade = 0.3f * celula.r + 0.59f * celula.g + 0.11f * celula.b;
    const float tom = claridade > 0.55f ? 0.1f : 1.0f;
    glPushMatrix();
    glTranslatef(0, 0, 0.6f);
    glScalef(0.3f, 0.3f, 1);
    desenharSimbolo(simbolo, tom, tom, tom);
    glPopMatrix();
}

bool temCelula(const Encomenda& peca, int dx, int dy) {
    for (const Celula& c : peca.celulas) {
        if (c.dx == dx && c.dy == dy) return true;
    }
    return false;
}

// The edges of the piece's cells that face no other cell of it.
void contornoExterior(const Encomenda& peca) {
    auto daPeca = [&](int dx, int dy) { return temCelula(peca, dx, dy); };
    glBegin(GL_LINES);
    for (const Celula& c : peca.celulas) {
        const float x = static_cast<float>(c.dx), y = static_cast<float>(c.dy);
        if (!daPeca(c.dx - 1, c.dy)) {
            glVertex2f(x - 0.5f, y - 0.5f);
            glVertex2f(x - 0.5f, y + 0.5f);
        }
        if (!daPeca(c.dx + 1, c.dy)) {
            glVertex2f(x + 0.5f, y - 0.5f);
            glVertex2f(x + 0.5f, y + 0.5f);
        }
        if (!daPeca(c.dx, c.dy - 1)) {
            glVertex2f(x - 0.5f, y - 0.5f);
            glVertex2f(x + 0.5f, y - 0.5f);
        }
        if (!daPeca(c.dx, c.dy + 1)) {
            glVertex2f(x - 0.5f, y + 0.5f);
            glVertex2f(x + 0.5f, y + 0.5f);
        }
    }
    glEnd();
}

// The outline of the cells: a thin dark line round each, so two pieces of one colour never read as one; and
// for the selected piece a thick line round its outside edges.
void contornarPeca(const Encomenda& peca, bool seleccionada) {
    glColor3f(0.1f, 0.1f, 0.1f);
    glLineWidth(1);
    for (const Celula& c : peca.celulas) {
        contorno(c.dx - 0.5f, c.dy - 0.5f, c.dx + 0.5f, c.dy + 0.5f);
    }
    if (!seleccionada) return;
    // Dark under light, so the outline shows on a piece of any colour.
    for (const bool claro : {false, true}) {
        if (claro) {
            glColor3f(1, 1, 1);
            glLineWidth(2);
        } else {
            glColor3f(0, 0, 0);
            glLineWidth(5);
        }
        contornoExterior(peca);
    }
    glLineWidth(1);
}

// In the selection pass only the cells are drawn: the outlines would make a piece pickable a line's width
// beyond the cells it is drawn in.
void desenharPeca(const Encomenda& peca, bool seleccionada, bool contornos) {
    const int32_t simbolo = jogo && jogo->mapa.grafo ? simboloDoDestino(*jogo->mapa.grafo, peca.destino) : -1;
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(static_cast<float>(peca.x), static_cast<float>(peca.y), 0);
    for (const Celula& celula : peca.celulas) {
        glPushMatrix();
        glTranslatef(static_cast<float>(celula.dx), static_cast<float>(celula.dy), 0);
        desenharCubo(celula);
        desenharSimboloCelula(celula, simbolo);
        glPopMatrix();
    }
    if (contornos) contornarPeca(peca, seleccionada);
    glPopMatrix();
}

void desenharPecas(bool contornos) {
    glDisable(GL_TEXTURE_2D);
    for (size_t i = 0; i < carga.pecas.size(); ++i) {
        glPushName(static_cast<GLuint>(i + 1));
        desenharPeca(*carga.pecas[i], carga.seleccionada == static_cast<int>(i + 1), contornos);
        glPopName();
    }
    // The selected piece once more on top, so its outline is never hidden under a neighbour's.
    if (contornos && carga.pecaSeleccionada()) desenharPeca(*carga.pecaSeleccionada(), true, true);
    glEnable(GL_TEXTURE_2D);
}

// The bay's strips leave the 2D state for the next strip; the screen's own projection follows each frame.
void acabarFaixa() {
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void desenharRelogioCarga(const Jogo& jogo) {
    const Tela tela = telaCarga();
    // At the bottom right, over the road, clear of the pieces and the blocks.
    comecarPainel(tela.x + tela.largura - 205, tela.y, 200, 60, -90, 90, 0, 60);
    desenharRelogio(jogo.viagem.tempoDecorrido, jogo.mapa.horaInicial, jogo.mapa.minutoInicial);
    acabarFaixa();
}

// What the grey one-cell blocks are, beside their stack while one still stands there.
void desenharLegendaBlocos() {
    bool naPilha = false;
    for (const auto& b : carga.blocos) naPilha = naPilha || (b->x == BLOCOS_X && b->y == BLOCOS_Y);
    if (!naPilha) return;
    const std::string texto = "blocos de calço (opcionais)";
    const double escala = 0.0065, x0 = BLOCOS_X + 0.8, largura = larguraTexto(texto) * escala;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.05f, 0.05f, 0.1f, 0.75f);
    rectanguloPainel(x0 - 0.2, BLOCOS_Y - 0.6, x0 + largura + 0.3, BLOCOS_Y + 0.6);
    glColor4f(1, 1, 1, 1);
    textoCentrado(texto, x0 + largura / 2, BLOCOS_Y, 0, escala);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace

void carregarFundoCarga() {
    if (texturaFundo != 0) return;
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_NORMALIZE);
    carregarTextura(false, "images/cargo_dock.jpg", texturaFundo, GL_REPLACE, true);
}

void desenharEcraCarga(const Jogo& jogo) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    projeccaoCarga();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The dock picture overhangs the view at the top and bottom. JPEG rows come top first, so the
    // picture's first row goes to the top edge of this y-up view.
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, texturaFundo);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(-25, -25);
    glTexCoord2f(1, 1);
    glVertex2f(25, -25);
    glTexCoord2f(1, 0);
    glVertex2f(25, 25);
    glTexCoord2f(0, 0);
    glVertex2f(-25, 25);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    desenharPecas(true);
    desenharLegendaBlocos();
    desenharLugarAjuda();
    glDisable(GL_TEXTURE_2D);
    desenharRelogioCarga(jogo);
    desenharAvisosCarga(jogo);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void escolherPeca(int x, int y) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Tela tela = telaCarga();
    glViewport(tela.x, tela.y, tela.largura, tela.altura);
    // The pass takes the pointer's row within the viewport's height: the window's extra height comes off.
    const std::vector<GLuint> nomes = escolherSobPonteiro(
        x, y - (janela().altura() - tela.altura), [] { gluOrtho2D(-VISTA_X, VISTA_X, -VISTA_Y, VISTA_Y); },
        [] { desenharPecas(false); });

    double fx = 0, fy = 0;
    fraccaoNaTela(telaCarga(), janela().altura(), x, y, fx, fy);
    int cx = 0, cy = 0;
    celulaNaVista(fx, fy, cx, cy);
    if (carga.arrastando) {
        arrastarPara(cx, cy);
    } else {
        agarrarPeca(nomes.empty() ? 0 : static_cast<int>(nomes.front()), cx, cy);
    }
}

// carga/desenho_carga.cpp — the cargo-bay screen: dock picture, pieces as coloured cells, clock and
// message strips, and the selection pass that turns the pointer into a piece or a grid cell.
#include "desenho_carga.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <string>
#include <vector>

#include "carga/carga.h"
#include "dicas.h"
#include "mundo/mundo.h"
#include "paineis.h"
#include "partida/partida.h"
#include "seleccao.h"
#include "simbolos.h"
#include "tela.h"
#include "texto.h"
#include "textura.h"

namespace {

unsigned texturaFundo = 0;  // GL texture of the dock picture; 0 = none (drawn untextured)

// The dock picture covers the bay plane from -METADE_FUNDO to METADE_FUNDO both ways; beyond it (a very wide
// window) the floor and the road go on in their plain colours.
constexpr double METADE_FUNDO = 32;

}  // namespace

int alturaFaixaAvisos() {
    // Room for two lines of a notice at the size the bay's cells get.
    return std::clamp(janela().altura() * 56 / TELA_ALTURA, 40, 72);
}

VistaCarga vistaCargaJanela() {
    const int dica = alturaDica(dicaDoEcra(ESTADO_CARGA, true), primeiroJogo, janela().largura());
    return vistaCarga(carga.enquadramento, janela().largura(), janela().altura(), dica, alturaFaixaAvisos());
}

namespace {

void projeccaoCarga(const RectanguloCarga& vista) {
    glViewport(0, 0, janela().largura(), janela().altura());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(vista.x0, vista.x1, vista.y0, vista.y1);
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
        if (foraDeVista(*carga.pecas[i])) continue;  // it waits for a free slot in the dock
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
    // At the top right, in the strip above the bay, clear of every cell a piece may take.
    // The clock's box spans -90..90 by 10..50; the panel keeps that shape at the strip's height.
    const int alto = alturaFaixaAvisos() - 8, largo = alto * 180 / 44;
    comecarPainel(janela().largura() - largo - 4, janela().altura() - alto - 4, largo, alto, -90, 90, 8, 52);
    desenharRelogio(jogo.viagem.tempoDecorrido, jogo.mapa.horaInicial, jogo.mapa.minutoInicial);
    acabarFaixa();
}

// A caption in the strip above the dock, centred over the blocks' stack; `linha` 0 lies next to the stack,
// 1 above it.
void legendaDoCais(const std::string& texto, int linha) {
    const double escala = 0.0042, largura = larguraTexto(texto) * escala;
    const double y = carga.enquadramento.y1 + 0.45 + 0.8 * linha;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.05f, 0.05f, 0.1f, 0.75f);
    rectanguloPainel(BLOCOS_X - largura / 2 - 0.25, y - 0.37, BLOCOS_X + largura / 2 + 0.25, y + 0.37);
    glColor4f(1, 1, 1, 1);
    textoCentrado(texto, BLOCOS_X, y, 0, escala);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

// What the grey one-cell blocks are, over their stack while one still stands there, and how many parcels
// wait off screen for a free slot: in the strip above the dock, beside the notices, where no piece waits.
void desenharLegendasCais() {
    bool naPilha = false;
    for (const auto& b : carga.blocos) naPilha = naPilha || (b->x == BLOCOS_X && b->y == BLOCOS_Y);
    int linha = 0;
    if (naPilha) legendaDoCais("calços (opcionais)", linha++);
    if (const size_t n = encomendasForaDeVista(); n > 0)
        legendaDoCais("mais " + std::to_string(n) + " à espera", linha);
}

// The dock picture, and beyond its edges the floor and the road in plain colours.
void desenharFundo(const RectanguloCarga& vista) {
    glDisable(GL_TEXTURE_2D);
    const double estrada = BAIA_X_MAX + 0.5;
    glColor3f(0.54f, 0.54f, 0.53f);
    rectanguloPainel(vista.x0, vista.y0, std::max(vista.x0, estrada), vista.y1);
    glColor3f(0.28f, 0.29f, 0.31f);
    rectanguloPainel(std::min(vista.x1, estrada), vista.y0, vista.x1, vista.y1);
    glEnable(GL_TEXTURE_2D);
    // JPEG rows come top first, so the picture's first row goes to the top edge of this y-up view.
    const float m = static_cast<float>(METADE_FUNDO);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, texturaFundo);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(-m, -m);
    glTexCoord2f(1, 1);
    glVertex2f(m, -m);
    glTexCoord2f(1, 0);
    glVertex2f(m, m);
    glTexCoord2f(0, 0);
    glVertex2f(-m, m);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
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
    const VistaCarga v = vistaCargaJanela();
    projeccaoCarga(v.vista);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    desenharFundo(v.vista);
    desenharPecas(true);
    desenharLegendasCais();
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
    const int largura = janela().largura(), altura = janela().altura();
    // A drag that leaves the window holds the piece at its edge, so it never goes out of sight.
    x = std::clamp(x, 0, std::max(largura - 1, 0));
    y = std::clamp(y, 0, std::max(altura - 1, 0));
    const RectanguloCarga vista = vistaCargaJanela().vista;
    glViewport(0, 0, largura, altura);
    const std::vector<GLuint> nomes = escolherSobPonteiro(
        x, y, [&] { gluOrtho2D(vista.x0, vista.x1, vista.y0, vista.y1); }, [] { desenharPecas(false); });

    int cx = 0, cy = 0;
    celulaNaVista(vista, (x + 0.5) / std::max(largura, 1), (y + 0.5) / std::max(altura, 1), cx, cy);
    if (carga.arrastando) {
        limitarAoEnquadramento(cx, cy);
        arrastarPara(cx, cy);
    } else {
        agarrarPeca(nomes.empty() ? 0 : static_cast<int>(nomes.front()), cx, cy);
    }
}

// cargo/desenho_carga.cpp — the cargo-bay screen: dock picture, pieces as coloured cells, clock and
// message strips, and the selection pass that turns the pointer into a piece or a grid cell.
#include "cargo/desenho_carga.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "cargo/carga.h"
#include "partida/janela.h"
#include "partida/jogo.h"
#include "render/paineis.h"
#include "render/seleccao.h"
#include "render/simbolos.h"
#include "render/texto.h"
#include "render/textura.h"
#include "world/simbolos.h"

namespace {

// The bay view: x -30..30, y -20..20 over the whole window, y upwards.
constexpr double VISTA_X = 30;
constexpr double VISTA_Y = 20;

void projeccaoCarga() {
    glViewport(0, 0, janela().largura(), janela().altura());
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

void desenharPeca(Encomenda& peca) {
    calcularCelulas(peca);
    const int32_t simbolo = jogo && jogo->grafo ? simboloDoDestino(*jogo->grafo, peca.destino) : -1;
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
    glPopMatrix();
}

void desenharPecas() {
    glDisable(GL_TEXTURE_2D);
    for (size_t i = 0; i < carga.pecas.size(); ++i) {
        glPushName(static_cast<GLuint>(i + 1));
        desenharPeca(*carga.pecas[i]);
        glPopName();
    }
    glEnable(GL_TEXTURE_2D);
}

// The bay's strips leave the 2D state for the next strip; the screen's own projection follows each frame.
void acabarFaixa() {
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void desenharRelogioCarga() {
    comecarPainel(janela().largura() / 2 - 100, 0, 200, 60, -90, 90, 0, 60);
    desenharRelogio(carga.segundos, carga.hora, carga.minuto);
    acabarFaixa();
}

void desenharMensagemCarga() {
    if (carga.mensagem.empty()) return;
    comecarPainel(0, janela().altura() - 60, janela().largura(), 60, -200, 200, 0, 60);
    glColor4f(1, 1, 1, 0.8f);
    rectanguloPainel(-150, 10, 150, 50);
    glColor4f(0, 0, 0, 1);
    textoCentrado(carga.mensagem, 0, 30, 0, 0.08);
    acabarFaixa();
}

}  // namespace

void carregarFundoCarga() {
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_NORMALIZE);
    if (carga.texturaFundo == 0)
        carregarTextura(false, "images/cargo_dock.jpg", carga.texturaFundo, GL_REPLACE, true);
}

void desenharEcraCarga() {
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
    glBindTexture(GL_TEXTURE_2D, carga.texturaFundo);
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
    desenharPecas();
    desenharLugarAjuda();
    glDisable(GL_TEXTURE_2D);
    desenharRelogioCarga();
    desenharMensagemCarga();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void escolherPeca(int x, int y) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, janela().largura(), janela().altura());
    const std::vector<GLuint> nomes = escolherSobPonteiro(
        x, y, [] { gluOrtho2D(-VISTA_X, VISTA_X, -VISTA_Y, VISTA_Y); }, desenharPecas);

    if (carga.arrastando) {
        const double largura = janela().largura(), altura = janela().altura();
        const double bx = -VISTA_X + 2 * VISTA_X * x / largura;
        const double by = VISTA_Y - 2 * VISTA_Y * y / altura;
        moverSeleccionada(static_cast<int>(bx), static_cast<int>(by));  // truncated toward zero
    } else if (!nomes.empty()) {
        carga.seleccionada = static_cast<int>(nomes.front());
        carga.arrastando = true;
    } else {
        carga.seleccionada = 0;
        carga.arrastando = false;
    }
}

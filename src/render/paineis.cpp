// render/paineis.cpp — the translucent clock and route panels drawn over the 3D scene.
#include "render/paineis.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>

#include "partida/janela.h"
#include "partida/jogo.h"
#include "render/camara.h"
#include "render/simbolos.h"
#include "render/texto.h"
#include "world/simbolos.h"

void comecarPainel(int x, int y, int largura, int altura, double esquerda, double direita, double baixo,
                   double cima) {
    glViewport(x, y, largura, altura);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(esquerda, direita, baixo, cima);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

namespace {

// Puts the 3D state and projection back. It asks for no frame: the next one comes from a timer or input.
void acabarPainel() {
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    aplicarProjeccao(janela().largura(), janela().altura());
}

}  // namespace

void rectanguloPainel(double x0, double y0, double x1, double y1) {
    glBegin(GL_POLYGON);
    glVertex2d(x0, y0);
    glVertex2d(x0, y1);
    glVertex2d(x1, y1);
    glVertex2d(x1, y0);
    glEnd();
}

void desenharRelogio(int32_t segundos, int32_t hora, int32_t minuto) {
    const unsigned t = static_cast<unsigned>(segundos);
    const unsigned h = t / 3600, m = (t % 3600) / 60, s = t % 60;
    glColor4f(1, 1, 0.7f, 0.8f);
    rectanguloPainel(-90, 10, 90, 50);
    glColor4f(0, 0, 0, 1);
    char linha[96];
    std::snprintf(linha, sizeof linha, "Tempo decorrido: %uh %um %us", h, m, s);
    textoCentrado(linha, 0, 20, 0, 0.08);
    // The time of day is shown without carrying: minutes may pass 59 and hours 23.
    std::snprintf(linha, sizeof linha, "Hora Actual: %dh %dm %us", static_cast<int>(h) + hora,
                  static_cast<int>(m) + minuto, s);
    textoCentrado(linha, 0, 40, 0, 0.08);
}

void desenharPainelTempo() {
    comecarPainel(10, 0, 180, 60, -90, 90, 0, 60);
    desenharRelogio(jogo->tempoDecorrido, jogo->horaInicial, jogo->minutoInicial);
    acabarPainel();
}

namespace {

// A delivery point's shape at the start of its route line (the panel is stretched 1.2 times across).
void simboloNaLinha(const Nodo& nodo, double x, double y) {
    const int32_t i = jogo->grafo ? jogo->grafo->indiceNodo(nodo.idNodo) : -1;
    const int32_t simbolo = i >= 0 ? simboloDoNodo(*jogo->grafo, i) : -1;
    if (simbolo < 0) return;
    glPushMatrix();
    glTranslated(x, y, 0);
    glScaled(5.5, 6.6, 1);
    desenharSimbolo(simbolo, nodo.cor.r, nodo.cor.g, nodo.cor.b);
    glPopMatrix();
}

}  // namespace

void desenharPainelPercurso(const std::vector<std::string>& rodape) {
    const int largura = janela().largura();
    const int altura = janela().altura();
    comecarPainel(largura - 300, 0, 300, altura, 0, 250, 0, altura);
    glColor4f(1, 1, 1, 0.7f);
    rectanguloPainel(10, 10, 240, altura - 10);
    glColor4f(0, 0, 0, 1);
    textoCentrado("Percurso", 120, altura - 50, 0, 0.3);
    double y = altura - 110;
    for (const Nodo* nodo : jogo->percurso) {
        glColor4f(nodo->cor.r, nodo->cor.g, nodo->cor.b, 1);
        textoCentrado(nodo->idNodo + " - " + nodo->idPontoEntrega, 100, y, 0, 0.1);
        simboloNaLinha(*nodo, 17, y);
        y -= 30;
    }
    if (!rodape.empty()) {
        // The foot covers the end of a long route list, so its lines stay readable.
        const double topo = 25 + 20.0 * static_cast<double>(rodape.size() - 1);
        glColor4f(1, 1, 1, 0.95f);
        rectanguloPainel(10, 10, 240, topo + 15);
    }
    glColor4f(0.1f, 0.1f, 0.4f, 1);
    double yRodape = 25 + 20.0 * static_cast<double>(rodape.size() - (rodape.empty() ? 0 : 1));
    for (const std::string& linha : rodape) {
        textoCentrado(linha, 120, yRodape, 0, 0.07);
        yRodape -= 20;
    }
    acabarPainel();
}

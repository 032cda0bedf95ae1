// desenho/paineis.cpp — the translucent clock and route panels drawn over the 3D scene.
#include "paineis.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "aviso.h"
#include "camara.h"
#include "linhas_percurso.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "simbolos.h"
#include "texto.h"

namespace {

// What a panel changes of the 3D state, as it was before the panel: acabarPainel puts it back.
struct EstadoAntesDoPainel {
    GLboolean iluminacao = GL_TRUE, profundidade = GL_TRUE, mistura = GL_FALSE;
} antesDoPainel;

void repor(GLenum capacidade, GLboolean ligada) {
    if (ligada)
        glEnable(capacidade);
    else
        glDisable(capacidade);
}

}  // namespace

void comecarPainel(int x, int y, int largura, int altura, double esquerda, double direita, double baixo,
                   double cima) {
    antesDoPainel = {glIsEnabled(GL_LIGHTING), glIsEnabled(GL_DEPTH_TEST), glIsEnabled(GL_BLEND)};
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

// Puts the 3D state as it was and the projection back. It asks for no frame: the next one comes from a
// timer or input.
void acabarPainel() {
    repor(GL_BLEND, antesDoPainel.mistura);
    repor(GL_LIGHTING, antesDoPainel.iluminacao);
    repor(GL_DEPTH_TEST, antesDoPainel.profundidade);
    aplicarProjeccao(janela().largura(), janela().altura());
}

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

void desenharPainelTempo(int y) {
    comecarPainel(10, y, 180, 60, -90, 90, 0, 60);
    desenharRelogio(jogo->viagem.tempoDecorrido, jogo->mapa.horaInicial, jogo->mapa.minutoInicial);
    acabarPainel();
}

int larguraPainelPercurso(int larguraJanela) {
    return std::max(larguraJanela / 4, 1);
}

namespace {

constexpr double ESCALA_LINHA = 0.1;  // about 12 pixels from the baseline to the top of a capital
constexpr double PASSO_LINHA = 22;    // pixels from one route line to the next

// `texto` cut (with "...") to fit `largura` pixels at `escala`.
std::string caber(const std::string& texto, double largura, double escala) {
    if (larguraTexto(texto) * escala <= largura) return texto;
    std::string curto = textoTracavel(texto);
    while (!curto.empty() && larguraTexto(curto + "...") * escala > largura) curto.pop_back();
    return curto + "...";
}

// Text drawn from its left end, vertically centred on y.
void textoEsquerda(const std::string& texto, double x, double y, double escala) {
    textoCentrado(texto, x + larguraTexto(texto) * escala / 2, y, 0, escala);
}

// A delivery point's shape of radius `raio` about (x, y) in the node's colour; false when it has none.
bool simboloNaLinha(const Nodo& nodo, double x, double y, double raio) {
    const int32_t i = jogo->mapa.grafo ? jogo->mapa.grafo->indiceNodo(nodo.idNodo) : -1;
    const int32_t simbolo = i >= 0 ? simboloDoNodo(*jogo->mapa.grafo, i) : -1;
    if (simbolo < 0) return false;
    glPushMatrix();
    glTranslated(x, y, 0);
    glScaled(raio, raio, 1);
    desenharSimbolo(simbolo, nodo.cor.r, nodo.cor.g, nodo.cor.b);
    glPopMatrix();
    return true;
}

}  // namespace

// A strip along the right edge, a quarter of the window wide, in pixel units so it keeps its proportions at
// any size. Each route node is a line of dark text after the node's delivery shape in its colour (a square of
// the colour where it has none), readable whatever the colour; a route longer than the strip ends in "… mais
// n". The `rodape` lines (the route's quality) keep a box of their own at the foot.
void desenharPainelPercurso(const std::vector<std::string>& rodape) {
    const int largura = janela().largura();
    const int altura = janela().altura();
    const int painel = larguraPainelPercurso(largura);
    comecarPainel(largura - painel, 0, painel, altura, 0, painel, 0, altura);
    glColor4f(1, 1, 1, 0.85f);
    rectanguloPainel(6, 6, painel - 6, altura - 6);
    glColor4f(0, 0, 0, 1);
    glLineWidth(2);
    textoCentrado("Percurso", painel / 2.0, altura - 30, 0, 0.2);
    glLineWidth(1);

    const double passoRodape = 18;
    const double alturaRodape = rodape.empty() ? 0 : 12 + passoRodape * static_cast<double>(rodape.size());
    const double topo = altura - 70;
    const int cabem = std::max(1, static_cast<int>((topo - 16 - alturaRodape) / PASSO_LINHA) + 1);
    const double lado = 12, xTexto = 16 + lado + 8;
    double y = topo;
    for (const LinhaPercurso& linha : linhasPercurso(jogo->viagem.percurso, cabem)) {
        if (linha.nodo) {
            const Cor& c = linha.nodo->cor;
            // The delivery point's shape in its colour; a square of the colour where it has none.
            if (!simboloNaLinha(*linha.nodo, 16 + lado / 2, y, lado / 2 + 1)) {
                glColor4f(c.r, c.g, c.b, 1);
                rectanguloPainel(16, y - lado / 2, 16 + lado, y + lado / 2);
                glColor4f(0, 0, 0, 1);
                contorno(16, y - lado / 2, 16 + lado, y + lado / 2);
            }
        }
        glColor4f(0, 0, 0, 1);
        textoEsquerda(caber(linha.texto, painel - xTexto - 10, ESCALA_LINHA), xTexto, y, ESCALA_LINHA);
        y -= PASSO_LINHA;
    }
    if (!rodape.empty()) {
        glColor4f(0.93f, 0.93f, 1, 0.95f);
        rectanguloPainel(10, 10, painel - 10, 10 + alturaRodape);
        glColor4f(0.1f, 0.1f, 0.4f, 1);
        double yRodape = 10 + alturaRodape - 6 - passoRodape / 2;
        for (const std::string& linha : rodape) {
            textoEsquerda(caber(linha, painel - 34, 0.08), 16, yRodape, 0.08);
            yRodape -= passoRodape;
        }
    }
    acabarPainel();
}

void desenharAviso(int direita) {
    const std::string& texto = avisoActual();
    if (texto.empty()) return;
    const int largura = janela().largura() - direita;
    const int altura = janela().altura();
    if (largura < 40 || altura < 60) return;
    const double escala = 0.12;
    const std::string linha = caber(texto, largura - 40, escala);
    const double meia = larguraTexto(linha) * escala / 2 + 14;
    comecarPainel(0, altura - 56, largura, 50, 0, largura, 0, 50);
    glColor4f(1, 0.95f, 0.75f, 0.92f);
    rectanguloPainel(largura / 2.0 - meia, 4, largura / 2.0 + meia, 46);
    glColor4f(0.6f, 0.1f, 0.1f, 1);
    glLineWidth(2);
    contorno(largura / 2.0 - meia, 4, largura / 2.0 + meia, 46);
    glColor4f(0, 0, 0, 1);
    textoCentrado(linha, largura / 2.0, 25, 0, escala);
    glLineWidth(1);
    acabarPainel();
}

void contorno(double x0, double y0, double x1, double y1) {
    glBegin(GL_LINE_LOOP);
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
    glEnd();
}

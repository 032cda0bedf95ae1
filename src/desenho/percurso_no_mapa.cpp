// desenho/percurso_no_mapa.cpp — drawing the planned route: legs that follow the road's slope between the
// junction discs, arrows pointing the way, numbered stop badges in screen space.
#include "percurso_no_mapa.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cena.h"
#include "escala.h"
#include "mundo/mundo.h"
#include "paineis.h"
#include "partida/partida.h"
#include "simbolos.h"
#include "texto.h"

namespace {

constexpr float ALTURA_BANDA = 0.08f;  // map units above the road

// The view of the last frame the route was drawn in, for projecting the stop badges.
GLdouble vistaModelo[16];
GLdouble vistaProjeccao[16];
GLint vistaJanela[4];
bool vistaGuardada = false;

struct Ponto {
    float x, y, z;
};

// The leg's path over the road: the first disc's centre, its rim, the other's rim, its centre.
void pontosTroco(const Nodo& a, const Nodo& b, Ponto (&p)[4]) {
    const float dx = b.posX - a.posX, dy = b.posY - a.posY;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float ux = d > 0 ? dx / d : 0, uy = d > 0 ? dy / d : 0;
    const float ra = std::min(a.raio, d / 2), rb = std::min(b.raio, d / 2);
    p[0] = {a.posX, a.posY, a.posZ + ALTURA_BANDA};
    p[1] = {a.posX + ux * ra, a.posY + uy * ra, a.posZ + ALTURA_BANDA};
    p[2] = {b.posX - ux * rb, b.posY - uy * rb, b.posZ + ALTURA_BANDA};
    p[3] = {b.posX, b.posY, b.posZ + ALTURA_BANDA};
}

void linhaTroco(const Ponto (&p)[4]) {
    glBegin(GL_LINE_STRIP);
    for (const Ponto& q : p) glVertex3f(q.x, q.y, q.z);
    glEnd();
}

// An arrow head in the middle of the slope, pointing from p[1] to p[2], `tamanho` map units long.
void setaTroco(const Ponto (&p)[4], float tamanho) {
    const float dx = p[2].x - p[1].x, dy = p[2].y - p[1].y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < tamanho * 1.5f) return;  // no room on a short leg
    const float ux = dx / d, uy = dy / d;
    const float mx = (p[1].x + p[2].x) / 2, my = (p[1].y + p[2].y) / 2, mz = (p[1].z + p[2].z) / 2 + 0.01f;
    const float s = tamanho / 2;
    glBegin(GL_TRIANGLES);
    glVertex3f(mx + ux * s, my + uy * s, mz);
    glVertex3f(mx - ux * s - uy * s * 0.8f, my - uy * s + ux * s * 0.8f, mz);
    glVertex3f(mx - ux * s + uy * s * 0.8f, my - uy * s - ux * s * 0.8f, mz);
    glEnd();
}

}  // namespace

void desenharPercursoNoMapa(const PercursoNoMapa& percurso, bool forte) {
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glTranslatef(0, 0, 0.05f);
    glScaled(ESCALA_CENA, ESCALA_CENA, ESCALA_CENA);
    glGetDoublev(GL_MODELVIEW_MATRIX, vistaModelo);
    glGetDoublev(GL_PROJECTION_MATRIX, vistaProjeccao);
    glGetIntegerv(GL_VIEWPORT, vistaJanela);
    vistaGuardada = true;
    if (!percurso.trocos.empty()) {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
        glDepthMask(GL_FALSE);
        if (forte) glDisable(GL_DEPTH_TEST);  // the plan reads over the facades
        const float alfa = forte ? 1.0f : 0.45f;
        // A dark edge under a bright band keeps it readable on light and dark ground.
        for (int passagem = 0; passagem < 2; ++passagem) {
            glLineWidth(forte ? (passagem == 0 ? 9.0f : 5.0f) : (passagem == 0 ? 6.0f : 3.0f));
            if (passagem == 0)
                glColor4f(0.1f, 0.05f, 0, alfa * 0.8f);
            else
                glColor4f(1, 0.6f, 0.05f, alfa);
            for (const TrocoPercurso& t : percurso.trocos) {
                Ponto p[4];
                pontosTroco(*t.de, *t.para, p);
                linhaTroco(p);
            }
        }
        if (!forte) {  // the planning view's arrows are drawn flat on the screen (desenharParagensNumeradas)
            glColor4f(0.15f, 0.05f, 0, alfa);
            for (const TrocoPercurso& t : percurso.trocos) {
                Ponto p[4];
                pontosTroco(*t.de, *t.para, p);
                setaTroco(p, 1.2f);
            }
        }
    }
    glPopAttrib();
    glPopMatrix();
}

void desenharParagensNumeradas(const PercursoNoMapa& percurso) {
    if (!vistaGuardada || percurso.trocos.empty() || !jogo || !jogo->mapa.grafo) return;
    const int largura = janela().largura(), altura = janela().altura();
    comecarPainel(0, 0, largura, altura, 0, largura, 0, altura);
    // An arrow on every leg long enough on screen, pointing the way, drawn flat in window pixels so it
    // reads at any zoom.
    for (const TrocoPercurso& t : percurso.trocos) {
        Ponto p[4];
        pontosTroco(*t.de, *t.para, p);
        GLdouble ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
        if (gluProject(p[1].x, p[1].y, p[1].z, vistaModelo, vistaProjeccao, vistaJanela, &ax, &ay, &az) !=
                GL_TRUE ||
            gluProject(p[2].x, p[2].y, p[2].z, vistaModelo, vistaProjeccao, vistaJanela, &bx, &by, &bz) !=
                GL_TRUE ||
            az <= 0 || az >= 1 || bz <= 0 || bz >= 1)
            continue;
        const double dx = bx - ax, dy = by - ay, d = std::hypot(dx, dy);
        if (d < 40) continue;
        const double ux = dx / d, uy = dy / d, mx = (ax + bx) / 2, my = (ay + by) / 2, s = 7;
        glColor4f(0.15f, 0.05f, 0, 1);
        glBegin(GL_TRIANGLES);
        glVertex2d(mx + ux * s * 1.3, my + uy * s * 1.3);
        glVertex2d(mx - ux * s - uy * s, my - uy * s + ux * s);
        glVertex2d(mx - ux * s + uy * s, my - uy * s - ux * s);
        glEnd();
    }
    // The badges where the labels' placement put them, with a line to their junction.
    const RotulosDoMapa rotulos = colocarRotulosDoMapa(*jogo, vistaModelo, vistaJanela);
    const double raio = RAIO_INSIGNIA;
    for (size_t k = 0; k < rotulos.paragens.size() && k < rotulos.insignias.size(); ++k) {
        if (!rotulos.insignias[k].visivel) continue;
        const ParagemPercurso& p = rotulos.paragens[k];
        const Nodo& n = *p.nodo;
        const double x = rotulos.ancoras[k].x, y = rotulos.ancoras[k].y;
        const double cx = x - 30 + rotulos.insignias[k].dx, cy = y - 22 + rotulos.insignias[k].dy;
        const int32_t simbolo = simboloDoNodo(*jogo->mapa.grafo, jogo->mapa.grafo->indiceNodo(n.idNodo));
        glColor4f(1, 0.6f, 0.05f, 0.9f);
        glLineWidth(2);
        glBegin(GL_LINES);
        glVertex2d(cx + raio, cy + raio * 0.5);
        glVertex2d(x, y);
        glEnd();
        glLineWidth(1);
        glColor4f(0.1f, 0.05f, 0, 0.9f);
        rectanguloPainel(cx - raio - 2, cy - raio - 2, cx + raio + 30, cy + raio + 2);
        glColor4f(1, 0.6f, 0.05f, 1);
        rectanguloPainel(cx - raio, cy - raio, cx + raio, cy + raio);
        glColor4f(0, 0, 0, 1);
        textoCentrado(std::to_string(p.numero), cx, cy, 0, 0.13);
        if (simbolo >= 0) {
            glPushMatrix();
            glTranslated(cx + raio + 14, cy, 0);
            glScaled(11, 11, 1);
            desenharSimbolo(simbolo, n.cor.r, n.cor.g, n.cor.b);
            glPopMatrix();
        }
    }
    acabarPainel();
}

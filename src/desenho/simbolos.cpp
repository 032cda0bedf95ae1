// desenho/simbolos.cpp — the eight delivery point shapes as outlines round their centre.
#include "simbolos.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "lotes.h"
#include "mundo/mundo.h"

namespace {

struct P {
    float x, y;
};

// The outline of shape s, counter-clockwise; every shape is star-shaped about its centre, so a fan from the
// centre fills it.
std::vector<P> contorno(int32_t s) {
    constexpr float PI = std::numbers::pi_v<float>;
    // `n` points evenly spaced on a circle of `raio`, the first at angle `inicio`.
    const auto regular = [PI](int n, float raio, float inicio) {
        std::vector<P> v;
        for (int k = 0; k < n; ++k) {
            const float a = inicio + 2 * PI * static_cast<float>(k) / static_cast<float>(n);
            v.push_back({raio * std::cos(a), raio * std::sin(a)});
        }
        return v;
    };
    // A plus outline of 12 corners whose arms reach ±1 and are 2 × `braco` wide, turned by
    // `rotacao`.
    const auto cruz = [](float braco, float rotacao) {
        const P base[12] = {{braco, -braco}, {1, -braco},      {1, braco},      {braco, braco},
                            {braco, 1},      {-braco, 1},      {-braco, braco}, {-1, braco},
                            {-1, -braco},    {-braco, -braco}, {-braco, -1},    {braco, -1}};
        std::vector<P> v;
        const float c = std::cos(rotacao), sn = std::sin(rotacao);
        for (const P& p : base) v.push_back({p.x * c - p.y * sn, p.x * sn + p.y * c});
        return v;
    };
    switch (s) {
        case 0:
            // 24 sides at radius 0.9 stand for a disc.
            return regular(24, 0.9f, 0);
        case 1:
            return regular(3, 1.05f, PI / 2);
        case 2:
            // Four points starting at 45° make an axis-aligned square with corners 1.1 from the
            // centre; case 3 starts at 0 and so stands on a corner.
            return regular(4, 1.1f, PI / 4);
        case 3:
            return regular(4, 1.05f, 0);
        case 4:
            return cruz(0.32f, 0);
        case 5: {
            std::vector<P> v;
            for (int k = 0; k < 10; ++k) {
                // Ten points 36° apart alternate between radius 1.05 and 0.42, giving a
                // five-pointed star with a tip straight up.
                const float a = PI / 2 + PI * static_cast<float>(k) / 5, r = (k % 2) ? 0.42f : 1.05f;
                v.push_back({r * std::cos(a), r * std::sin(a)});
            }
            return v;
        }
        case 6:
            // The same cross turned 45° and slightly thinner, an X.
            return cruz(0.26f, PI / 4);
        case 7:
            return regular(3, 1.05f, -PI / 2);
        default:
            return {};
    }
}

}  // namespace

void preencherSimbolo(int32_t s) {
    // A negative s gives a zero or negative remainder, so the check below still drops it; the fan
    // is closed by repeating the first outline point.
    const std::vector<P> v = contorno(s % NUM_SIMBOLOS);
    if (s < 0 || v.empty()) return;
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, 0, 1);
    glVertex2f(0, 0);
    for (const P& p : v) glVertex2f(p.x, p.y);
    glVertex2f(v[0].x, v[0].y);
    glEnd();
}

void desenharSimbolo(int32_t s, float r, float g, float b, float alfa) {
    if (s < 0) return;
    glPushMatrix();
    glColor4f(0.08f, 0.08f, 0.08f, alfa);  // the rim: the same shape, a little larger, behind
    glScalef(1.25f, 1.25f, 1);
    preencherSimbolo(s);
    glPopMatrix();
    glPushMatrix();
    // The fill is raised 0.001 so it lies over the rim instead of fighting it in the depth buffer.
    glTranslatef(0, 0, 0.001f);
    glColor4f(r, g, b, alfa);
    preencherSimbolo(s);
    glPopMatrix();
}

// Records into `l` the same dark rim at 1.25 scale and raised fill as desenharSimbolo, each
// between empurrar and repor, mirroring its push and pop.
void gravarSimbolo(Lotes& l, int32_t s, float r, float g, float b) {
    const std::vector<P> v = contorno(s % NUM_SIMBOLOS);
    if (s < 0 || v.empty()) return;
    const auto preencher = [&] {
        l.comecar(Primitiva::Poligono);  // the fan from the centre
        l.vertice(0, 0, 0);
        for (const P& p : v) l.vertice(p.x, p.y, 0);
        l.vertice(v[0].x, v[0].y, 0);
        l.acabar();
    };
    l.material({});
    l.empurrar();
    l.cor(0.08f, 0.08f, 0.08f);
    l.escalar(1.25f, 1.25f, 1);
    preencher();
    l.repor();
    l.empurrar();
    l.transladar(0, 0, 0.001f);
    l.cor(r, g, b);
    preencher();
    l.repor();
}

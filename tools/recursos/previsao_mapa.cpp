// tools/recursos/previsao_mapa.cpp — a map's preview: the map drawn from above, as the catalogue shows it.
//
// The map-choice menu shows the preview square, the picture's top row at the top, so north (+y) is up.
// Drawn: the ground shaded by height with contour lines, the house rows along every road, roads at their
// width (stone-paved below 1.2), slopes as chevrons pointing uphill, restrictions as no-entry signs at the
// restricted end, junction discs with their centres in the node colour, delivery points ringed in white
// with one small box per parcel bound there, the truck's start, and the name, clock and weather.
#include "previsao_mapa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "pintura.h"

namespace {

constexpr int LADO = 512;
constexpr float TOPO = 56;  // the title strip; the map is framed below it

struct Enquadramento {
    float cx = 0, cy = 0, escala = 1;  // pixels per map unit
    float x(float mx) const { return LADO / 2.0f + (mx - cx) * escala; }
    float y(float my) const { return TOPO + (LADO - TOPO) / 2.0f - (my - cy) * escala; }
};

Enquadramento enquadrar(const MapaLido& mapa) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& n : mapa.nodos) {
        x0 = std::min(x0, n->posX - n->raio);
        x1 = std::max(x1, n->posX + n->raio);
        y0 = std::min(y0, n->posY - n->raio);
        y1 = std::max(y1, n->posY + n->raio);
    }
    Enquadramento e;
    if (mapa.nodos.empty()) return e;
    e.cx = (x0 + x1) / 2;
    e.cy = (y0 + y1) / 2;
    const float margem = 3;  // map units around the outermost discs: room for the house rows and parcel marks
    e.escala = std::min(LADO / std::max(x1 - x0 + 2 * margem, 16.0f),
                        (LADO - TOPO) / std::max(y1 - y0 + 2 * margem, 16.0f));
    return e;
}

// Height of the ground at a point: the node heights blended by inverse squared distance.
float alturaEm(const MapaLido& mapa, float x, float y) {
    double soma = 0, pesos = 0;
    for (const auto& n : mapa.nodos) {
        double d2 = (x - n->posX) * (x - n->posX) + (y - n->posY) * (y - n->posY) + 1.0;
        double w = 1.0 / (d2 * d2);
        soma += w * n->posZ;
        pesos += w;
    }
    return pesos > 0 ? static_cast<float>(soma / pesos) : 0;
}

Rgba corDoNodo(const Nodo& n) {
    return rgb(limitar(n.cor.r, 0, 1), limitar(n.cor.g, 0, 1), limitar(n.cor.b, 0, 1));
}

// A road drawn as a strip of width w between the centres of its two junctions.
void faixa(Tela& t, const Enquadramento& e, const Nodo& a, const Nodo& b, float largura, const Rgba& cor) {
    linha(t, e.x(a.posX), e.y(a.posY), e.x(b.posX), e.y(b.posY), largura * e.escala, cor);
}

std::string titulo(std::string nome) {
    for (char& c : nome)
        if (c == '_') c = ' ';
    if (!nome.empty() && nome[0] >= 'a' && nome[0] <= 'z') nome[0] = static_cast<char>(nome[0] - 'a' + 'A');
    return nome;
}

}  // namespace

Tela previsaoMapa(const MapaLido& mapa, const std::string& nome, Fonte& fonte) {
    const Enquadramento e = enquadrar(mapa);
    const bool noite = !mapa.relogios.empty() && !horaDeDia(mapa.relogios[0]->hora);
    const bool nublado = !mapa.meteorologia.empty() && mapa.meteorologia[0]->nublado;
    Tela t(LADO, LADO);

    // Ground: computed on a coarse grid and interpolated, with a contour every unit of height.
    float zMin = 1e9f, zMax = -1e9f;
    for (const auto& n : mapa.nodos) {
        zMin = std::min(zMin, n->posZ);
        zMax = std::max(zMax, n->posZ);
    }
    const bool plano = mapa.nodos.empty() || zMax - zMin < 0.5f;
    constexpr int GROSSO = 129;
    std::vector<float> grelha(GROSSO * GROSSO, 0.0f);
    if (!plano)
        for (int j = 0; j < GROSSO; ++j)
            for (int i = 0; i < GROSSO; ++i) {
                float px = static_cast<float>(i) * LADO / (GROSSO - 1),
                      py = static_cast<float>(j) * LADO / (GROSSO - 1);
                grelha[static_cast<size_t>(j * GROSSO + i)] = alturaEm(
                    mapa, e.cx + (px - LADO / 2.0f) / e.escala, e.cy - (py - LADO / 2.0f) / e.escala);
            }
    auto altura = [&](int x, int y) {
        float gx = (static_cast<float>(x) + 0.5f) * (GROSSO - 1) / LADO,
              gy = (static_cast<float>(y) + 0.5f) * (GROSSO - 1) / LADO;
        int i = std::min(static_cast<int>(gx), GROSSO - 2), j = std::min(static_cast<int>(gy), GROSSO - 2);
        float tx = gx - static_cast<float>(i), ty = gy - static_cast<float>(j);
        auto g = [&](int a, int b) { return grelha[static_cast<size_t>(b * GROSSO + a)]; };
        return (g(i, j) * (1 - tx) + g(i + 1, j) * tx) * (1 - ty) +
               (g(i, j + 1) * (1 - tx) + g(i + 1, j + 1) * tx) * ty;
    };
    for (int y = 0; y < LADO; ++y)
        for (int x = 0; x < LADO; ++x) {
            float n = 0.8f * ruido2(static_cast<float>(x) / 40.0f, static_cast<float>(y) / 40.0f, 0, 601u) +
                      0.2f * acasoEm(x, y, 0, 602u);
            Rgba c = misturar(rgb8(206, 190, 150), rgb8(186, 170, 130), n);
            if (!plano) {
                float z = altura(x, y);
                float relativa = (z - zMin) / (zMax - zMin);
                c = misturar(c, rgb8(150, 170, 110), relativa * 0.7f);
                float frac = z - std::floor(z);
                float contorno = 1 - passoSuave(0.0f, 0.06f, std::min(frac, 1 - frac));
                c = misturar(c, rgb8(120, 110, 80), contorno * 0.45f);
            }
            t.em(x, y) = c;
        }

    auto no = [&](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < mapa.nodos.size() ? mapa.nodos[static_cast<size_t>(i)].get()
                                                                    : nullptr;
    };

    // House rows along both sides of every road, then the roads over them.
    for (const auto& r : mapa.ramos)
        if (const Nodo* a = no(r->indiceNodo1), *b = no(r->indiceNodo2); a && b)
            faixa(t, e, *a, *b, r->largura + 0.7f, rgb8(176, 96, 70));
    for (const auto& r : mapa.ramos)
        if (const Nodo* a = no(r->indiceNodo1), *b = no(r->indiceNodo2); a && b)
            faixa(t, e, *a, *b, r->largura + 0.16f, rgb8(236, 232, 222));
    for (const auto& r : mapa.ramos)
        if (const Nodo* a = no(r->indiceNodo1), *b = no(r->indiceNodo2); a && b)
            faixa(t, e, *a, *b, r->largura, r->largura < 1.2f ? rgb8(140, 126, 110) : rgb8(78, 80, 86));

    // Chevrons pointing uphill along sloping roads.
    for (const auto& r : mapa.ramos) {
        const Nodo *a = no(r->indiceNodo1), *b = no(r->indiceNodo2);
        if (!a || !b || std::fabs(a->posZ - b->posZ) < 0.5f) continue;
        if (a->posZ > b->posZ) std::swap(a, b);
        float dx = b->posX - a->posX, dy = b->posY - a->posY, d = std::hypot(dx, dy);
        if (d <= a->raio + b->raio) continue;
        float ux = dx / d, uy = dy / d, tam = std::min(r->largura * 0.35f, 0.6f);
        for (float s = a->raio + 1.0f; s < d - b->raio - 0.5f; s += 1.6f) {
            float cx = a->posX + ux * s, cy = a->posY + uy * s;
            float pxa = e.x(cx - ux * tam - uy * tam), pya = e.y(cy - uy * tam + ux * tam);
            float pxb = e.x(cx - ux * tam + uy * tam), pyb = e.y(cy - uy * tam - ux * tam);
            linha(t, pxa, pya, e.x(cx), e.y(cy), 2.2f, rgb8(250, 230, 120));
            linha(t, pxb, pyb, e.x(cx), e.y(cy), 2.2f, rgb8(250, 230, 120));
        }
    }

    // Junctions: the paved disc, its centre in the node colour, a white ring round delivery points.
    for (const auto& n : mapa.nodos) {
        circulo(t, e.x(n->posX), e.y(n->posY), n->raio * e.escala, rgb8(78, 80, 86));
        circulo(t, e.x(n->posX), e.y(n->posY), n->raio * e.escala * 2 / 3, corDoNodo(*n));
        if (n->pontoEntrega)
            anel(t, e.x(n->posX), e.y(n->posY), n->raio * e.escala * 0.95f, n->raio * e.escala * 0.95f + 4,
                 rgb8(255, 255, 255));
    }

    // No-entry signs on restricted roads, at the end that the restriction closes.
    for (const auto& rs : mapa.restricoes) {
        const Ramo* r = nullptr;
        for (const auto& q : mapa.ramos)
            if (q->idRamo == rs->idRamo) r = q.get();
        if (!r) continue;
        const Nodo *a = no(r->indiceNodo1), *b = no(r->indiceNodo2);
        if (!a || !b) continue;
        if (!rs->inicio) std::swap(a, b);
        float dx = b->posX - a->posX, dy = b->posY - a->posY, d = std::hypot(dx, dy);
        if (d <= 0) continue;
        float s = a->raio + 0.9f;
        float px = e.x(a->posX + dx / d * s), py = e.y(a->posY + dy / d * s);
        float raio = std::max(5.0f, 0.45f * e.escala);
        circulo(t, px, py, raio + 1.5f, rgb8(255, 255, 255));
        circulo(t, px, py, raio, rgb8(210, 30, 30));
        retangulo(t, px - raio * 0.65f, py - raio * 0.2f, px + raio * 0.65f, py + raio * 0.2f,
                  rgb8(255, 255, 255));
    }

    // One small box beside each delivery point per parcel bound there.
    for (const auto& n : mapa.nodos) {
        int k = 0;
        for (const auto& p : mapa.encomendas) {
            if (p->destino != n->idNodo) continue;
            float lado = std::max(8.0f, 0.5f * e.escala);
            float x0 = e.x(n->posX) + n->raio * e.escala * 0.75f + static_cast<float>(k % 3) * (lado + 2);
            float y0 =
                e.y(n->posY) - n->raio * e.escala * 0.95f - lado - static_cast<float>(k / 3) * (lado + 2);
            retangulo(t, x0 - 1, y0 - 1, x0 + lado + 1, y0 + lado + 1, rgb8(40, 30, 20));
            retangulo(t, x0, y0, x0 + lado, y0 + lado,
                      p->explosivo ? rgb8(230, 60, 40)
                                   : (p->inflamavel ? rgb8(250, 150, 30) : rgb8(214, 170, 110)));
            ++k;
        }
    }

    // The truck's start: an arrow on the start junction.
    if (!mapa.camioes.empty()) {
        const std::string& inicio = mapa.camioes[0]->noInicio;
        for (const auto& n : mapa.nodos) {
            if (n->idNodo != inicio && emMinusculas(n->idNodo) != inicio) continue;
            float cx = e.x(n->posX), cy = e.y(n->posY), s = std::max(8.0f, n->raio * e.escala * 0.45f);
            poligono(t,
                     {{cx, cy - s},
                      {cx + s * 0.8f, cy + s * 0.7f},
                      {cx, cy + s * 0.3f},
                      {cx - s * 0.8f, cy + s * 0.7f}},
                     rgb8(20, 20, 24));
            poligono(t,
                     {{cx, cy - s * 0.7f},
                      {cx + s * 0.55f, cy + s * 0.5f},
                      {cx, cy + s * 0.2f},
                      {cx - s * 0.55f, cy + s * 0.5f}},
                     rgb8(255, 255, 255));
            break;
        }
    }

    // Name, start time and weather across the top.
    retangulo(t, 0, 0, LADO, TOPO - 2, rgb(0.08f, 0.1f, 0.16f, 0.8f));
    fonte.escrever(t, titulo(nome), 30, 14, 38, rgb8(255, 255, 255));
    char hora[16] = "--:--";
    if (!mapa.relogios.empty())
        std::snprintf(hora, sizeof hora, "%02d:%02d", mapa.relogios[0]->hora % 100,
                      mapa.relogios[0]->minuto % 100);
    fonte.escrever(t, hora, 26, LADO - 190, 38, rgb8(255, 230, 150));
    const float ix = LADO - 40, iy = 27;
    if (noite) {
        circulo(t, ix, iy, 14, rgb8(240, 240, 220));
        circulo(t, ix + 7, iy - 5, 12, rgb(0.08f, 0.1f, 0.16f));
    } else {
        for (int k = 0; k < 8; ++k) {
            float a = static_cast<float>(k) * 0.785398f;
            linha(t, ix + 12 * std::cos(a), iy + 12 * std::sin(a), ix + 19 * std::cos(a),
                  iy + 19 * std::sin(a), 3, rgb8(255, 210, 60));
        }
        circulo(t, ix, iy, 10, rgb8(255, 210, 60));
    }
    if (nublado) {
        circulo(t, ix - 8, iy + 8, 9, rgb8(200, 204, 212));
        circulo(t, ix + 4, iy + 4, 12, rgb8(220, 224, 230));
        retangulo(t, ix - 16, iy + 8, ix + 16, iy + 17, rgb8(220, 224, 230), 4);
    }
    return t;
}

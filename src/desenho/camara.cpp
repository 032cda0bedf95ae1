// desenho/camara.cpp — the camera record, its resets and the free camera's frame of the map.
#include "camara.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "partida/partida.h"

Camara camara;
OpcoesDesenho opcoesDesenho;

void reporCamara() {
    const Camara antes = camara;
    camara = Camara{};
    std::copy(std::begin(antes.centroMapa), std::end(antes.centroMapa), camara.centroMapa);
    camara.planoLonge = antes.planoLonge;
    camara.nevoeiroLonge = antes.nevoeiroLonge;
    std::copy(std::begin(antes.posicaoLuz0), std::end(antes.posicaoLuz0), camara.posicaoLuz0);
    std::copy(std::begin(antes.posicaoLuz1), std::end(antes.posicaoLuz1), camara.posicaoLuz1);
}

void reporLuzes() {
    const Camara padrao;
    std::copy(std::begin(padrao.posicaoLuz0), std::end(padrao.posicaoLuz0), camara.posicaoLuz0);
    std::copy(std::begin(padrao.posicaoLuz1), std::end(padrao.posicaoLuz1), camara.posicaoLuz1);
}

EnquadramentoMapa enquadramentoMapa(const Grafo& grafo, float campoVisao) {
    constexpr double ESCALA_CENA = 5;  // map units are drawn five times larger
    constexpr double PLANO_LONGE = 500;
    EnquadramentoMapa e;
    if (grafo.nodos.empty()) return e;
    double x0 = std::numeric_limits<double>::max(), y0 = x0, z0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1, z1 = x1;
    for (const auto& n : grafo.nodos) {
        const double r = std::max(0.0f, n->raio);
        x0 = std::min(x0, n->posX - r);
        x1 = std::max(x1, n->posX + r);
        y0 = std::min(y0, n->posY - r);
        y1 = std::max(y1, n->posY + r);
        z0 = std::min<double>(z0, n->posZ);
        z1 = std::max<double>(z1, n->posZ);
    }
    e.centro[0] = ESCALA_CENA * (x0 + x1) / 2;
    e.centro[1] = ESCALA_CENA * (y0 + y1) / 2;
    e.centro[2] = ESCALA_CENA * (z0 + z1) / 2;
    // The ball round the map fits the view when the camera stands 1 / sin(half the field of view) radii
    // away; a tenth more leaves a margin round the edges.
    e.raio = ESCALA_CENA * 0.5 * std::hypot(x1 - x0, y1 - y0, z1 - z0);
    const double meioCampo = campoVisao * 0.5 * 3.14159265358979323846 / 180;
    e.distancia = std::max(20.0, 1.1 * e.raio / std::sin(meioCampo));
    e.planoLonge = std::max(PLANO_LONGE, e.distancia + 1.5 * e.raio);
    // The haze is whole at the ball's far side at the nearest, so no part of the map is lost in it; a map
    // that fits within the usual 500 units keeps the usual haze.
    e.nevoeiroLonge = std::max(PLANO_LONGE, e.distancia + e.raio);
    return e;
}

double distanciaMaisPerto(const Camara& c, const Grafo& grafo) {
    if (c.modo != CAMARA_LIVRE) return 0;
    const EnquadramentoMapa e = enquadramentoMapa(grafo, c.campoVisao);
    // The eye stands `distancia` from the point it orbits, which may lie off the ball's centre.
    const double desvio = std::hypot(c.centroMapa[0] - e.centro[0], c.centroMapa[1] - e.centro[1],
                                     c.centroMapa[2] - e.centro[2]);
    const double perto = c.distancia - desvio - e.raio;
    return std::isfinite(perto) ? std::max(0.0, perto) : 0;
}

void enquadrarMapa() {
    const Grafo vazio{};
    const Grafo& grafo = jogo && jogo->mapa.grafo ? *jogo->mapa.grafo : vazio;
    const EnquadramentoMapa e = enquadramentoMapa(grafo, camara.campoVisao);
    std::copy(std::begin(e.centro), std::end(e.centro), camara.centroMapa);
    camara.planoLonge = static_cast<float>(e.planoLonge);
    camara.nevoeiroLonge = static_cast<float>(e.nevoeiroLonge);
    if (!grafo.nodos.empty()) camara.distancia = static_cast<float>(e.distancia);
}

AlcanceNevoeiro alcanceNevoeiro(const Camara& c) {
    AlcanceNevoeiro a;
    if (c.modo != CAMARA_LIVRE || !(c.nevoeiroLonge > a.fim) || !std::isfinite(c.nevoeiroLonge)) return a;
    const float escala = c.nevoeiroLonge / a.fim;
    a.inicio *= escala;
    a.fim = c.nevoeiroLonge;
    return a;
}

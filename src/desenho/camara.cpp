// desenho/camara.cpp — the camera and light globals and their reset values.
#include "desenho/camara.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "partida/jogo.h"

int32_t modoCamara = CAMARA_LIVRE;
float campoVisao = 60;
double elevacaoCamara = 0.7853981633974483;
double azimuteCamara = -0.7853981633974483;
float distanciaCamara = 100;
double centroCamara[3] = {0, 0, 0};
double centroMapa[3] = {0, 0, 0};
float planoLonge = 500;
bool luzGlobal = false;
bool mostrarNormais = false;
int32_t observadorLocal =
    0;  // OpenGL starts with a non-local viewer; reporCamara sets 1 without passing it on
float posicaoLuz0[4] = {-5, 5, 5, 0};
float posicaoLuz1[4] = {5, -15, 5, 0};
OpcoesDesenho opcoesDesenho;

void reporCamara() {
    elevacaoCamara = 0.7853981633974483;
    modoCamara = CAMARA_LIVRE;
    luzGlobal = false;
    mostrarNormais = false;
    azimuteCamara = -0.7853981633974483;
    observadorLocal = 1;
    campoVisao = 60;
    distanciaCamara = 100;
    centroCamara[0] = centroCamara[1] = centroCamara[2] = 0;
}

void reporLuzes() {
    const float luz0[4] = {-5, 5, 5, 0};
    const float luz1[4] = {5, -15, 5, 0};
    for (int i = 0; i < 4; ++i) {
        posicaoLuz0[i] = luz0[i];
        posicaoLuz1[i] = luz1[i];
    }
}

void enquadrarMapa() {
    constexpr double ESCALA_CENA = 5;  // map units are drawn five times larger
    constexpr double PLANO_LONGE = 500;
    centroMapa[0] = centroMapa[1] = centroMapa[2] = 0;
    planoLonge = static_cast<float>(PLANO_LONGE);
    const auto* nodos = jogo && jogo->mapa.grafo ? &jogo->mapa.grafo->nodos : nullptr;
    if (!nodos || nodos->empty()) return;
    double x0 = std::numeric_limits<double>::max(), y0 = x0, z0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1, z1 = x1;
    for (const auto& n : *nodos) {
        const double r = std::max(0.0f, n->raio);
        x0 = std::min(x0, n->posX - r);
        x1 = std::max(x1, n->posX + r);
        y0 = std::min(y0, n->posY - r);
        y1 = std::max(y1, n->posY + r);
        z0 = std::min<double>(z0, n->posZ);
        z1 = std::max<double>(z1, n->posZ);
    }
    centroMapa[0] = ESCALA_CENA * (x0 + x1) / 2;
    centroMapa[1] = ESCALA_CENA * (y0 + y1) / 2;
    centroMapa[2] = ESCALA_CENA * (z0 + z1) / 2;
    // The ball round the map fits the view when the camera stands 1 / sin(half the field of view) radii
    // away; a tenth more leaves a margin round the edges.
    const double raio = ESCALA_CENA * 0.5 * std::hypot(x1 - x0, y1 - y0, z1 - z0);
    const double meioCampo = campoVisao * 0.5 * 3.14159265358979323846 / 180;
    const double distancia = std::max(20.0, 1.1 * raio / std::sin(meioCampo));
    distanciaCamara = static_cast<float>(distancia);
    planoLonge = static_cast<float>(std::max(PLANO_LONGE, distancia + 1.5 * raio));
}

// desenho/vista_camara.cpp — chase and driver camera placement, clear of the facades along the roads.
#include "vista_camara.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mundo/mundo.h"

namespace {

constexpr double ESCALA = 5;            // scene units per map unit
constexpr double ELEVACAO_CENA = 0.05;  // the scene is drawn this much above the map's heights
constexpr double TOPO_FACHADAS = 0.75;  // map units: facades stand this high over the road
constexpr double GRAUS = 180.0 / std::numbers::pi;

// Truck dimensions of our model in map units: its centre stands 0.15 right of `posicao` (as it is drawn),
// its roof 0.62 up, and its windscreen's front at 0.575 ahead.
constexpr double LADO_MODELO = 0.15, ALTURA_MEIO = 0.3, FRENTE_CABINE = 0.6, OLHOS_CONDUTOR = 0.5;

struct Eixos {
    double frente[3];  // along the heading, tilted with the slope
    double direita[3];
    double base[3];  // the truck's place in the scene, its model's lift included
};

Eixos eixos(const Camiao& t) {
    const double a = (t.rumo + 90) / GRAUS;  // (cos a, sin a) is the truck's forward direction
    const double p = t.inclinacao / GRAUS;
    Eixos e{{std::cos(a) * std::cos(p), std::sin(a) * std::cos(p), std::sin(p)},
            {std::sin(a), -std::cos(a), 0},
            {ESCALA * t.posicao.x, ESCALA * t.posicao.y, ESCALA * (t.posicao.z + 0.1) + ELEVACAO_CENA}};
    for (int i = 0; i < 3; ++i) e.base[i] += ESCALA * LADO_MODELO * e.direita[i];
    return e;
}

}  // namespace

namespace {

bool tapada(const Grafo& grafo, const CampoAlturas& campo, const double olho[3], const double alvo[3]) {
    const double comprimento = std::hypot(olho[0] - alvo[0], olho[1] - alvo[1], olho[2] - alvo[2]);
    const int passos = std::clamp(static_cast<int>(comprimento / 0.5), 2, 400);
    for (int k = 1; k < passos; ++k) {
        const double t = static_cast<double>(k) / passos;
        const double x = (alvo[0] + t * (olho[0] - alvo[0])) / ESCALA;
        const double y = (alvo[1] + t * (olho[1] - alvo[1])) / ESCALA;
        const double z = (alvo[2] + t * (olho[2] - alvo[2]) - ELEVACAO_CENA) / ESCALA;
        const double chao = campo.altura(x, y);
        if (z < chao) return true;
        if (z < chao + TOPO_FACHADAS + 0.05 && !naRede(grafo, x, y, -0.02)) return true;
    }
    return false;
}

}  // namespace

bool vistaTapada(const Grafo& grafo, const double olho[3], const double alvo[3]) {
    return tapada(grafo, CampoAlturas(grafo), olho, alvo);
}

Vista vistaPerseguicao(const Camiao& camiao, const Grafo* grafo, double distancia) {
    const Eixos e = eixos(camiao);
    // Zooming in stops where the truck would outgrow the lower third; zooming out has room up to 10 times.
    const double k = std::clamp(distancia, 80.0, 1000.0) / 100;
    const double atras = 13 * k, acima = 6.5 * k, adiante = 16 * k;
    Vista v{};
    double alvo[3];
    for (int i = 0; i < 3; ++i) {
        alvo[i] = e.base[i] + (i == 2 ? ESCALA * ALTURA_MEIO : 0);
        v.centro[i] = e.base[i] + adiante * e.frente[i];
    }
    const auto colocar = [&](double recuo, double subida) {
        for (int i = 0; i < 3; ++i) v.olho[i] = alvo[i] - recuo * e.frente[i] + (i == 2 ? subida : 0);
    };
    colocar(atras, acima);
    if (!grafo) return v;

    const CampoAlturas campo(*grafo);
    // A facade or a hill in the way: rise first, then come in closer as well, until the truck shows.
    const double recuos[] = {atras, 0.7 * atras, 0.45 * atras};
    for (double recuo : recuos) {
        for (double subida = acima; subida <= acima + 30 * k; subida += 1.5 * k) {
            colocar(recuo, subida);
            if (!tapada(*grafo, campo, v.olho, alvo)) return v;
        }
    }
    colocar(atras, acima + 30 * k);  // nothing clear found: high above, looking down on the truck
    return v;
}

Vista vistaOrbita(const double centro[3], double azimute, double elevacao, double distancia,
                  const Grafo* grafo) {
    Vista v{};
    const auto colocar = [&](double phi) {
        for (int i = 0; i < 3; ++i) v.centro[i] = centro[i];
        v.olho[0] = centro[0] + distancia * std::cos(azimute) * std::cos(phi);
        v.olho[1] = centro[1] + distancia * std::sin(azimute) * std::cos(phi);
        v.olho[2] = centro[2] + distancia * std::sin(phi);
    };
    colocar(elevacao);
    if (!grafo) return v;
    const CampoAlturas campo(*grafo);
    // The target a little above the ground it stands on, as the truck's middle is.
    const double alvo[3] = {centro[0], centro[1], centro[2] + ESCALA * ALTURA_MEIO};
    for (double phi = elevacao; phi < 1.47; phi += 0.05) {
        colocar(phi);
        if (!tapada(*grafo, campo, v.olho, alvo)) return v;
    }
    colocar(std::max(elevacao, 1.47));
    return v;
}

Vista vistaCondutor(const Camiao& camiao) {
    const Eixos e = eixos(camiao);
    const double cima[3] = {0, 0, 1};
    Vista v{};
    for (int i = 0; i < 3; ++i) {
        v.olho[i] =
            e.base[i] + ESCALA * FRENTE_CABINE * e.frente[i] + ESCALA * (OLHOS_CONDUTOR - 0.1) * cima[i];
        v.centro[i] = v.olho[i] + 20 * e.frente[i] - (i == 2 ? 1.2 : 0);
    }
    return v;
}

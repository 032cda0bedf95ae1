// desenho/camara_gl.cpp — applies the camera of the current mode and the two lights to OpenGL.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "camara.h"
#include "escala.h"
#include "partida/partida.h"
#include "vista_camara.h"

namespace {

// Degrees per radian: turns the camera's radian angles into the sky box's degrees.
constexpr double GRAUS = 180.0 / std::numbers::pi;

}  // namespace

// Each light position passes through the modelview matrix current at this call, and w = 0 makes
// both lights directional.
void colocarLuzes() {
    const GLfloat branco[4] = {1, 1, 1, 1};
    const GLfloat ambiente[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    for (GLenum luz : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(luz, GL_DIFFUSE, branco);
        glLightfv(luz, GL_SPECULAR, branco);
        glLightfv(luz, GL_AMBIENT, ambiente);
    }
    glLightfv(GL_LIGHT0, GL_POSITION, camara.posicaoLuz0);
    glLightfv(GL_LIGHT1, GL_POSITION, camara.posicaoLuz1);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
}

// The orbit point is the map's middle for the free camera, the truck scaled to the scene for the
// truck orbit, and otherwise camara.centro. The eye sits d away at azimuth lambda and elevation
// phi; e.g. lambda = -45°, phi = 45°, d = 100 puts it at about (+50, -50, +70.7) from that point.
AngulosCeu colocarCamara(const Jogo& jogo) {
    const Camiao* camiao = !jogo.viagem.camioes.empty() ? jogo.viagem.camioes[0].get() : nullptr;
    const Grafo* grafo = jogo.mapa.grafo.get();
    const double lambda = camara.azimute, phi = camara.elevacao, d = camara.distancia;
    double c[3] = {camara.centro[0], camara.centro[1], camara.centro[2]};
    AngulosCeu ceu;
    if (camara.modo == CAMARA_LIVRE) {
        for (int i = 0; i < 3; ++i) c[i] = camara.centroMapa[i];
    } else if (camara.modo == CAMARA_CAMIAO && camiao) {
        c[0] = ESCALA_CENA * camiao->posicao.x;
        c[1] = ESCALA_CENA * camiao->posicao.y;
        c[2] = ESCALA_CENA * camiao->posicao.z;
    }
    double e[3] = {c[0] + d * std::cos(lambda) * std::cos(phi), c[1] + d * std::sin(lambda) * std::cos(phi),
                   c[2] + d * std::sin(phi)};
    if (camara.modo == CAMARA_CAMIAO && camiao && grafo) {
        // The orbit about the truck climbs over a facade or hill that would hide the truck.
        const Vista orbita = vistaOrbita(c, lambda, phi, d, grafo);
        for (int i = 0; i < 3; ++i) e[i] = orbita.olho[i];
    }
    // The orbit's own angles serve the sky unless a view that follows the truck replaces them
    // below.
    ceu.horizontal = -lambda * GRAUS;
    ceu.vertical = phi * GRAUS;

    if ((camara.modo == CAMARA_PERSEGUICAO || camara.modo == CAMARA_CONDUTOR) && camiao) {
        const Vista vista =
            camara.modo == CAMARA_PERSEGUICAO ? vistaPerseguicao(*camiao, grafo, d) : vistaCondutor(*camiao);
        for (int i = 0; i < 3; ++i) {
            c[i] = vista.centro[i];
            e[i] = vista.olho[i];
        }
        // The sky angles come from the look vector: pitch from its rise over its length, yaw from
        // its level part, signed by y; the clamp keeps rounding inside acos's range.
        const double v[3] = {c[0] - e[0], c[1] - e[1], c[2] - e[2]};
        const double comprimento = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const double horizontal = std::sqrt(v[0] * v[0] + v[1] * v[1]);
        if (comprimento > 0) ceu.vertical = -std::asin(v[2] / comprimento) * GRAUS;
        if (horizontal > 0) {
            const double k = std::acos(std::clamp(-v[0] / horizontal, -1.0, 1.0));
            ceu.horizontal = (v[1] > 0 ? k : -k) * GRAUS;
        }
    }

    // Lights placed after gluLookAt stay fixed in the world; placed before it, they move with the
    // camera.
    if (camara.luzGlobal) {
        gluLookAt(e[0], e[1], e[2], c[0], c[1], c[2], 0, 0, 1);
        colocarLuzes();
    } else {
        colocarLuzes();
        gluLookAt(e[0], e[1], e[2], c[0], c[1], c[2], 0, 0, 1);
    }
    return ceu;
}

void aplicarProjeccao(int largura, int altura) {
    glViewport(0, 0, largura, altura);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect is the window's, whatever size is passed; a zero height counts as 1 to avoid
    // dividing by zero.
    const int alturaJanela = janela().altura();
    const double aspecto =
        static_cast<double>(janela().largura()) / static_cast<double>(alturaJanela > 0 ? alturaJanela : 1);
    gluPerspective(camara.campoVisao, aspecto, 1, camara.planoLonge);
    glMatrixMode(GL_MODELVIEW);
}

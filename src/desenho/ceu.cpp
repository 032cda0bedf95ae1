// desenho/ceu.cpp — the sky box: 24 faces (day/night, clear/cloudy) drawn around the eye before the scene.
#include "ceu.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "camara.h"
#include "escala.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "textura.h"

namespace {

constexpr float MEIO_LADO = 10;                          // between the near (1) and far (500) planes
constexpr double MARGEM_CORTE = std::numbers::pi / 180;  // a degree more than the ground surely covers
constexpr double CORTE_MAXIMO = 1.5;                     // radians: steeper, nothing worth cutting is left

std::array<unsigned, 24> texturasCeu{};
std::array<bool, 4> ceuCarregado{};  // a sky's six faces load the first time that sky is drawn

// Faces in file order: left, front, right, back, down, up; four corners each, in texture-coordinate order.
constexpr float V = MEIO_LADO;
constexpr float FACES[6][4][3] = {
    {{-V, -V, V}, {-V, -V, -V}, {-V, V, -V}, {-V, V, V}},  // left
    {{-V, -V, -V}, {V, -V, -V}, {V, V, -V}, {-V, V, -V}},  // front
    {{V, -V, -V}, {V, -V, V}, {V, V, V}, {V, V, -V}},      // right
    {{V, -V, V}, {-V, -V, V}, {-V, V, V}, {V, V, V}},      // back
    {{-V, -V, V}, {V, -V, V}, {V, -V, -V}, {-V, -V, -V}},  // down
    {{-V, V, -V}, {V, V, -V}, {V, V, V}, {-V, V, V}},      // up
};

}  // namespace

int indiceCeu(const Jogo& jogo) {
    const bool nublado = !jogo.mapa.meteorologia.empty() && jogo.mapa.meteorologia[0]->nublado;
    return (horaDeDia(jogo.mapa.horaInicial) ? 0 : 12) + (nublado ? 6 : 0);
}

void prepararCeu(const Jogo& jogo) {
    carregarFacesCeu(indiceCeu(jogo) / 6);
}

void carregarFacesCeu(int ceu) {
    if (ceu < 0 || ceu >= 4 || ceuCarregado[static_cast<size_t>(ceu)]) return;
    ceuCarregado[static_cast<size_t>(ceu)] = true;  // a failed face stays 0 and is not tried again
    static const char* const ceus[] = {"day_clear", "day_cloud", "night_clear", "night_cloud"};
    static const char* const faces[] = {"left", "front", "right", "back", "down", "up"};
    for (int f = 0; f < 6; ++f) {
        const std::string ficheiro = std::string("images/") + ceus[ceu] + "_" + faces[f] + ".bmp";
        unsigned& textura = texturasCeu[static_cast<size_t>(ceu * 6 + f)];
        if (!carregarTextura(true, ficheiro, textura, GL_REPLACE, true)) continue;
        // Seen from inside, a face is magnified several times: blended texels keep the ridge of the hills
        // and the clouds' edges smooth (the faces' texture coordinates stay half a texel off the edges).
        glBindTexture(GL_TEXTURE_2D, textura);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

namespace {

void desenharFaces(int indiceCeu) {
    const double m = MARGEM_CEU;
    const double coordenadas[4][2] = {{m, m}, {1 - m, m}, {1 - m, 1 - m}, {m, 1 - m}};
    for (int f = 0; f < 6; ++f) {
        const int indice = indiceCeu + f;
        glBindTexture(GL_TEXTURE_2D,
                      indice >= 0 && indice < 24 ? texturasCeu[static_cast<size_t>(indice)] : 0);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            glNormal3f(0, 0, 1);
            glTexCoord2dv(coordenadas[k]);
            glVertex3fv(FACES[f][k]);
        }
        glEnd();
    }
}

}  // namespace

void desenharCeu(const Jogo& jogo, const AngulosCeu& angulos, double depressaoCoberta) {
    glPushMatrix();
    glLoadIdentity();
    glRotated(angulos.vertical, 1, 0, 0);
    glRotated(angulos.horizontal, 0, 1, 0);
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    // At the far end of the depth range and without writing depth: the sky fills exactly the pixels that
    // nothing covers yet, and the depth buffer stays as if it had been drawn first with the test off.
    glDepthRange(1, 1);
    glDepthMask(GL_FALSE);
    // A plane across the cube keeps what lies less than the covered dip (and a degree) below the horizontal,
    // wherever on the cube: its points stand at most MEIO_LADO * sqrt(2) out from the eye, at the corners.
    const double corte = depressaoCoberta + MARGEM_CORTE;
    const bool cortado = corte > 0 && corte < CORTE_MAXIMO;
    if (cortado) {
        const GLdouble plano[4] = {0, 1, 0, MEIO_LADO * std::numbers::sqrt2 * std::tan(corte)};  // y >= -that
        glClipPlane(GL_CLIP_PLANE0, plano);
        glEnable(GL_CLIP_PLANE0);
    }
    desenharFaces(indiceCeu(jogo));
    if (cortado) glDisable(GL_CLIP_PLANE0);
    glDepthMask(GL_TRUE);
    glDepthRange(0, 1);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

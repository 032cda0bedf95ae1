// desenho/luz_do_dia.cpp — tint by the game clock, the haze and the light colours of one frame.
#include "luz_do_dia.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "camara.h"
#include "ceu.h"
#include "partida/partida.h"

namespace {

// The colour of the light through a day: night until 6:00, a warm dawn at 7:00, full day from 8:00 to
// 18:30, a warm dusk at 19:30 and night again from 20:45.
struct Marco {
    double minuto;
    float r, g, b, noite;
};
constexpr Marco MARCOS[] = {
    {0, 0.30f, 0.34f, 0.55f, 1},
    {6 * 60, 0.30f, 0.34f, 0.55f, 1},
    {7 * 60, 0.95f, 0.72f, 0.58f, 0.4f},
    {8 * 60, 1, 1, 1, 0},
    {18.5 * 60, 1, 1, 1, 0},
    {19.5 * 60, 1.0f, 0.68f, 0.50f, 0.4f},
    {20.75 * 60, 0.30f, 0.34f, 0.55f, 1},
    {24 * 60, 0.30f, 0.34f, 0.55f, 1},
};

// The sky pictures' horizon colours (the asset generator paints them).
constexpr float HORIZONTE[4][3] = {
    {0.72f, 0.84f, 0.96f}, {0.70f, 0.72f, 0.75f}, {0.06f, 0.09f, 0.18f}, {0.11f, 0.11f, 0.13f}};

LuzDoDia luzDesteQuadro;

}  // namespace

LuzDoDia luzDoDia(double minutos, bool nublado, bool ceuNocturno) {
    double m = std::fmod(minutos, 24 * 60.0);
    if (m < 0) m += 24 * 60.0;
    if (!std::isfinite(m)) m = 12 * 60.0;
    LuzDoDia luz;
    for (size_t k = 0; k + 1 < std::size(MARCOS); ++k) {
        const Marco& a = MARCOS[k];
        const Marco& b = MARCOS[k + 1];
        if (m < a.minuto || m > b.minuto) continue;
        const auto t = static_cast<float>((m - a.minuto) / (b.minuto - a.minuto));
        luz.cor[0] = a.r + (b.r - a.r) * t;
        luz.cor[1] = a.g + (b.g - a.g) * t;
        luz.cor[2] = a.b + (b.b - a.b) * t;
        luz.noite = a.noite + (b.noite - a.noite) * t;
        break;
    }
    if (nublado)  // an overcast sky greys the light
        for (float& c : luz.cor) c = 0.85f * c + 0.05f;
    const float* h = HORIZONTE[(ceuNocturno ? 2 : 0) + (nublado ? 1 : 0)];
    std::copy(h, h + 3, luz.nevoeiro);
    return luz;
}

double minutosDoRelogio() {
    if (!jogo) return 12 * 60.0;
    return jogo->mapa.horaInicial * 60.0 + jogo->mapa.minutoInicial + jogo->viagem.tempoDecorrido / 60.0;
}

const LuzDoDia& luzActual() {
    return luzDesteQuadro;
}

void comecarLuzDoDia() {
    const bool nublado = jogo && !jogo->mapa.meteorologia.empty() && jogo->mapa.meteorologia[0]->nublado;
    luzDesteQuadro = luzDoDia(minutosDoRelogio(), nublado, jogo && indiceCeu(*jogo) >= 12);
    const LuzDoDia& luz = luzDesteQuadro;

    // The two lights keep their places (camera or world); only their colour follows the clock.
    const GLfloat difusa[4] = {luz.cor[0], luz.cor[1], luz.cor[2], 1};
    const GLfloat ambiente[4] = {0.2f * luz.cor[0], 0.2f * luz.cor[1], 0.2f * luz.cor[2], 1};
    for (GLenum l : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(l, GL_DIFFUSE, difusa);
        glLightfv(l, GL_SPECULAR, difusa);
        glLightfv(l, GL_AMBIENT, ambiente);
    }
    const GLfloat nevoeiro[4] = {luz.nevoeiro[0], luz.nevoeiro[1], luz.nevoeiro[2], 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, nevoeiro);
    const AlcanceNevoeiro alcance = alcanceNevoeiro(camara);
    glFogf(GL_FOG_START, alcance.inicio);
    glFogf(GL_FOG_END, alcance.fim);
    glEnable(GL_FOG);
    // Textures are modulated by the current colour, which carries the tint.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void acabarLuzDoDia() {
    glDisable(GL_FOG);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);  // what the rest of the game draws with
    const GLfloat branco[4] = {1, 1, 1, 1};
    glColor4fv(branco);
}

void tingirSemLuz() {
    const LuzDoDia& l = luzDesteQuadro;
    const GLfloat tinta[4] = {l.cor[0], l.cor[1], l.cor[2], 1};
    const GLfloat nada[4] = {0, 0, 0, 1};
    glEnable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, tinta);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, nada);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, nada);
}

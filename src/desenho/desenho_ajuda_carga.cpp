// carga/desenho_ajuda_carga.cpp — the outline of the selected parcel's place on the bay screen.
#include <GL/gl.h>

#include "carga/carga.h"
#include "desenho_carga.h"
#include "paineis.h"

void desenharLugarAjuda() {
    if (!ajudaCarga.temLugar) return;
    glDisable(GL_TEXTURE_2D);
    glLineWidth(3);
    glColor3f(1.0f, 0.9f, 0.1f);
    for (const auto& [x, y] : ajudaCarga.celulasLugar) {
        const float cx = static_cast<float>(x), cy = static_cast<float>(y);
        contorno(cx - 0.45f, cy - 0.45f, cx + 0.45f, cy + 0.45f);
    }
    glLineWidth(1);
}

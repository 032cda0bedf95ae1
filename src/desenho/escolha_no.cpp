// desenho/escolha_no.cpp — a selection pass over the junctions of the scene.
#include "escolha_no.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "camara.h"
#include "cena.h"
#include "escala.h"
#include "partida/partida.h"
#include "seleccao.h"

unsigned noSobPonteiro(int x, int y) {
    // With no game or no graph there is nothing to pick, so 0 is returned.
    if (!jogo || !jogo->mapa.grafo) return 0;
    // The height is floored at 1 so a minimised window does not divide by zero.
    const double aspecto = static_cast<double>(janela().largura()) / std::max(janela().altura(), 1);
    // The pick uses the camera's field of view and far plane. Every junction is drawn after
    // colocarCamara, lifted 0.05 and scaled by ESCALA_CENA.
    const std::vector<GLuint> nomes = escolherSobPonteiro(
        x, y, [aspecto] { gluPerspective(camara.campoVisao, aspecto, 1, camara.planoLonge); },
        [] {
            colocarCamara(*jogo);
            glPushMatrix();
            glTranslatef(0, 0, 0.05f);
            glScaled(ESCALA_CENA, ESCALA_CENA, ESCALA_CENA);
            for (size_t i = 0; i < jogo->mapa.grafo->nodos.size(); ++i) desenharNodo(static_cast<int>(i));
            glPopMatrix();
        });
    // The first name the selection pass reports is returned, or 0 when no junction was hit.
    return nomes.empty() ? 0 : nomes.front();
}

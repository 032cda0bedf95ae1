// desenho/quadro.cpp — one frame of the current state: the menu, the 3D scene with its panels, the bay.
#include "desenho/quadro.h"

#include <GL/gl.h>

#include "desenho/camara.h"
#include "desenho/cena.h"
#include "desenho/ceu.h"
#include "desenho/desenho_carga.h"
#include "desenho/desenho_menu.h"
#include "desenho/luz_do_dia.h"
#include "desenho/paineis.h"
#include "desenho/passos.h"
#include "partida/janela.h"
#include "partida/partida.h"

namespace {

GLenum modoGl(ModoPoligono modo) {
    switch (modo) {
        case ModoPoligono::Arame:
            return GL_LINE;
        case ModoPoligono::Pontos:
            return GL_POINT;
        default:
            return GL_FILL;
    }
}

// The 3D views' drawing switches, applied for one frame and undone after it.
void aplicarOpcoes(bool ligar) {
    const bool cull = ligar && opcoesDesenho.cullFace;
    const bool luz = !ligar || opcoesDesenho.iluminacao;
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (luz)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, ligar ? modoGl(opcoesDesenho.poligonos) : GL_FILL);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, observadorLocal);
}

void desenharVista3d(const Jogo& jogo) {
    aplicarOpcoes(true);
    const AngulosCeu ceu = colocarCamara(jogo);
    glColor3f(1, 1, 1);
    desenharMundo(jogo, ceu);
    aplicarOpcoes(false);  // the panels draw filled
    desenharPainelTempo();
    const bool planeamento = jogo.estado == ESTADO_PLANEAMENTO;
    if (planeamento) desenharPainelPercurso(linhasQualidadeRota(jogo));
    desenharAviso(planeamento ? larguraPainelPercurso(janela().largura()) : 0);
    marcarPasso(Passo::Paineis);
}

}  // namespace

void desenharQuadro(const Jogo& jogo) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    switch (jogo.estado) {
        case ESTADO_MENU:
            desenharMenu();
            break;
        case ESTADO_CONDUCAO:
        case ESTADO_PLANEAMENTO:
            desenharVista3d(jogo);
            break;
        case ESTADO_CARGA:
            desenharEcraCarga(jogo);
            break;
        default:
            break;
    }
}

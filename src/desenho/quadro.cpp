// desenho/quadro.cpp — one frame of the current state: the menu, the 3D scene with its panels, the bay.
#include "quadro.h"

#include <GL/gl.h>

#include "camara.h"
#include "cena.h"
#include "ceu.h"
#include "desenho_carga.h"
#include "desenho_menu.h"
#include "dicas.h"
#include "luz_do_dia.h"
#include "paineis.h"
#include "partida/partida.h"
#include "passos.h"
#include "percurso_no_mapa.h"

namespace {

// Maps the option to OpenGL's polygon mode; any value other than Arame or Pontos draws filled.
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
    // With `ligar` false the options are undone to fixed values whatever opcoesDesenho holds:
    // culling off, lighting on, filled polygons.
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
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, camara.observadorLocal);
}

void desenharVista3d(const Jogo& jogo) {
    aplicarOpcoes(true);
    // The camera goes first: the sky angles it returns are passed on to desenharMundo.
    const AngulosCeu ceu = colocarCamara(jogo);
    glColor3f(1, 1, 1);
    desenharMundo(jogo, ceu);
    aplicarOpcoes(false);  // the panels draw filled
    const Viagem& v = jogo.viagem;
    const bool planeamento = jogo.estado == ESTADO_PLANEAMENTO;
    // The route is built once and serves both the band and the numbered badges, which also need
    // the view that desenharPercursoNoMapa stores.
    const PercursoNoMapa rota = percursoNoMapa(noDoCamiao(jogo), v.percurso, v.encomendas);
    desenharPercursoNoMapa(rota, planeamento);
    desenharEtiquetasMundo();  // the names read over the route's band
    // When driving, the panel width is 0, so the notice and the hint span the whole window width.
    const int painel = planeamento ? larguraPainelPercurso(janela().largura()) : 0;
    if (planeamento) desenharParagensNumeradas(rota);
    // The clock and the read-out stand on the hint strip, however many lines it takes.
    const std::string dica = dicaDoEcra(jogo.estado, !v.percurso.empty());
    const int baseDica = alturaDica(dica, primeiroJogo, janela().largura() - painel);
    desenharPainelTempo(baseDica);
    if (planeamento) {
        desenharPainelPercurso(linhasQualidadeRota(jogo));
    } else if (!v.camioes.empty()) {
        desenharPainelConducao(
            painelConducao(v.camioes[0]->posicao, v.nodoSeguinte, v.percurso, v.encomendas, v.entregues),
            baseDica);
    }
    desenharAviso(painel);
    desenharDica(dica, primeiroJogo, painel);
    marcarPasso(Passo::Paineis);
}

}  // namespace

void desenharQuadro(const Jogo& jogo) {
    // Each frame starts from cleared colour and depth buffers and an identity matrix in the
    // current matrix mode.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    switch (jogo.estado) {
        case ESTADO_MENU:
            desenharMenu();
            desenharDica(dicaDoEcra(ESTADO_MENU, false), primeiroJogo, 0);
            break;
        case ESTADO_CONDUCAO:
        case ESTADO_PLANEAMENTO:
            desenharVista3d(jogo);
            break;
        case ESTADO_CARGA:
            desenharEcraCarga(jogo);
            desenharDica(dicaDoEcra(jogo.estado, true), primeiroJogo, 0);
            break;
        // Any other state leaves the cleared screen, with only the help overlay if it is open.
        default:
            break;
    }
    // Drawn last so they lie over the state's screen; the pause shows only in the menu once a
    // journey has started.
    if (jogo.estado == ESTADO_MENU && jogo.viagem.jogoIniciado) desenharPausa();
    if (ajudaAberta) desenharAjuda();
}

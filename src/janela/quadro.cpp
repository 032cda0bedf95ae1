// janela/quadro.cpp — one frame of the screen the game state shows, with its panels, hint line and
// overlays; the window's display callback wraps it (it holds no window-system call, so tests draw it too).
#include "janela/quadro.h"

#include <GL/gl.h>

#include "carga/carga.h"
#include "carga/desenho_carga.h"
#include "desenho/camara.h"
#include "desenho/cena.h"
#include "desenho/ceu.h"
#include "desenho/dicas.h"
#include "desenho/luz_do_dia.h"
#include "desenho/paineis.h"
#include "desenho/percurso_no_mapa.h"
#include "janela/jogo.h"
#include "janela/rota_gps.h"
#include "menus/menu.h"
#include "partida/janela.h"
#include "partida/percurso_mapa.h"
#include "partida/textos_ecra.h"

void desenharConteudoQuadro() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    switch (jogo->estado) {
        case ESTADO_MENU:
            menu.jogoEmCurso = jogo->jogoIniciado;
            desenharMenu();
            desenharDica(dicaDoEcra(ESTADO_MENU, false), primeiroJogo, 0);
            break;
        case ESTADO_CONDUCAO:
        case ESTADO_PLANEAMENTO: {
            // The sky follows the view of the previous frame, as it did when it was drawn first.
            const double ceuVertical = anguloCeuVertical, ceuHorizontal = anguloCeuHorizontal;
            colocarCamara();
            glColor3f(1, 1, 1);
            comecarLuzDoDia();
            desenharChao();
            acabarLuzDoDia();  // the sky keeps its own pictures, untinted and clear of the haze
            desenharCeu(ceuVertical, ceuHorizontal);
            comecarLuzDoDia();
            desenharCena();
            acabarLuzDoDia();
            const bool planeamento = jogo->estado == ESTADO_PLANEAMENTO;
            const PercursoNoMapa rota = percursoNoMapa(
                jogo->nodoSeguinte ? jogo->nodoSeguinte : jogo->nodoActual, jogo->percurso, jogo->encomendas);
            desenharPercursoNoMapa(rota, planeamento);
            const int painel = planeamento ? larguraPainelPercurso(janela().largura()) : 0;
            if (planeamento) desenharParagensNumeradas(rota, painel);
            const int baseDica = alturaDica(primeiroJogo);
            desenharPainelTempo(baseDica);
            if (planeamento) {
                desenharPainelPercurso(linhasQualidadeRota());
            } else if (!jogo->camioes.empty()) {
                desenharPainelConducao(painelConducao(jogo->camioes[0]->posicao, jogo->nodoSeguinte,
                                                      jogo->percurso, jogo->encomendas, jogo->entregues),
                                       baseDica);
            }
            desenharAviso(painel);
            desenharDica(dicaDoEcra(jogo->estado, !jogo->percurso.empty()), primeiroJogo, painel);
            break;
        }
        case ESTADO_CARGA:
            carga.segundos = jogo->tempoDecorrido;
            carga.hora = jogo->horaInicial;
            carga.minuto = jogo->minutoInicial;
            desenharEcraCarga();
            desenharDica(dicaDoEcra(jogo->estado, true), primeiroJogo, 0);
            break;
        default:
            break;
    }
    if (jogo->estado == ESTADO_MENU && jogo->jogoIniciado) desenharPausa();
    if (ajudaAberta) desenharAjuda();
}

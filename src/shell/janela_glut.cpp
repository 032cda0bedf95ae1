// shell/janela_glut.cpp — the GLUT window "Cargora": start-up order, reshape, per-state drawing, timers.
#include "shell/janela_glut.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "cargo/carga.h"
#include "cargo/desenho_carga.h"
#include "menus/menu.h"
#include "partida/janela.h"
#include "render/camara.h"
#include "render/cena.h"
#include "render/ceu.h"
#include "render/paineis.h"
#include "shell/entrada.h"
#include "shell/jogo.h"
#include "shell/som.h"

namespace {

// GLUT display mode RGB + double buffer + depth (mode value 18).
constexpr unsigned MODO_JANELA = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH;

// Janela implementation on GLUT. Size queries, timers and redraw requests are passed straight to
// GLUT. dormir blocks the calling thread, so calling it from a GLUT callback stalls event handling
// for that long.
class JanelaGlut : public Janela {
  public:
    int largura() const override { return glutGet(GLUT_WINDOW_WIDTH); }
    int altura() const override { return glutGet(GLUT_WINDOW_HEIGHT); }
    // Re-applies the projection for the current window size; mudarEstado calls it after every
    // state change.
    void redimensionar() override { ::redimensionar(largura(), altura()); }
    void movimentoPassivo(bool instalado) override {
        glutPassiveMotionFunc(instalado ? ::movimentoPassivo : nullptr);
    }
    void pedirRedesenho() override { glutPostRedisplay(); }
    void agendar(unsigned ms, void (*funcao)(int), int valor) override { glutTimerFunc(ms, funcao, valor); }
    void dormir(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// The single instance given to definirJanela. Its static storage keeps it alive for the whole main
// loop.
JanelaGlut janelaGlut;

}  // namespace

void redimensionar(int largura, int altura) {
    aplicarProjeccao(largura, altura);
    glutPostRedisplay();
}

void desenhar() {
    // Colour and depth are cleared on every frame, whatever the state.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    switch (jogo->estado) {
        case ESTADO_MENU:
            // Refreshed on every frame, so the menu reflects whether a game is running.
            menu.jogoEmCurso = jogo->jogoIniciado;
            desenharMenu();
            break;
        case ESTADO_CONDUCAO:
        // Driving and planning share the 3D scene; only planning adds the route panel.
        case ESTADO_PLANEAMENTO:
            desenharCeu();
            colocarCamara();
            desenharChao();
            desenharCena();
            desenharPainelTempo();
            if (jogo->estado == ESTADO_PLANEAMENTO) desenharPainelPercurso();
            break;
        case ESTADO_CARGA:
            // The bay screen reads the clock and the start time from carga, so these are copied in
            // before each bay frame.
            carga.segundos = jogo->tempoDecorrido;
            carga.hora = jogo->horaInicial;
            carga.minuto = jogo->minutoInicial;
            desenharEcraCarga();
            break;
        default:
            break;
    }
    glFlush();
    glutSwapBuffers();
}

void inicializar() {
    jogo = new Jogo();  // lives until the process ends
    carregarRecursosCena();

    glClearColor(0, 0, 0, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LEQUAL);
    // Mid-grey global ambient light.
    const GLfloat ambiente[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambiente);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, observadorLocal);
    // Two-sided lighting, so back faces are lit too.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    reporLuzes();
    reporCamara();
    carregarCeu();
    prepararMenu();
}

int executarJogo(int argc, char** argv) {
    glutInit(&argc, argv);
    iniciarSom(&argc, argv);  // no device: the game runs silent

    glutInitDisplayMode(MODO_JANELA);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(800, 600);
    // glutCreateWindow returns the window id, and any id other than 1 ends the process with status
    // 1. The window and its GL context must exist before definirJanela and before the GL calls in
    // inicializar.
    if (glutCreateWindow("Cargora") != 1) std::exit(1);
    definirJanela(&janelaGlut);

    // Callbacks are registered before inicializar creates jogo. None of them runs until
    // glutMainLoop starts.
    glutReshapeFunc(redimensionar);
    glutDisplayFunc(desenhar);
    glutKeyboardFunc(teclado);
    glutSpecialFunc(teclasEspeciais);
    glutMouseFunc(rato);
    glutPassiveMotionFunc(movimentoPassivo);

    inicializar();
    // Three self-renewing timers: music every 180 s, the game clock every second, and the game
    // tick every 50 ms.
    glutTimerFunc(180000, tickMusica, 0);
    tocarMusica();
    imprimirAjuda();
    glutTimerFunc(1000, tickRelogio, 0);
    glutTimerFunc(50, tickJogo, 0);
    glutMainLoop();
    return 0;
}

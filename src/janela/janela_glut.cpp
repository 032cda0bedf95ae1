// janela/janela_glut.cpp — the GLUT window "Cargora": start-up order, reshape, per-state drawing, timers.
#include "janela_glut.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "agenda_acelerada.h"
#include "arranque.h"
#include "definicoes_jogador.h"
#include "desenho/desenho.h"
#include "entrada.h"
#include "executar.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "ritmo_quadros.h"
#include "som.h"
#include "torneio/torneio.h"
#include "torneio_jogador.h"

namespace {

// GLUT display mode RGB + double buffer + depth (mode value 18).
constexpr unsigned MODO_JANELA = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH;

// The demo's --acelerar N: the game's timers run N times faster, kept in step by a pump on a 1 ms timer.
std::unique_ptr<AgendaAcelerada> agendaAcelerada;
std::chrono::steady_clock::time_point ultimaBomba;

void bombaAcelerada(int) {
    glutTimerFunc(1, bombaAcelerada, 0);
    const auto agora = std::chrono::steady_clock::now();
    agendaAcelerada->avancar(std::chrono::duration<double, std::milli>(agora - ultimaBomba).count());
    ultimaBomba = agora;
}

class JanelaGlut : public Janela {
  public:
    int largura() const override { return glutGet(GLUT_WINDOW_WIDTH); }
    int altura() const override { return glutGet(GLUT_WINDOW_HEIGHT); }
    void redimensionar() override { ::redimensionar(largura(), altura()); }
    void movimentoPassivo(bool instalado) override {
        glutPassiveMotionFunc(instalado ? ::movimentoPassivo : nullptr);
    }
    void pedirRedesenho() override { glutPostRedisplay(); }
    void agendar(unsigned ms, void (*funcao)(int), int valor) override {
        if (agendaAcelerada)
            agendaAcelerada->agendar(ms, funcao, valor);
        else
            glutTimerFunc(ms, funcao, valor);
    }
    void dormir(unsigned ms) override {
        const unsigned fator = agendaAcelerada ? static_cast<unsigned>(agendaAcelerada->fator()) : 1u;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms / fator));
    }
    void prepararMapa() override {
        prepararCeu(*jogo);
        carregarFundoCarga();  // the bay screen's picture, once, before the bay first opens
    }
    void definirTamanho(bool ecraCheio, int largura, int altura) override {
        if (ecraCheio) {
            glutFullScreen();
            return;
        }
        if (glutGet(GLUT_FULL_SCREEN)) glutLeaveFullScreen();
        glutReshapeWindow(largura, altura);
    }
};

JanelaGlut janelaGlut;

RitmoQuadros ritmo;
bool quadroAdiado = false;
unsigned long quadros = 0;
const auto inicioRelogio = std::chrono::steady_clock::now();

double agoraMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicioRelogio)
        .count();
}

// What the first menu frame does not need waits until it is on screen (carregarResto).
bool restoCarregado = false;
bool restoAgendado = false;
std::vector<std::string> argumentosSom;  // the command line, for the sound library's start

void carregarRestoAgora(int) {
    carregarResto();
    glutPostRedisplay();  // the first frame was drawn before the font: draw it again with it
}

// The frame that the pacing held back.
void retomarQuadro(int) {
    quadroAdiado = false;
    glutPostRedisplay();
}

}  // namespace

void redimensionar(int largura, int altura) {
    aplicarProjeccao(largura, altura);
    glutPostRedisplay();
}

void desenhar() {
    const double agora = agoraMs();
    if (const unsigned espera = ritmo.espera(agora); espera > 0) {
        if (!quadroAdiado) {
            quadroAdiado = true;
            glutTimerFunc(espera, retomarQuadro, 0);
        }
        return;
    }
    ritmo.desenhado(agora);
    ++quadros;
    desenharQuadro();
    // The first menu frame is out; the rest loads on the next turn of the main loop, after the frame
    // has reached the screen.
    if (!restoCarregado && !restoAgendado) {
        restoAgendado = true;
        glutTimerFunc(0, carregarRestoAgora, 0);
    }
}

unsigned long quadrosDesenhados() {
    return quadros;
}

void desenharQuadro() {
    // Only the main menu can be drawn before everything is loaded (input may come before the loading).
    if (jogo->estado != ESTADO_MENU || menu.ecraMenu != ECRA_PRINCIPAL) carregarResto();
    ::desenharQuadro(*jogo);
    glFlush();
    glutSwapBuffers();
}

void inicializar() {
    jogo = new Jogo(false);  // lives until the process ends; the route planner starts with the rest

    glClearColor(0, 0, 0, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LEQUAL);
    const GLfloat ambiente[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambiente);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, camara.observadorLocal);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    reporLuzes();
    reporCamara();
    prepararMenu();
    carregarImagensMenuPrincipal();
}

void carregarResto() {
    if (restoCarregado) return;
    restoCarregado = true;
    arrancarMotor(*jogo);
    carregarRecursosCena();
    carregarImagensMenuRestantes();
    int argc = static_cast<int>(argumentosSom.size());
    std::vector<char*> argv;
    for (std::string& a : argumentosSom) argv.push_back(a.data());
    argv.push_back(nullptr);
    iniciarSom(&argc, argv.data());  // no device: the game runs silent
    tocarMusica();
}

void abrirJanelaJogo(int& argc, char** argv) {
    lerOpcaoTorneio(argc, argv);  // "--torneio URL" is the game's, not the window system's
    prepararJogador();
    carregarDefinicoes();
    bool geometria = false;  // the window system's -geometry option sets the window's size itself
    for (int i = 1; i < argc; ++i) geometria = geometria || std::string(argv[i]) == "-geometry";
    glutInit(&argc, argv);
    argumentosSom.assign(argv, argv + argc);
    const OpcoesArranque opcoes = lerOpcoesArranque(argc, argv);
    if (!opcoes.erro.empty()) std::printf("%s\n", opcoes.erro.c_str());
    if (opcoes.acelerar > 1) {
        agendaAcelerada = std::make_unique<AgendaAcelerada>(opcoes.acelerar);
        ultimaBomba = std::chrono::steady_clock::now();
        glutTimerFunc(1, bombaAcelerada, 0);
    }

    glutInitDisplayMode(MODO_JANELA);
    glutInitWindowPosition(0, 0);
    // The player's window size, unless -geometry on the command line asked for another.
    if (!geometria) glutInitWindowSize(menu.definicoes.largura, menu.definicoes.altura);
    if (glutCreateWindow("Cargora") != 1) std::exit(1);
    definirJanela(&janelaGlut);
    if (menu.definicoes.ecraCheio)
        janela().definirTamanho(true, menu.definicoes.largura, menu.definicoes.altura);

    glutReshapeFunc(redimensionar);
    glutDisplayFunc(desenhar);
    glutKeyboardFunc(teclado);
    glutSpecialFunc(teclasEspeciais);
    glutMouseFunc(rato);
    glutPassiveMotionFunc(movimentoPassivo);

    inicializar();
    janela().agendar(PERIODO_MUSICA_MS, tickMusica, 0);
    imprimirAjuda();
    if (opcoes.demo) iniciarAutopiloto(opcoes.mapa);
    janela().agendar(PERIODO_RELOGIO_MS, tickRelogio, 0);
    janela().agendar(PERIODO_JOGO_MS, tickJogo, 0);
}

int executarJogo(int argc, char** argv) {
    abrirJanelaJogo(argc, argv);
    glutMainLoop();
    return 0;
}

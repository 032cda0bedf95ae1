// shell/entrada.cpp — keys and mouse, by game state: menus, route editing, camera drag, toggles, horn.
#include "shell/entrada.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cargo/carga.h"
#include "cargo/desenho_carga.h"
#include "menus/menu.h"
#include "partida/janela.h"
#include "render/camara.h"
#include "render/escolha_no.h"
#include "route/gps.h"
#include "shell/ajuda_baia.h"
#include "shell/autopiloto.h"
#include "shell/jogo.h"
#include "shell/rota_gps.h"
#include "shell/som.h"
#include "world/catalogo.h"
#include "world/constantes.h"

namespace {

// Carriage return, which GLUT reports for the Enter key.
constexpr unsigned char TECLA_ENTER = 13;
constexpr unsigned char TECLA_ESC = 27;
constexpr double LIMITE_ELEVACAO = 1.4707963267948965;  // pi/2 - 0.1: the orbit never passes overhead

// Last pointer position seen during a drag. Each motion step of rodarCamara and zoomCamara is
// measured against it. rato seeds it on the right-button press, so the first step of a drag moves
// nothing.
int ultimoRatoX = 0;
int ultimoRatoY = 0;

// Flips one GL capability on or off; the 'c' key uses it for face culling.
void alternar(GLenum capacidade) {
    if (glIsEnabled(capacidade))
        glDisable(capacidade);
    else
        glEnable(capacidade);
}

// Sets lighting and the polygon mode together. Points ('p') and wireframe ('w') turn lighting off,
// and fill ('s') turns it back on.
void modoPoligono(bool iluminacao, GLenum modo) {
    if (iluminacao)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, modo);
}

// Orbit drag. Moving the pointer 10 pixels left raises the azimuth by 0.1 rad. Vertical motion
// counts half, so moving 10 pixels up lowers the elevation by 0.05 rad before the clamp.
void rodarCamara(int x, int y) {
    azimuteCamara += (ultimoRatoX - x) * 0.01;
    elevacaoCamara -= (ultimoRatoY - y) * 0.01 * 0.5;
    elevacaoCamara = std::clamp(elevacaoCamara, -LIMITE_ELEVACAO, LIMITE_ELEVACAO);
    ultimoRatoX = x;
    ultimoRatoY = y;
    glutPostRedisplay();
}

void zoomCamara(int, int y) {
    // Ctrl+right drag zooms. Dragging 10 pixels up brings the camera 5 units closer, and the
    // distance is held between 5 and 200.
    distanciaCamara = std::clamp(distanciaCamara - static_cast<float>(ultimoRatoY - y) * 0.5f, 5.0f, 200.0f);
    ultimoRatoY = y;
    glutPostRedisplay();
}

// Motion callback while a bay piece is held. It re-picks under the pointer only while the state is
// still the bay, and asks for a redraw either way.
void arrastarCarga(int x, int y) {
    if (jogo->estado == ESTADO_CARGA) escolherPeca(x, y);
    glutPostRedisplay();
}

// Appends the clicked junction to the route when a road joins it to the route's end.
void escolherNo(unsigned nome) {
    // The pick name 0 means nothing was under the pointer. Names from 1 up stand for node index
    // nome - 1, so name 3 is node 2.
    if (nome < 1) return;
    const int32_t k = static_cast<int32_t>(nome - 1);
    // The end of the route is its last node. On an empty route it is the node the truck drives
    // towards, or else the node it stands on.
    const Nodo* fim = !jogo->percurso.empty() ? jogo->percurso.back()
                      : jogo->nodoSeguinte    ? jogo->nodoSeguinte
                                              : jogo->nodoActual;
    const Grafo& grafo = *jogo->grafo;
    if (fim && grafo.nodo(k)) {
        const int32_t e = grafo.indiceNodo(fim->idNodo);
        // A road in either direction between the end node and the clicked node allows the append.
        if (grafo.indiceRamo(k, e) >= 0 || grafo.indiceRamo(e, k) >= 0)
            jogo->percurso.push_back(grafo.nodo(k));
    }
    // The index is printed even when the click was refused.
    std::printf("Escolhido Nó %d\n", k);
    std::fflush(stdout);
}

}  // namespace

void teclado(unsigned char tecla, int, int) {
    // While the demo plays, the key only hands control back and does nothing else.
    if (devolverControlo()) return;  // the demo was playing: this key only hands the game back
    const int estado = jogo->estado;
    switch (tecla) {
        // Enter runs the highlighted menu entry. In any other state it does nothing.
        case TECLA_ENTER:
            if (estado == ESTADO_MENU) {
                menu.accaoPendente = menu.realce;
                executarAccaoMenu();
            }
            return;
        // ESC in the menu resumes only once a game has started. In any other state it saves that
        // state and opens the menu.
        case TECLA_ESC:
            if (estado == ESTADO_MENU) {
                if (jogo->jogoIniciado) {
                    menu.accaoPendente = ENTRADA_CONTINUAR;
                    executarAccaoMenu();
                }
            } else {
                sairParaMenu();
            }
            return;
        case '1':
        case '2':
        case '3':
        case '4':
            // Keys '1' to '4' pick camera modes 0 to 3 in every state.
            modoCamara = tecla - '1';
            glutPostRedisplay();
            return;
        default:
            break;
    }
    // The letter keys below match either case.
    switch (std::tolower(tecla)) {
        case 'b':
            // While buzinaActiva is set, the horn key is ignored. The scheduled fimBuzina clears
            // the flag after DURACAO_BUZINA_MS.
            if (!buzinaActiva) {
                buzinar();
                janela().agendar(DURACAO_BUZINA_MS, fimBuzina, 0);
            }
            break;
        case 'c':
            alternar(GL_CULL_FACE);
            glutPostRedisplay();
            break;
        case 'd':
            // The GPS is queried only while planning.
            if (estado == ESTADO_PLANEAMENTO) consultarGpsLembrando();
            break;
        case 'g':
            confirmarCarga();
            break;
        case 'h':
            imprimirAjuda();
            break;
        case 'i':
            reporCamara();
            reporLuzes();
            glutPostRedisplay();
            break;
        case 'k':
            luzGlobal = !luzGlobal;
            glutPostRedisplay();
            break;
        case 'l':
            observadorLocal = !observadorLocal;
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, observadorLocal);
            glutPostRedisplay();
            break;
        case 'n':
            mostrarNormais = !mostrarNormais;
            glutPostRedisplay();
            break;
        case 'p':
            modoPoligono(false, GL_POINT);
            glutPostRedisplay();
            break;
        case 's':
            modoPoligono(true, GL_FILL);
            glutPostRedisplay();
            break;
        case 'w':
            modoPoligono(false, GL_LINE);
            glutPostRedisplay();
            break;
        // The bay helper always receives the lower-case key.
        case TECLA_LUGAR:
        case TECLA_ARRUMAR:
            teclaAjudaBaia(static_cast<unsigned char>(std::tolower(tecla)));
            break;
        default:
            break;
    }
}

void teclasEspeciais(int tecla, int, int) {
    if (devolverControlo()) return;
    const bool noMenu = jogo->estado == ESTADO_MENU;
    switch (tecla) {
        case GLUT_KEY_LEFT:
            if (!noMenu) return;
            // Left steps forward through the catalogue and wraps, so with 3 maps selection 2
            // becomes 0. Right steps back, so 0 becomes 2; adding numMapas first keeps the operand
            // of % non-negative. With no maps the selection stays 0.
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + 1) % numMapas : 0;
            break;
        case GLUT_KEY_RIGHT:
            if (!noMenu) return;
            menu.mapaSeleccionado = numMapas > 0 ? (menu.mapaSeleccionado + numMapas - 1) % numMapas : 0;
            break;
        case GLUT_KEY_UP:
            // Up and down move the menu highlight. Outside the menu they change the camera
            // distance by one unit, without the 5 to 200 clamp that the drag applies.
            if (noMenu)
                realceAcima();
            else
                distanciaCamara -= 1;
            break;
        case GLUT_KEY_DOWN:
            if (noMenu)
                realceAbaixo();
            else
                distanciaCamara += 1;
            break;
        default:
            // Other special keys return without asking for a redraw.
            return;
    }
    glutPostRedisplay();
}

void rato(int botao, int estadoBotao, int x, int y) {
    const int estado = jogo->estado;
    const bool premido = estadoBotao == GLUT_DOWN;
    // Only a press hands control back from the demo; releases go on to the handlers below.
    if (premido && devolverControlo()) return;
    if (botao == GLUT_LEFT_BUTTON) {
        // A menu entry acts on the press only, so one click never runs twice or falls through to the next
        // screen.
        if (estado == ESTADO_MENU && premido) {
            // The true argument makes the click select the entry rather than just highlight it, as
            // hovering does.
            seleccionarMenu(x, y, true);
            executarAccaoMenu();
        } else if (estado == ESTADO_CARGA) {
            if (premido) {
                if (ajudaCarga.emCurso) pararArrumacao();  // the player takes the pieces back
                escolherPeca(x, y);
                // The drag callback is installed only when the press picked up a piece; otherwise
                // any earlier motion callback is removed.
                glutMotionFunc(carga.arrastando ? arrastarCarga : nullptr);
            } else {
                carga.arrastando = false;
            }
        } else if (estado == ESTADO_PLANEAMENTO && premido) {
            // The pick name of the node under the pointer goes to escolherNo, which ignores 0.
            escolherNo(noSobPonteiro(x, y));
        }
    } else if (botao == GLUT_RIGHT_BUTTON) {
        if (estado == ESTADO_CARGA) {
            if (premido) {
                // In the bay the right button rotates the selected piece, on press only.
                rodarSeleccionada();
                glutPostRedisplay();
            }
            return;
        }
        // Camera drags work only in the two states that draw the 3D scene.
        if (estado != ESTADO_CONDUCAO && estado != ESTADO_PLANEAMENTO) return;
        if (premido) {
            ultimoRatoX = x;
            ultimoRatoY = y;
            // Ctrl held at the moment of the press chooses zoom for the whole drag. The release
            // removes the motion callback.
            glutMotionFunc((glutGetModifiers() & GLUT_ACTIVE_CTRL) ? zoomCamara : rodarCamara);
            std::fputs("Left down\n", stdout);
        } else {
            glutMotionFunc(nullptr);
            std::fputs("Left up\n", stdout);
        }
    }
}

void movimentoPassivo(int x, int y) {
    // Hovering only highlights menu entries (false); it never runs them.
    if (jogo->estado == ESTADO_MENU) seleccionarMenu(x, y, false);
}

void imprimirAjuda() {
    static const char* const linhas[] = {
        "\n\nDesenho de um labirinto a partir de um grafo\n",
        "h,H - Ajuda \n",
        "i,I - Reset dos Valores \n",
        "******* Diversos ******* \n",
        "l,L - Alterna o calculo luz entre Z e eye (GL_LIGHT_MODEL_LOCAL_VIEWER)\n",
        "k,K - Alerna luz de camera com luz global \n",
        "s,S - PolygonMode Fill \n",
        "w,W - PolygonMode Wireframe \n",
        "p,P - PolygonMode Point \n",
        "c,C - Liga/Desliga Cull Face \n",
        "n,N - Liga/Desliga apresentação das normais \n",
        "******* grafos ******* \n",
        "F1  - Grava grafo do ficheiro \n",
        "F2  - Lê grafo para ficheiro \n",
        "F6  - Cria novo grafo\n",
        "******* Camera ******* \n",
        "Botão esquerdo - Arrastar os eixos (centro da camera)\n",
        "Botão direito  - Rodar camera\n",
        "Botão direito com CTRL - Zoom-in/out\n",
        "PAGE_UP, PAGE_DOWN - Altera distância da camara \n",
        "ESC - Sair\n",
        "******* Carga ******* \n",
        "o,O - Mostra onde vai a encomenda seleccionada\n",
        "a,A - Arruma a carga sozinho (carrega tudo; num ponto de entrega, descarrega as dele)\n",
    };
    for (const char* linha : linhas) std::fputs(linha, stdout);
    std::fflush(stdout);
}

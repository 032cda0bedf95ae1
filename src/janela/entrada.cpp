// janela/entrada.cpp — keys and mouse, by game state: menus, route editing, camera drag, toggles, horn.
#include "entrada.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "carga/carga.h"
#include "definicoes_jogador.h"
#include "desenho/desenho.h"
#include "executar.h"
#include "menus/menus.h"
#include "partida/partida.h"
#include "som.h"
#include "torneio_jogador.h"

namespace {

constexpr unsigned char TECLA_ENTER = 13;
constexpr unsigned char TECLA_ESC = 27;
constexpr double LIMITE_ELEVACAO = 1.4707963267948965;  // pi/2 - 0.1: the orbit never passes overhead

int ultimoRatoX = 0;
int ultimoRatoY = 0;

// Keys p, w and s: how the 3D views draw their polygons, and whether they are lit.
void modoPoligono(bool comLuz, ModoPoligono modo) {
    opcoesDesenho.iluminacao = comLuz;
    opcoesDesenho.poligonos = modo;
    janela().pedirRedesenho();
}

void rodarCamara(int x, int y) {
    camara.azimute += (ultimoRatoX - x) * 0.01;
    camara.elevacao -= (ultimoRatoY - y) * 0.01 * 0.5;
    camara.elevacao = std::clamp(camara.elevacao, -LIMITE_ELEVACAO, LIMITE_ELEVACAO);
    ultimoRatoX = x;
    ultimoRatoY = y;
    janela().pedirRedesenho();
}

void zoomCamara(int, int y) {
    camara.distancia =
        std::clamp(camara.distancia - static_cast<float>(ultimoRatoY - y) * 0.5f, 5.0f, 200.0f);
    ultimoRatoY = y;
    janela().pedirRedesenho();
}

void arrastarCarga(int x, int y) {
    if (jogo->estado == ESTADO_CARGA) escolherPeca(x, y);
    janela().pedirRedesenho();
}

// ESC in the menu: from another screen back to the main one; on the main one, resume a game in progress.
void escNoMenu() {
    if (menu.ecraMenu != ECRA_PRINCIPAL) {
        mostrarMenuPrincipal();
        janela().pedirRedesenho();
    } else if (jogo->viagem.jogoIniciado) {
        menu.accaoPendente = ENTRADA_CONTINUAR;
        executarAccaoMenu();
    }
}

}  // namespace

void teclado(unsigned char tecla, int, int) {
    if (devolverControlo()) return;  // the demo was playing: this key only hands the game back
    const Estado estado = jogo->estado;
    // The player screen takes every key as typing (a name may hold any letter the game's keys use).
    if (estado == ESTADO_MENU && menu.ecraMenu == ECRA_JOGADOR) {
        teclaEcraJogador(tecla);
        return;
    }
    switch (tecla) {
        case TECLA_ENTER:
            // Only an entry of the screen on show runs: a highlight left from another screen does nothing.
            if (estado == ESTADO_MENU && entradaNoEcra(menu.realce)) {
                menu.accaoPendente = menu.realce;
                executarAccaoMenu();
            }
            return;
        case TECLA_ESC:
            if (ajudaAberta) {  // ESC first closes the help
                ajudaAberta = false;
                janela().pedirRedesenho();
            } else if (estado == ESTADO_MENU) {
                escNoMenu();
            } else {
                sairParaMenu();
            }
            return;
        case TECLA_APAGAR:  // Backspace: takes the last clicked junction off the route
            executar(editarPercurso(*jogo, false));
            return;
        case TECLA_SUPRIMIR:  // Delete: clears the route
            executar(editarPercurso(*jogo, true));
            return;
        case '1':
        case '2':
        case '3':
        case '4':
            camara.modo = tecla - '1';
            janela().pedirRedesenho();
            return;
        default:
            break;
    }
    switch (std::tolower(tecla)) {
        case 'b':
            buzinar();
            break;
        case 'c':
            opcoesDesenho.cullFace = !opcoesDesenho.cullFace;
            janela().pedirRedesenho();
            break;
        case 'd':
            if (estado == ESTADO_PLANEAMENTO) {
                if (!consultarGpsLembrando(*jogo)) mostrarAviso("O GPS não encontrou nenhum percurso");
                janela().pedirRedesenho();
            }
            break;
        case 'g':
            confirmarCarga();
            break;
        case 'h':
            ajudaAberta = !ajudaAberta;
            if (ajudaAberta) imprimirAjuda();
            janela().pedirRedesenho();
            break;
        case 'i':
            reporCamara();
            reporLuzes();
            enquadrarMapa();
            janela().pedirRedesenho();
            break;
        case 'k':
            camara.luzGlobal = !camara.luzGlobal;
            janela().pedirRedesenho();
            break;
        case 'l':
            camara.observadorLocal = !camara.observadorLocal;
            janela().pedirRedesenho();
            break;
        case 'n':
            camara.mostrarNormais = !camara.mostrarNormais;
            janela().pedirRedesenho();
            break;
        case 'p':
            modoPoligono(false, ModoPoligono::Pontos);
            break;
        case 's':
            modoPoligono(true, ModoPoligono::Cheios);
            break;
        case 'u':
            executar(editarPercurso(*jogo, false));
            break;
        case 'x':
            executar(editarPercurso(*jogo, true));
            break;
        case 'w':
            modoPoligono(false, ModoPoligono::Arame);
            break;
        case TECLA_LUGAR:
        case TECLA_ARRUMAR:
            executar(teclaAjudaBaia(*jogo, static_cast<unsigned char>(std::tolower(tecla))));
            break;
        default:
            break;
    }
}

void teclasEspeciais(int tecla, int, int) {
    if (devolverControlo()) return;
    const bool noMenu = jogo->estado == ESTADO_MENU;
    switch (tecla) {
        case GLUT_KEY_F1:
            ajudaAberta = !ajudaAberta;
            janela().pedirRedesenho();
            return;
        case GLUT_KEY_F11:  // the full-screen setting, kept like the settings screen's
            mudarDefinicao(ENTRADA_ECRA_CHEIO);
            aplicarEGuardarDefinicoes();
            return;
        case GLUT_KEY_LEFT:
        case GLUT_KEY_RIGHT:
            // On the settings screen the arrows make the highlighted row's value less or more.
            if (noMenu && menu.ecraMenu == ECRA_DEFINICOES) {
                menu.accaoPendente =
                    tecla == GLUT_KEY_RIGHT ? maisDefinicao(menu.realce) : menosDefinicao(menu.realce);
                executarAccaoMenu();
                menu.accaoPendente = ENTRADA_NENHUMA;
                return;
            }
            // The arrows walk the maps on the map and tournament screens, as the map screen's arrow entries
            // do: right goes forward.
            if (!noMenu || (menu.ecraMenu != ECRA_MAPAS && menu.ecraMenu != ECRA_TORNEIOS)) return;
            menu.accaoPendente = tecla == GLUT_KEY_RIGHT ? ENTRADA_SETA_DIREITA : ENTRADA_SETA_ESQUERDA;
            executarAccaoMenu();
            menu.accaoPendente = ENTRADA_NENHUMA;
            return;
        case GLUT_KEY_UP:
            if (noMenu)
                realceAcima();
            else
                camara.distancia -= 1;
            if (noMenu && campoJogador(menu.realce)) menu.jogador.campo = menu.realce;
            break;
        case GLUT_KEY_DOWN:
            if (noMenu)
                realceAbaixo();
            else
                camara.distancia += 1;
            if (noMenu && campoJogador(menu.realce)) menu.jogador.campo = menu.realce;
            break;
        default:
            return;
    }
    janela().pedirRedesenho();
}

void rato(int botao, int estadoBotao, int x, int y) {
    const Estado estado = jogo->estado;
    const bool premido = estadoBotao == GLUT_DOWN;
    if (premido && devolverControlo()) return;
    if (botao == GLUT_LEFT_BUTTON) {
        // A menu entry acts on the press only, so one click never runs twice or falls through to the next
        // screen.
        if (estado == ESTADO_MENU && premido) {
            aplicarSeleccao(entradaSobPonteiro(x, y), true);
            executarAccaoMenu();
        } else if (estado == ESTADO_CARGA) {
            if (premido) {
                if (ajudaCarga.emCurso) pararArrumacao();  // the player takes the pieces back
                escolherPeca(x, y);
                glutMotionFunc(carga.arrastando ? arrastarCarga : nullptr);
            } else {
                largarPeca();
            }
        } else if (estado == ESTADO_PLANEAMENTO && premido) {
            escolherNo(noSobPonteiro(x, y));
        }
    } else if (botao == GLUT_RIGHT_BUTTON) {
        if (estado == ESTADO_CARGA) {
            if (premido) {
                rodarSeleccionada();
                glutPostRedisplay();
            }
            return;
        }
        if (estado != ESTADO_CONDUCAO && estado != ESTADO_PLANEAMENTO) return;
        if (premido) {
            ultimoRatoX = x;
            ultimoRatoY = y;
            glutMotionFunc((glutGetModifiers() & GLUT_ACTIVE_CTRL) ? zoomCamara : rodarCamara);
            std::fputs("Right down\n", stdout);
        } else {
            glutMotionFunc(nullptr);
            std::fputs("Right up\n", stdout);
        }
        std::fflush(stdout);
    }
}

void movimentoPassivo(int x, int y) {
    if (jogo->estado != ESTADO_MENU) return;
    const Entrada antes = menu.realce;
    aplicarSeleccao(entradaSobPonteiro(x, y), false);
    if (menu.realce != antes) janela().pedirRedesenho();
}

void imprimirAjuda() {
    // The keys that play the game first, then the view, then the drawing switches.
    static const char* const linhas[] = {
        "\n\nKorva - entregas de camião\n",
        "******* Jogar *******\n",
        "d,D - Pede ao GPS o percurso (planeamento)\n",
        "Botão esquerdo - Acrescenta ao percurso o cruzamento clicado (planeamento)\n",
        "u,U ou Backspace - Tira do percurso o último cruzamento (planeamento)\n",
        "x,X ou Delete - Apaga o percurso (planeamento)\n",
        "g,G - Abre a carga; com tudo carregado, parte pelo percurso\n",
        "Botão esquerdo - Arrasta uma peça na carga (entra e sai pelo lado aberto, à esquerda)\n",
        "Botão direito - Roda a peça seleccionada na carga\n",
        "o,O - Mostra na carga onde vai a encomenda seleccionada\n",
        "a,A - Arruma a carga sozinho (carrega tudo; num ponto de entrega, descarrega as dele)\n",
        "b,B - Buzina\n",
        "ESC - Menu; no menu, volta ao jogo ou ao menu principal\n",
        "Setas cima/baixo, Enter - Escolhe e confirma uma entrada do menu\n",
        "Setas esquerda/direita - Mapa anterior/seguinte (escolha do mapa)\n",
        "h,H - Esta ajuda\n",
        "******* Câmara *******\n",
        "1,2,3,4 - Câmara livre, à volta do camião, atrás do camião, do condutor\n",
        "Botão direito (arrastar) - Roda a câmara\n",
        "Botão direito com CTRL (arrastar) - Aproxima/afasta a câmara\n",
        "Setas cima/baixo - Aproxima/afasta a câmara (fora do menu)\n",
        "i,I - Repõe a câmara e as luzes\n",
        "******* Desenho *******\n",
        "k,K - Alterna luz da câmara e luz global\n",
        "l,L - Alterna o observador local da luz (GL_LIGHT_MODEL_LOCAL_VIEWER)\n",
        "s,S - Polígonos cheios\n",
        "w,W - Polígonos em arame\n",
        "p,P - Polígonos em pontos\n",
        "c,C - Liga/desliga o Cull Face\n",
    };
    for (const char* linha : linhas) std::fputs(linha, stdout);
    std::fflush(stdout);
}

// menus/menu.cpp — the four menu screens, their highlight and the selection pass under the pointer.
#include "menus/menu.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <vector>

#include "menus/imagens_menu.h"
#include "partida/janela.h"
#include "render/seleccao.h"
#include "render/texto.h"
#include "world/catalogo.h"

// The one menu record that drawing, selection and the highlight walk all read and change.
Menu menu;

namespace {

// The menu's images, in texturasMenu order.
constexpr std::array<const char*, 15> IMAGENS_MENU = {
    "images/menu_back.jpg",        "images/menu_Cargora.bmp",    "images/menu_iniciar_off.bmp",
    "images/menu_iniciar_on.bmp",  "images/menu_sair_off.bmp",   "images/menu_sair_on.bmp",
    "images/menu_torneio_off.bmp", "images/menu_torneio_on.bmp", "images/menu_voltar_off.bmp",
    "images/menu_voltar_on.bmp",   "images/btn_l.jpg",           "images/btn_r.jpg",
    "images/btn_off.jpg",          "images/btn_on.jpg",          "images/menu_torneios.jpg"};

// The menu view spans x -w..w and y -h (top)..h (bottom) over a w x h window.
void projeccaoMenu() {
    const double w = janela().largura(), h = janela().altura();
    // Passing h as bottom and -h as top makes y grow downward, so negative y is the upper half.
    // The view spans 2w x 2h units over a w x h window.
    gluOrtho2D(-w, w, h, -h);
}

// One quad corner: its position (x, y) and its texture coordinate (s, t).
struct Canto {
    double x, y, s, t;
};

void quadTexturado(unsigned textura, const std::array<Canto, 4>& cantos) {
    glBindTexture(GL_TEXTURE_2D, textura);
    glBegin(GL_QUADS);
    for (const Canto& c : cantos) {
        glTexCoord2d(c.s, c.t);
        glVertex2d(c.x, c.y);
    }
    glEnd();
}

// glLoadName tags the quad with its entry code so the selection pass reports it; name 0 afterwards
// means no entry. The button spans 400 x 100 units from (x, y), growing right and down.
void desenharBotaoMenu(int indice, int codigo, double x, double y) {
    glLoadName(static_cast<GLuint>(codigo));
    quadTexturado(menu.texturasMenu[static_cast<size_t>(indice)],
                  {{{x, y, 0, 1}, {x + 400, y, 1, 1}, {x + 400, y + 100, 1, 0}, {x, y + 100, 0, 0}}});
    glLoadName(0);
}

void textoMenu(double x, double y, double z, double escala, const std::string& texto) {
    glPushMatrix();
    // Centres the text on x by moving left half its scaled width.
    glTranslated(x - larguraTexto(texto) * 0.5 * escala, y - 59.525 * escala, z);
    glScaled(escala, escala, escala);
    glRotated(180, 1, 0, 0);  // upright in the downward-y view
    tracarTexto(texto);
    glPopMatrix();
}

// A wide image from (x0, y0) to (x1, y1) with its top row at y0.
void imagemLarga(unsigned textura, double x0, double y0, double x1, double y1) {
    // t = 0 lies at y0, so the image's first row is drawn at the top edge.
    quadTexturado(textura, {{{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}}});
}

void desenharPrincipal() {
    // The title is tagged ENTRADA_TITULO, so the pointer can highlight it too.
    desenharBotaoMenu(1, ENTRADA_TITULO, 100, -500);
    // A highlight left over from the other game state is moved to its counterpart: with a game
    // running, a highlighted Start becomes Continue. The Tournaments button is not drawn in that
    // state.
    if (menu.jogoEmCurso) {
        if (menu.realce == ENTRADA_INICIAR) menu.realce = ENTRADA_CONTINUAR;
        desenharBotaoMenu(menu.realce == ENTRADA_CONTINUAR ? 9 : 8, ENTRADA_CONTINUAR, 300, -300);
    } else {
        if (menu.realce == ENTRADA_CONTINUAR) menu.realce = ENTRADA_INICIAR;
        desenharBotaoMenu(menu.realce == ENTRADA_INICIAR ? 3 : 2, ENTRADA_INICIAR, 300, -300);
        desenharBotaoMenu(menu.realce == ENTRADA_TORNEIOS ? 7 : 6, ENTRADA_TORNEIOS, 300, -150);
    }
    desenharBotaoMenu(menu.realce == ENTRADA_SAIR ? 5 : 4, ENTRADA_SAIR, 300, 0);
}

void desenharMapas() {
    glLoadName(ENTRADA_SETA_ESQUERDA);
    quadTexturado(menu.texturasMenu[10],
                  {{{100, 0, 0, 0}, {150, 0, 1, 0}, {150, 50, 1, 1}, {100, 50, 0, 1}}});
    // The index is checked against both numMapas and the texture slots, so one outside either
    // draws the square untextured instead of reading past texturasMapas.
    const bool haMapa = menu.mapaSeleccionado >= 0 && menu.mapaSeleccionado < numMapas &&
                        menu.mapaSeleccionado < static_cast<int>(menu.texturasMapas.size());
    glLoadName(ENTRADA_MAPA);
    quadTexturado(haMapa ? menu.texturasMapas[static_cast<size_t>(menu.mapaSeleccionado)] : 0,
                  {{{200, -200, 0, 0}, {200, 200, 0, 1}, {600, 200, 1, 1}, {600, -200, 1, 0}}});
    glLoadName(ENTRADA_SETA_DIREITA);
    quadTexturado(menu.texturasMenu[11],
                  {{{650, 50, 0, 1}, {650, 0, 0, 0}, {700, 0, 1, 0}, {700, 50, 1, 1}}});
    glLoadName(0);
}

void desenharTorneios(bool comTexto) {
    imagemLarga(menu.texturasMenu[14], 100, -500, 600, -400);
    // The three labels come from this fixed table, not from menu.torneios.
    static const char* const nomes[] = {"Nome Torneio 1", "Nome Torneio 2", "Nome Torneio 3"};
    for (int i = 0; i < 3; ++i) {
        const int codigo = ENTRADA_TORNEIO_1 + i;
        // The rows lie at y -200, 0 and 200, each 100 units high.
        const double y = -200 + 200 * i;
        glLoadName(static_cast<GLuint>(codigo));
        imagemLarga(menu.texturasMenu[menu.realce == codigo ? 13 : 12], 100, y, 600, y + 100);
        glLoadName(0);
        // Text is left out of the selection pass; it is drawn after glLoadName(0) in any case.
        if (comTexto) {
            glDisable(GL_TEXTURE_2D);
            glColor3f(0, 0, 0);
            textoMenu(280, y + 80, 0, 0.3, nomes[i]);
            glColor3f(1, 1, 1);
            glEnable(GL_TEXTURE_2D);
        }
    }
}

void desenharRanking() {
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 0, 0);
    textoMenu(300, -200, 0, 0.4, "RANKING");
    for (size_t i = 0; i < menu.linhasRanking.size(); ++i)
        textoMenu(300, -100 + 60.0 * static_cast<double>(i), 0, 0.3, menu.linhasRanking[i]);
    glColor3f(1, 1, 1);
}

// Used both for drawing and for the selection pass. glPushName(0) gives the name stack the slot
// that glLoadName replaces, and glPopName empties it again at the end.
void desenharEcra(bool comTexto) {
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glPushName(0);
    switch (menu.ecraMenu) {
        case ECRA_PRINCIPAL:
            desenharPrincipal();
            break;
        case ECRA_MAPAS:
            desenharMapas();
            break;
        case ECRA_TORNEIOS:
            desenharTorneios(comTexto);
            break;
        case ECRA_RANKING:
            // The ranking screen draws only text, so in the selection pass it draws nothing.
            if (comTexto) desenharRanking();
            break;
        default:
            break;
    }
    glPopName();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

// Map previews are loaded from "mapas/" only after listarMapas has filled numMapas and
// imagensMapas. Maps beyond the size of texturasMapas get no texture.
void prepararMenu() {
    menu.ecraMenu = ECRA_PRINCIPAL;
    menu.accaoPendente = 0;
    listarMapas();
    // A map without a preview is shown untextured.
    for (int i = 0; i < numMapas && i < static_cast<int>(menu.texturasMapas.size()); ++i) {
        const std::string& previa = imagensMapas[static_cast<size_t>(i)];
        menu.texturasMapas[static_cast<size_t>(i)] =
            previa.empty() ? 0 : carregarImagemMenu("mapas/" + previa);
    }
    for (size_t i = 0; i < IMAGENS_MENU.size(); ++i)
        menu.texturasMenu[i] = carregarImagemMenu(IMAGENS_MENU[i]);
}

// Lighting and depth testing are turned off for the flat menu and back on at the end, so later 3D
// drawing finds them enabled.
void desenharMenu() {
    const double w = janela().largura(), h = janela().altura();
    glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    projeccaoMenu();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    glColor3f(1, 1, 1);
    // A white rectangle fills the view. The background image is then stretched from the top-left
    // corner to (800, 600), and the white shows wherever the view reaches further.
    glRectd(-w, -h, w, h);
    glEnable(GL_TEXTURE_2D);
    quadTexturado(menu.texturasMenu[0],
                  {{{-w, -h, 0, 0}, {800, -h, 1, 0}, {800, 600, 1, 1}, {-w, 600, 0, 1}}});
    desenharEcra(true);

    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

// (x, y) is the pointer position in the window. escolherSobPonteiro receives the menu projection
// and the text-free drawing. The ranking screen has nothing to pick, so it skips the pass.
void seleccionarMenu(int x, int y, bool clique) {
    std::vector<GLuint> nomes;
    if (menu.ecraMenu != ECRA_RANKING)
        nomes = escolherSobPonteiro(x, y, projeccaoMenu, [] { desenharEcra(false); });
    // Name 0 marks no entry.
    const GLuint codigo = nomes.empty() ? 0 : nomes.front();
    if (codigo != 0) {
        // On a hover, the highlight follows the pointer, any pending action is cleared and a
        // redraw is asked for. On a click, the entry is left in accaoPendente.
        menu.realce = static_cast<int>(codigo);
        if (clique) {
            menu.accaoPendente = menu.realce;
        } else {
            menu.accaoPendente = 0;
            janela().pedirRedesenho();
        }
    } else {
        // Off every entry, the highlight is cleared without asking for a redraw.
        menu.realce = 0;
    }
}

// Only the main and tournament screens have a walk. On the main screen, up from Start or Continue
// stays put, and Exit goes to Continue or Tournaments depending on whether a game is running. The
// tournament rows wrap from the first to the third. Any other highlight stays, but a redraw is
// still asked for.
void realceAcima() {
    if (menu.ecraMenu != ECRA_PRINCIPAL && menu.ecraMenu != ECRA_TORNEIOS) return;
    switch (menu.realce) {
        case ENTRADA_INICIAR:
            break;
        case ENTRADA_TORNEIOS:
            menu.realce = ENTRADA_INICIAR;
            break;
        case ENTRADA_CONTINUAR:
            break;
        case ENTRADA_SAIR:
            menu.realce = menu.jogoEmCurso ? ENTRADA_CONTINUAR : ENTRADA_TORNEIOS;
            break;
        case ENTRADA_TORNEIO_1:
            menu.realce = ENTRADA_TORNEIO_3;
            break;
        case ENTRADA_TORNEIO_1 + 1:
            menu.realce = ENTRADA_TORNEIO_1;
            break;
        case ENTRADA_TORNEIO_3:
            menu.realce = ENTRADA_TORNEIO_1 + 1;
            break;
        default:
            break;
    }
    janela().pedirRedesenho();
}

// Down from no highlight, or from anything not listed, lands on Continue or Start depending on
// whether a game is running. From Tournaments, Continue or Exit it goes to Exit. The tournament
// rows wrap from the third back to the first.
void realceAbaixo() {
    if (menu.ecraMenu != ECRA_PRINCIPAL && menu.ecraMenu != ECRA_TORNEIOS) return;
    switch (menu.realce) {
        case ENTRADA_INICIAR:
            menu.realce = ENTRADA_TORNEIOS;
            break;
        case ENTRADA_TORNEIOS:
        case ENTRADA_CONTINUAR:
        case ENTRADA_SAIR:
            menu.realce = ENTRADA_SAIR;
            break;
        case ENTRADA_TORNEIO_1:
            menu.realce = ENTRADA_TORNEIO_1 + 1;
            break;
        case ENTRADA_TORNEIO_1 + 1:
            menu.realce = ENTRADA_TORNEIO_3;
            break;
        case ENTRADA_TORNEIO_3:
            menu.realce = ENTRADA_TORNEIO_1;
            break;
        default:
            menu.realce = menu.jogoEmCurso ? ENTRADA_CONTINUAR : ENTRADA_INICIAR;
            break;
    }
    janela().pedirRedesenho();
}

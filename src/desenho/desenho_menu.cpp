// desenho/desenho_menu.cpp — the four menu screens, their pictures and the selection pass under the pointer.
#include "desenho_menu.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <vector>

#include "imagens_menu.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "paineis.h"
#include "partida/partida.h"
#include "seleccao.h"
#include "tela.h"
#include "texto.h"

namespace {

// The menu's images, in texturasMenu order.
constexpr std::array<const char*, 19> IMAGENS_MENU = {
    "images/menu_back.jpg",         "images/menu_Cargora.bmp",    "images/menu_iniciar_off.bmp",
    "images/menu_iniciar_on.bmp",   "images/menu_sair_off.bmp",   "images/menu_sair_on.bmp",
    "images/menu_torneio_off.bmp",  "images/menu_torneio_on.bmp", "images/menu_voltar_off.bmp",
    "images/menu_voltar_on.bmp",    "images/btn_l.jpg",           "images/btn_r.jpg",
    "images/btn_off.jpg",           "images/btn_on.jpg",          "images/menu_torneios.jpg",
    "images/menu_jogador_off.bmp",  "images/menu_jogador_on.bmp", "images/menu_definicoes_off.bmp",
    "images/menu_definicoes_on.bmp"};
// What the main screen shows: the first ten, and the player's and the settings' entries (two each).
constexpr size_t IMAGENS_ECRA_PRINCIPAL = 10;
constexpr size_t IMAGEM_JOGADOR = 15;
constexpr size_t IMAGEM_DEFINICOES = 17;

// Textures of the menu pictures and of the map previews; 0 = not loaded (drawn untextured).
std::array<unsigned, IMAGENS_MENU.size()> texturasMenu{};
std::array<unsigned, 10> texturasMapas{};

// The menu view spans x -800..800 and y -600 (top)..600 (bottom) over the virtual 800 x 600 canvas, which is
// letter-boxed into the window: the entries keep their places and proportions at any window size.
void projeccaoMenu() {
    gluOrtho2D(-TELA_LARGURA, TELA_LARGURA, TELA_ALTURA, -TELA_ALTURA);
}

Tela telaMenu() {
    return telaVirtual(janela().largura(), janela().altura());
}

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

void desenharBotaoMenu(int indice, Entrada codigo, double x, double y) {
    glLoadName(nomeSeleccao(codigo));
    quadTexturado(texturasMenu[static_cast<size_t>(indice)],
                  {{{x, y, 0, 1}, {x + 400, y, 1, 1}, {x + 400, y + 100, 1, 0}, {x, y + 100, 0, 0}}});
    glLoadName(0);
}

void textoMenu(double x, double y, double z, double escala, const std::string& texto) {
    glPushMatrix();
    glTranslated(x - larguraTexto(texto) * 0.5 * escala, y - 59.525 * escala, z);
    glScaled(escala, escala, escala);
    glRotated(180, 1, 0, 0);  // upright in the downward-y view
    tracarTexto(texto);
    glPopMatrix();
}

// The inner width of the light panel of the menu's picture, that the screens' texts stay within.
constexpr double LARGURA_PAINEL_MENU = 660;

// Text centred on (x, y) in `cor`; texturing comes back on for the entries drawn after it. (textoMenu's y
// lies a cap height below the text's middle.)
void legenda(double x, double y, double escala, const std::string& texto, bool comTexto, float cinza = 0) {
    if (!comTexto) return;
    glDisable(GL_TEXTURE_2D);
    glColor3f(cinza, cinza, cinza);
    glLineWidth(2);
    textoMenu(x, y + 119.05 * escala, 0, escala, texto);
    glLineWidth(1);
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

// A wide image from (x0, y0) to (x1, y1) with its top row at y0.
void imagemLarga(unsigned textura, double x0, double y0, double x1, double y1) {
    quadTexturado(textura, {{{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}}});
}

// An entry drawn as a plain blue button with its name in white, lighter when highlighted.
void botaoComTexto(Entrada codigo, double x0, double y0, double x1, double y1, const std::string& texto,
                   bool comTexto) {
    glDisable(GL_TEXTURE_2D);
    glLoadName(nomeSeleccao(codigo));
    if (menu.realce == codigo)
        glColor3f(0.3f, 0.5f, 0.9f);
    else
        glColor3f(0.13f, 0.27f, 0.55f);
    glRectd(x0, y0, x1, y1);
    glLoadName(0);
    if (comTexto) {
        glColor3f(1, 1, 1);
        glLineWidth(2);
        contorno(x0, y0, x1, y1);
        glLineWidth(1);
    }
    glEnable(GL_TEXTURE_2D);
    legenda((x0 + x1) / 2, (y0 + y1) / 2, 0.28, texto, comTexto, 1);
}

// The main entries stand one under the other, from the top of the banner's panel.
constexpr double LUGARES_PRINCIPAL[] = {-300, -175, -50, 75, 200, 325};

void desenharPrincipal(bool /*comTexto: the entries are pictures*/) {
    desenharBotaoMenu(1, ENTRADA_TITULO, 100, -500);
    // With no game to resume the highlight that would mean resume shows on start.
    const Entrada realce =
        !menu.jogoEmCurso && menu.realce == ENTRADA_CONTINUAR ? ENTRADA_INICIAR : menu.realce;
    size_t lugar = 0;
    for (const Entrada codigo : entradasDoEcra()) {
        const bool realcado = realce == codigo;
        int imagem = 0;
        switch (codigo) {
            case ENTRADA_CONTINUAR:
                imagem = realcado ? 9 : 8;
                break;
            case ENTRADA_INICIAR:
                imagem = realcado ? 3 : 2;
                break;
            case ENTRADA_TORNEIOS:
                imagem = realcado ? 7 : 6;
                break;
            case ENTRADA_JOGADOR:
                imagem = static_cast<int>(IMAGEM_JOGADOR) + (realcado ? 1 : 0);
                break;
            case ENTRADA_DEFINICOES:
                imagem = static_cast<int>(IMAGEM_DEFINICOES) + (realcado ? 1 : 0);
                break;
            default:  // quit, the screen's only other entry
                imagem = realcado ? 5 : 4;
                break;
        }
        desenharBotaoMenu(imagem, codigo, 300, LUGARES_PRINCIPAL[lugar++]);
    }
}

void desenharMapas(bool comTexto) {
    legenda(400, -420, 0.4, "ESCOLHA O MAPA", comTexto);
    glLoadName(nomeSeleccao(ENTRADA_SETA_ESQUERDA));
    quadTexturado(texturasMenu[10], {{{100, 0, 0, 0}, {150, 0, 1, 0}, {150, 50, 1, 1}, {100, 50, 0, 1}}});
    const bool haMapa = menu.mapaSeleccionado >= 0 && menu.mapaSeleccionado < numMapas &&
                        menu.mapaSeleccionado < static_cast<int>(texturasMapas.size());
    glLoadName(nomeSeleccao(ENTRADA_MAPA));
    quadTexturado(haMapa ? texturasMapas[static_cast<size_t>(menu.mapaSeleccionado)] : 0,
                  {{{200, -200, 0, 0}, {200, 200, 0, 1}, {600, 200, 1, 1}, {600, -200, 1, 0}}});
    glLoadName(nomeSeleccao(ENTRADA_SETA_DIREITA));
    quadTexturado(texturasMenu[11], {{{650, 50, 0, 1}, {650, 0, 0, 0}, {700, 0, 1, 0}, {700, 50, 1, 1}}});
    glLoadName(0);
    // The map's name under its preview, framed when Enter would start it.
    const std::string nome = haMapa ? nomeMapaLegivel(nomeMapaCatalogo(menu.mapaSeleccionado)) + "  (" +
                                          std::to_string(menu.mapaSeleccionado + 1) + "/" +
                                          std::to_string(numMapas) + ")"
                                    : "sem mapas";
    legenda(400, 260, 0.32, nome, comTexto);
    if (comTexto && menu.realce == ENTRADA_MAPA) {
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 0.85f, 0.1f);
        glLineWidth(3);
        contorno(195, -205, 605, 205);
        glLineWidth(1);
        glColor3f(1, 1, 1);
        glEnable(GL_TEXTURE_2D);
    }
    botaoComTexto(ENTRADA_MENU_PRINCIPAL, 150, 330, 650, 430, "MENU PRINCIPAL", comTexto);
}

// A filled band behind a row (the highlight of a chosen or own row).
void faixa(double x0, double y0, double x1, double y1, float r, float g, float b) {
    glDisable(GL_TEXTURE_2D);
    glColor3f(r, g, b);
    glRectd(x0, y0, x1, y1);
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

void desenharTorneios(bool comTexto) {
    imagemLarga(texturasMenu[14], 100, -500, 600, -400);
    legenda(400, -350, 0.3, "Mapa: " + nomeMapaLegivel(menu.torneiosMapa) + "   (setas: outro mapa)",
            comTexto);
    if (!menu.estadoTorneios.empty()) legenda(400, -250, 0.28, menu.estadoTorneios, comTexto);
    const size_t n = std::min<size_t>(menu.torneios.size(), MAXIMO_TORNEIOS_MENU);
    for (size_t i = 0; i < n; ++i) {
        const TorneioMenu& t = menu.torneios[i];
        const Entrada codigo = entradaTorneio(static_cast<int>(i));
        const double y = -290 + 95 * static_cast<double>(i);
        const bool escolhido = t.id == menu.torneioEscolhido;
        glLoadName(nomeSeleccao(codigo));
        imagemLarga(texturasMenu[menu.realce == codigo ? 13 : 12], 50, y, 750, y + 85);
        glLoadName(0);
        if (escolhido) {
            glDisable(GL_TEXTURE_2D);
            glColor3f(1, 0.85f, 0.1f);
            glLineWidth(3);
            contorno(46, y - 4, 754, y + 89);
            glLineWidth(1);
            glEnable(GL_TEXTURE_2D);
        }
        legenda(400, y + 28, 0.24, t.nome + (escolhido ? "  (escolhido)" : ""), comTexto);
        legenda(400, y + 62, 0.18, t.datas + (t.aberto ? "   aberto" : "   terminado"), comTexto, 0.2f);
    }
    botaoComTexto(ENTRADA_MENU_PRINCIPAL, 150, 300 + 95 * 0, 650, 380, "MENU PRINCIPAL", comTexto);
}

// The end of a game: what was done (the summary), then the ranking as a table, then where to go next.
void desenharRanking(bool comTexto) {
    // The title inside the light panel of the menu's picture (its top edge is at y -545).
    legenda(400, -505, 0.3, "FIM DO JOGO: TUDO ENTREGUE", comTexto);
    double y = -440;
    for (const std::string& linha : menu.linhasResumo) {
        legenda(400, y, 0.22, linha, comTexto, 0.1f);
        y += 42;
    }
    y = std::max(y + 20, -260.0);
    // Whose ranking: the map, and the tournament when the service named it.
    std::string titulo = "RANKING";
    if (!menu.rankingMapa.empty()) titulo += " · " + nomeMapaLegivel(menu.rankingMapa);
    if (!menu.rankingTorneio.empty()) titulo += " · " + menu.rankingTorneio;
    // A long tournament name takes smaller letters rather than run past the panel.
    legenda(400, y, std::min(0.26, LARGURA_PAINEL_MENU / std::max(larguraTexto(titulo), 1.0)), titulo,
            comTexto);
    y += 48;
    constexpr double COLUNAS[] = {200, 400, 610};
    legenda(COLUNAS[0], y, 0.2, "posição", comTexto, 0.3f);
    legenda(COLUNAS[1], y, 0.2, "jogador", comTexto, 0.3f);
    legenda(COLUNAS[2], y, 0.2, "tempo", comTexto, 0.3f);
    y += 40;
    constexpr size_t LINHAS_TABELA = 5;
    if (menu.rankingPendente) {
        legenda(400, y, 0.2, TEXTO_A_ENVIAR, comTexto);
    } else if (menu.linhasRanking.empty() && menu.avisoRanking.empty()) {
        legenda(400, y, 0.2, "sem ranking: o serviço de torneios não respondeu", comTexto, 0.3f);
    }
    for (size_t i = 0; i < menu.linhasRanking.size() && i < LINHAS_TABELA && !menu.rankingPendente; ++i) {
        if (static_cast<int>(i) == menu.linhaPropria) faixa(120, y - 18, 680, y + 18, 1, 0.85f, 0.3f);
        const LinhaRanking l = colunasRanking(menu.linhasRanking[i]);
        legenda(COLUNAS[0], y, 0.2, l.posicao, comTexto);
        legenda(COLUNAS[1], y, 0.2, l.jogador, comTexto);
        legenda(COLUNAS[2], y, 0.2, l.tempo, comTexto);
        y += 36;
    }
    // The score's fate (kept to be sent later, refused…) under the rows: what the player most needs to read.
    if (!menu.avisoRanking.empty()) legenda(400, y, 0.2, menu.avisoRanking, comTexto);
    botaoComTexto(ENTRADA_JOGAR_DE_NOVO, 150, 220, 650, 290, "JOGAR DE NOVO", comTexto);
    botaoComTexto(ENTRADA_OUTRO_MAPA, 150, 315, 650, 385, "OUTRO MAPA", comTexto);
    botaoComTexto(ENTRADA_MENU_PRINCIPAL, 150, 410, 650, 480, "MENU PRINCIPAL", comTexto);
}

// Quitting with a game in progress: the player confirms.
void desenharSair(bool comTexto) {
    legenda(400, -300, 0.34, "SAIR DO JOGO?", comTexto);
    legenda(400, -220, 0.22, "O jogo em curso perde-se.", comTexto, 0.1f);
    botaoComTexto(ENTRADA_NAO_SAIR, 150, -100, 650, -10, "NÃO, CONTINUAR", comTexto);
    botaoComTexto(ENTRADA_SIM_SAIR, 150, 40, 650, 130, "SIM, SAIR", comTexto);
}

// One labelled field of the player screen: the label on the left, the text in a white box, a bar where
// the typing goes.
void campoEcra(Entrada codigo, double y, const std::string& rotulo, const CampoTexto& campo, bool comTexto) {
    const bool activo = menu.jogador.campo == codigo;
    legenda(170, y + 30, 0.24, rotulo, comTexto);
    glDisable(GL_TEXTURE_2D);
    glLoadName(nomeSeleccao(codigo));
    glColor3f(1, 1, 1);
    glRectd(300, y, 720, y + 60);
    glLoadName(0);
    if (comTexto) {
        if (activo || menu.realce == codigo)
            glColor3f(0.3f, 0.5f, 0.9f);
        else
            glColor3f(0.4f, 0.4f, 0.4f);
        glLineWidth(activo ? 3.0f : 1.0f);
        contorno(300, y, 720, y + 60);
        glLineWidth(1);
    }
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    legenda(510, y + 30, 0.26, textoVisivel(campo) + (activo ? "|" : ""), comTexto);
}

void desenharJogador(bool comTexto) {
    legenda(400, -500, 0.4, "JOGADOR", comTexto);
    const EcraJogador& j = menu.jogador;
    legenda(400, -420, 0.2,
            j.numero > 0 ? "Número de jogador: " + std::to_string(j.numero) : "Ainda sem número de jogador",
            comTexto, 0.25f);
    campoEcra(ENTRADA_CAMPO_NOME, -360, "Nome", j.nome, comTexto);
    campoEcra(ENTRADA_CAMPO_TORNEIO, -260, "Torneio", j.torneio, comTexto);
    campoEcra(ENTRADA_CAMPO_SENHA, -160, "Senha", j.senha, comTexto);
    legenda(400, -60, 0.18, "Torneio e senha só para um torneio fechado", comTexto, 0.25f);
    if (j.senhaGuardada && j.senha.texto.empty())
        legenda(400, -20, 0.18, "Senha guardada (escreva outra para a trocar)", comTexto, 0.25f);
    if (!j.mensagem.empty()) legenda(400, 40, 0.22, j.mensagem, comTexto);
    legenda(400, 100, 0.16, "Enter guarda · ESC volta sem guardar · setas mudam de campo", comTexto, 0.25f);
    botaoComTexto(ENTRADA_GUARDAR_JOGADOR, 150, 160, 650, 240, "GUARDAR", comTexto);
    botaoComTexto(ENTRADA_MENU_PRINCIPAL, 150, 280, 650, 360, "MENU PRINCIPAL", comTexto);
}

// One row of the settings screen: its name as an entry on the left (Enter or a click: more, or turn over),
// then its value between a "less" and a "more" button (none for a yes/no).
void linhaDefinicao(Entrada codigo, double y, const std::string& nome, const std::string& valor, bool simNao,
                    bool comTexto) {
    botaoComTexto(codigo, 60, y, 360, y + 70, nome, comTexto);
    if (!simNao) {
        botaoComTexto(menosDefinicao(codigo), 390, y, 460, y + 70, "-", comTexto);
        botaoComTexto(maisDefinicao(codigo), 670, y, 740, y + 70, "+", comTexto);
    }
    legenda(565, y + 35, 0.26, valor, comTexto);
}

void desenharDefinicoes(bool comTexto) {
    legenda(400, -500, 0.4, "DEFINIÇÕES", comTexto);
    const Definicoes& d = menu.definicoes;
    auto percentagem = [](int v) { return std::to_string(v) + " %"; };
    linhaDefinicao(ENTRADA_VOLUME_MUSICA, -420, "Música", percentagem(d.volumeMusica), false, comTexto);
    linhaDefinicao(ENTRADA_VOLUME_EFEITOS, -330, "Efeitos", percentagem(d.volumeEfeitos), false, comTexto);
    linhaDefinicao(ENTRADA_MUDO, -240, "Sem som", d.mudo ? "sim" : "não", true, comTexto);
    linhaDefinicao(ENTRADA_ECRA_CHEIO, -150, "Ecrã cheio", d.ecraCheio ? "sim (F11)" : "não (F11)", true,
                   comTexto);
    linhaDefinicao(ENTRADA_TAMANHO_JANELA, -60, "Janela",
                   std::to_string(d.largura) + " x " + std::to_string(d.altura), false, comTexto);
    // Near black and a little larger than the other screens' notes: these lines lie over the light panel
    // where the city shows through.
    legenda(400, 60, 0.19, "setas: escolher e mudar · Enter: mudar · ESC: voltar", comTexto, 0.05f);
    legenda(400, 110, 0.18, "guardadas ao mudar, para o próximo arranque também", comTexto, 0.05f);
    botaoComTexto(ENTRADA_MENU_PRINCIPAL, 150, 200, 650, 280, "MENU PRINCIPAL", comTexto);
}

void desenharEcra(bool comTexto) {
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glPushName(0);
    switch (menu.ecraMenu) {
        case ECRA_PRINCIPAL:
            desenharPrincipal(comTexto);
            break;
        case ECRA_MAPAS:
            desenharMapas(comTexto);
            break;
        case ECRA_TORNEIOS:
            desenharTorneios(comTexto);
            break;
        case ECRA_RANKING:
            desenharRanking(comTexto);
            break;
        case ECRA_SAIR:
            desenharSair(comTexto);
            break;
        case ECRA_JOGADOR:
            desenharJogador(comTexto);
            break;
        case ECRA_DEFINICOES:
            desenharDefinicoes(comTexto);
            break;
    }
    glPopName();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

void carregarImagensMenuPrincipal() {
    for (size_t i = 0; i < IMAGENS_ECRA_PRINCIPAL; ++i) texturasMenu[i] = carregarImagemMenu(IMAGENS_MENU[i]);
    for (size_t i = IMAGEM_JOGADOR; i < IMAGEM_DEFINICOES + 2; ++i)
        texturasMenu[i] = carregarImagemMenu(IMAGENS_MENU[i]);
}

void carregarImagensMenuRestantes() {
    for (int i = 0; i < numMapas && i < static_cast<int>(texturasMapas.size()); ++i)
        texturasMapas[static_cast<size_t>(i)] =  // a map without a preview is shown untextured
            imagensMapas[static_cast<size_t>(i)].empty()
                ? 0
                : carregarImagemMenu(caminhoPrevia(static_cast<size_t>(i)));
    for (size_t i = IMAGENS_ECRA_PRINCIPAL; i < IMAGEM_JOGADOR; ++i)
        texturasMenu[i] = carregarImagemMenu(IMAGENS_MENU[i]);
}

void desenharMenu() {
    const Tela tela = telaMenu();
    glViewport(tela.x, tela.y, tela.largura, tela.altura);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    projeccaoMenu();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    const double w = TELA_LARGURA, h = TELA_ALTURA;
    glColor3f(1, 1, 1);
    glRectd(-w, -h, w, h);
    glEnable(GL_TEXTURE_2D);
    quadTexturado(texturasMenu[0], {{{-w, -h, 0, 0}, {w, -h, 1, 0}, {w, h, 1, 1}, {-w, h, 0, 1}}});
    desenharEcra(true);

    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

Entrada entradaSobPonteiro(int x, int y) {
    const Tela tela = telaMenu();
    glViewport(tela.x, tela.y, tela.largura, tela.altura);
    // The pass takes the pointer's row within the viewport's height: the window's extra height comes off.
    const std::vector<GLuint> nomes = escolherSobPonteiro(x, y - (janela().altura() - tela.altura),
                                                          projeccaoMenu, [] { desenharEcra(false); });
    // Name 0 marks no entry.
    return nomes.empty() ? ENTRADA_NENHUMA : entradaDoNome(nomes.front());
}

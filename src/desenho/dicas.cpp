// desenho/dicas.cpp — the hint strip, the help overlay, the driving read-out and the pause banner.
#include "dicas.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "paineis.h"
#include "partida/partida.h"
#include "simbolos.h"
#include "texto.h"

namespace {

// Text drawn from its left end, vertically centred on y.
void textoEsquerda(const std::string& texto, double x, double y, double escala) {
    // textoCentrado places a text by its centre, so moving the centre right by half the scaled
    // width puts the left end at x; a text 1000 units wide at scale 0.1 is centred at x + 50.
    textoCentrado(texto, x + larguraTexto(texto) * escala / 2, y, 0, escala);
}

double escalaDica(bool grande) {
    return grande ? 0.105 : 0.085;
}

int passoDica(bool grande) {
    return grande ? 24 : 18;
}

// The letters' size for `texto` across `largura` pixels: a narrow window takes the line in smaller letters
// (down to three quarters) before it wraps.
double escalaAjustada(const std::string& texto, bool grande, int largura) {
    // cabe is the scale at which the whole line fits inside the strip, leaving 10 pixels each
    // side. The max with 1 keeps an empty text from dividing by zero.
    const double cabe = (largura - 20) / std::max(larguraTexto(texto), 1.0);
    // The scale is clamped between three quarters of the normal size and the normal size. For a
    // small hint (0.085) 10000 units wide, a width of 820 gives cabe 0.08, which is used as is. A
    // width of 520 gives 0.05, which is raised to the floor of 0.06375, so that line later wraps.
    return std::max(escalaDica(grande) * 0.75, std::min(escalaDica(grande), cabe));
}

}  // namespace

std::vector<std::string> quebrarDica(const std::string& texto, double largura, double escala) {
    static const std::string SEPARADOR = " · ";
    std::vector<std::string> itens;
    // Each separator starts a new item. A separator at the end, or two in a row, yields an empty
    // item, which is skipped below.
    for (size_t inicio = 0;;) {
        const size_t fim = texto.find(SEPARADOR, inicio);
        itens.push_back(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (fim == std::string::npos) break;
        inicio = fim + SEPARADOR.size();
    }
    std::vector<std::string> linhas;
    std::string linha;
    // Emits the line being built. Only a line holding a single item can be wider than largura,
    // because packing closes the line before adding a second item that overflows. Such a line is
    // wrapped at its spaces by quebrarLinhas.
    auto fecharLinha = [&] {
        if (linha.empty()) return;
        if (larguraTexto(linha) * escala <= largura) {
            linhas.push_back(linha);
        } else {
            for (std::string& parte : quebrarLinhas(linha, largura, escala))
                linhas.push_back(std::move(parte));
        }
        linha.clear();
    };
    for (const std::string& item : itens) {
        if (item.empty()) continue;
        const std::string tentativa = linha.empty() ? item : linha + SEPARADOR + item;
        // Greedy packing: an item joins the current line when the joined text still fits. When the
        // line is empty, the item is taken whatever its width.
        if (!linha.empty() && larguraTexto(tentativa) * escala > largura) {
            fecharLinha();
            linha = item;
        } else {
            linha = tentativa;
        }
    }
    fecharLinha();
    return linhas;
}

int alturaDica(const std::string& texto, bool grande, int largura) {
    // Uses the same width less 20 and the same scale as desenharDica, so the strip's height
    // matches the lines it draws.
    const size_t linhas = quebrarDica(texto, largura - 20, escalaAjustada(texto, grande, largura)).size();
    // Allows 6 pixels of padding plus one step per line, with at least one line. Two small lines
    // give 6 + 2·18 = 42.
    return 6 + passoDica(grande) * static_cast<int>(std::max<size_t>(linhas, 1));
}

void desenharDica(const std::string& texto, bool grande, int direita) {
    const int largura = janela().largura() - direita, altura = janela().altura();
    // An empty hint, or a window under 60 pixels either way, draws nothing.
    if (texto.empty() || largura < 60 || altura < 60) return;
    const double escala = escalaAjustada(texto, grande, largura);
    const std::vector<std::string> linhas = quebrarDica(texto, largura - 20, escala);
    const int passo = passoDica(grande);
    const int alto = alturaDica(texto, grande, largura);
    comecarPainel(0, 0, largura, alto, 0, largura, 0, alto);
    glColor4f(0.05f, 0.05f, 0.1f, grande ? 0.85f : 0.7f);
    rectanguloPainel(0, 0, largura, alto);
    glColor4f(1, grande ? 0.9f : 1, grande ? 0.5f : 1, 1);
    for (size_t i = 0; i < linhas.size(); ++i)
        textoCentrado(linhas[i], largura / 2.0, alto - 3 - passo * (static_cast<double>(i) + 0.5), 0, escala);
    acabarPainel();
}

void desenharAjuda() {
    const int largura = janela().largura(), altura = janela().altura();
    const std::vector<std::string>& linhas = linhasAjuda();
    // The list's own size, shrunk to fit a small window: the title, the rows, then a rule and the closing
    // line a row and a half under the last one, so it never reads as one more key.
    const double passoBase = 22, escalaBase = 0.1;
    // Beyond the key rows, 3.4 rows are reserved for the title, the gap under it, the rule and the
    // closing line.
    const double alturaBase = passoBase * (static_cast<double>(linhas.size()) + 3.4);
    // f shrinks everything so the box fits both the height and a 620-pixel width, each with 10
    // pixels spare, and it never enlarges. With 20 rows, alturaBase is 514.8, so a height of 500
    // gives f ≈ 0.93.
    const double f = std::min({1.0, (altura - 20) / alturaBase, (largura - 20) / 620.0});
    const double passo = passoBase * f, escala = escalaBase * f;
    const double caixaL = 620 * f, caixaA = alturaBase * f;
    const double x0 = (largura - caixaL) / 2, y0 = (altura - caixaA) / 2;
    comecarPainel(0, 0, largura, altura, 0, largura, 0, altura);
    // A translucent black layer dims the whole window behind the box.
    glColor4f(0, 0, 0, 0.45f);
    rectanguloPainel(0, 0, largura, altura);
    glColor4f(0.97f, 0.96f, 0.9f, 0.97f);
    rectanguloPainel(x0, y0, x0 + caixaL, y0 + caixaA);
    glColor4f(0.2f, 0.2f, 0.3f, 1);
    glLineWidth(2);
    contorno(x0, y0, x0 + caixaL, y0 + caixaA);
    glLineWidth(1);
    glColor4f(0, 0, 0, 1);
    double y = y0 + caixaA - passo;
    textoCentrado("Ajuda: teclas e rato", x0 + caixaL / 2, y, 0, escala * 1.4);
    y -= passo * 1.2;
    const double colunaTecla = x0 + 18 * f, colunaAccao = x0 + 250 * f;
    for (const std::string& linha : linhas) {
        // A row starting with '#' is a section heading, drawn in blue without the '#'. Other rows
        // split at a tab: the key goes in brown and the action in the second column. A row with no
        // tab shows only the key.
        if (!linha.empty() && linha[0] == '#') {
            glColor4f(0.15f, 0.2f, 0.55f, 1);
            textoEsquerda(linha.substr(1), colunaTecla, y, escala * 1.1);
        } else {
            const size_t tab = linha.find('\t');
            glColor4f(0.35f, 0.15f, 0, 1);
            textoEsquerda(linha.substr(0, tab), colunaTecla + 10 * f, y, escala);
            glColor4f(0, 0, 0, 1);
            if (tab != std::string::npos) textoEsquerda(linha.substr(tab + 1), colunaAccao, y, escala);
        }
        y -= passo;
    }
    glColor4f(0.6f, 0.6f, 0.6f, 1);
    glBegin(GL_LINES);
    glVertex2d(x0 + 18 * f, y0 + passo * 1.5);
    glVertex2d(x0 + caixaL - 18 * f, y0 + passo * 1.5);
    glEnd();
    glColor4f(0.3f, 0.3f, 0.3f, 1);
    textoCentrado("h, F1 ou ESC: fechar", x0 + caixaL / 2, y0 + passo * 0.75, 0, escala * 0.9);
    acabarPainel();
}

void desenharPainelConducao(const PainelConducao& painel, int y) {
    // The box starts 200 pixels from the left and is at most 360 wide. It is skipped when less
    // than 120 pixels would be left.
    const int largura = std::min(360, janela().largura() - 200);
    if (largura < 120) return;
    comecarPainel(200, y, largura, 60, 0, largura, 0, 60);
    glColor4f(0.05f, 0.05f, 0.1f, 0.75f);
    rectanguloPainel(0, 0, largura, 60);
    const double escala = 0.095;
    glColor4f(1, 1, 1, 1);
    if (painel.proxima) {
        const Nodo& n = *painel.proxima;
        // A shape symbol is found only when a game with a graph exists; -1 draws the name and
        // distance without it.
        const int32_t simbolo = jogo && jogo->mapa.grafo
                                    ? simboloDoNodo(*jogo->mapa.grafo, jogo->mapa.grafo->indiceNodo(n.idNodo))
                                    : -1;
        double x = 10;
        textoEsquerda("Próxima:", x, 42, escala);
        x += larguraTexto("Próxima:") * escala + 8;
        // The symbol is drawn 8 units across, centred 8 pixels right of the pen, and the pen then
        // moves 22 pixels on.
        if (simbolo >= 0) {
            glPushMatrix();
            glTranslated(x + 8, 42, 0);
            glScaled(8, 8, 1);
            desenharSimbolo(simbolo, n.cor.r, n.cor.g, n.cor.b);
            glPopMatrix();
            x += 22;
        }
        glColor4f(1, 0.85f, 0.4f, 1);
        const std::string texto = nomeLugar(n) + " · " + textoDistancia(painel.distancia);
        textoEsquerda(texto, x, 42, escala);
    } else {
        // With no next stop, the message tells whether deliveries are still due or all are done.
        textoEsquerda(painel.porEntregar > 0 ? "Sem paragem no percurso: ESC e planeie" : "Tudo entregue", 10,
                      42, escala);
    }
    glColor4f(1, 1, 1, 1);
    textoEsquerda(
        "Entregues: " + std::to_string(painel.entregues) + " · faltam " + std::to_string(painel.porEntregar),
        10, 18, escala);
    acabarPainel();
}

void desenharPausa() {
    const int largura = janela().largura(), altura = janela().altura();
    comecarPainel(0, 0, largura, altura, 0, largura, 0, altura);
    // Top left, over the menu's picture and clear of its title and entries.
    const double meia = std::min(130.0, largura / 4.0), centro = 10 + meia;
    glColor4f(0.6f, 0.05f, 0.05f, 0.9f);
    rectanguloPainel(centro - meia, altura - 64, centro + meia, altura - 8);
    glColor4f(1, 1, 1, 1);
    glLineWidth(2);
    textoCentrado("PAUSA", centro, altura - 28, 0, 0.2);
    glLineWidth(1);
    textoCentrado("o relógio parou · Voltar: continuar", centro, altura - 53, 0, 0.075);
    acabarPainel();
}

// carga/desenho_avisos_carga.cpp — the notices of the bay screen, in a column right of the bay where no
// piece can ever stand: the stop and its colour, the message of key g, "all loaded".
#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "carga/carga.h"
#include "carga/paragem.h"
#include "desenho/desenho_carga.h"
#include "desenho/paineis.h"
#include "desenho/tela.h"
#include "desenho/texto.h"
#include "partida/janela.h"

namespace {

constexpr double ALTURA_LETRA = 119.05;  // the Roman stroke font's cap height, in font units

// One notice from the top `topo` of the column down: a box in `fundo` with black text, a colour square on
// its left when `marca` is given. Returns the box's bottom.
double aviso(double topo, double largura, double escala, const std::string& texto, const float fundo[4],
             const Cor* marca) {
    const double margem = 8, passo = ALTURA_LETRA * escala * 1.6;
    const double lado = marca ? passo * 1.4 : 0;
    const double esquerda = margem + (marca ? lado + margem : 0);
    const std::vector<std::string> linhas = quebrarLinhas(texto, largura - esquerda - margem, escala);
    const double altura = std::max(passo * static_cast<double>(linhas.size()), lado) + 2 * margem;
    const double fundoY = topo - altura;
    glColor4fv(fundo);
    rectanguloPainel(0, fundoY, largura, topo);
    glColor4f(0, 0, 0, 1);
    glLineWidth(1);
    contorno(0.5, fundoY + 0.5, largura - 0.5, topo - 0.5);
    if (marca) {
        const double y0 = topo - margem - lado;
        glColor4f(marca->r, marca->g, marca->b, 1);
        rectanguloPainel(margem, y0, margem + lado, y0 + lado);
        glColor4f(0, 0, 0, 1);
        glLineWidth(2);
        contorno(margem, y0, margem + lado, y0 + lado);
        glLineWidth(1);
    }
    glColor4f(0, 0, 0, 1);
    for (size_t i = 0; i < linhas.size(); ++i) {
        const double y = topo - margem - passo * (static_cast<double>(i) + 0.5);
        const double largo = larguraTexto(linhas[i]) * escala;
        textoCentrado(linhas[i], esquerda + largo / 2, y, 0, escala);
    }
    return fundoY;
}

}  // namespace

void desenharAvisosCarga(const Jogo& jogo) {
    Cor corParagem;
    const Nodo* naParagem = jogo.estado == ESTADO_CARGA ? jogo.viagem.nodoSeguinte : nullptr;
    const std::string paragem = textoParagem(naParagem, jogo.viagem.encomendas, corParagem);
    const std::string tudo = paragem.empty() ? textoTudoCarregado(jogo.viagem.encomendas) : std::string();
    const AvisoCarga escolhido = escolherAvisoCarga(paragem, carga.mensagem, tudo);
    if (escolhido.tipo == AvisoCarga::Tipo::Nenhum) return;

    // Right of the bay's right wall (x = 6 of the bay view) to the window's right edge, inside the window.
    const Tela tela = telaCarga();
    const int x0 = tela.x + static_cast<int>(tela.largura * (6 + VISTA_CARGA_X) / (2 * VISTA_CARGA_X));
    const int largura = std::min(janela().largura() - 8, tela.x + tela.largura - 8) - x0;
    const int altura = tela.altura - 16;
    if (largura < 40 || altura < 40) return;
    comecarPainel(x0, tela.y + 8, largura, altura, 0, largura, 0, altura);
    const double escala = 0.12 * tela.altura / TELA_ALTURA;
    static const float branco[4] = {1, 1, 1, 0.92f}, amarelo[4] = {1, 1, 0.7f, 0.92f},
                       verde[4] = {0.75f, 1, 0.75f, 0.92f};
    const float* fundo = escolhido.tipo == AvisoCarga::Tipo::Paragem    ? branco
                         : escolhido.tipo == AvisoCarga::Tipo::Mensagem ? amarelo
                                                                        : verde;
    aviso(altura, largura, escala, escolhido.texto, fundo, escolhido.marcaParagem ? &corParagem : nullptr);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

// carga/desenho_avisos_carga.cpp — the notice of the bay screen, in the strip above the bay where no piece
// can ever stand: the stop and its colour, the message of key g, "all loaded"; one at a time.
#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "carga/carga.h"
#include "desenho_carga.h"
#include "paineis.h"
#include "partida/partida.h"
#include "texto.h"

namespace {

constexpr double ALTURA_LETRA = 119.05;  // the Roman stroke font's cap height, in font units

// One notice filling a box of `largura` x `altura`: `fundo` with black text, wrapped and made smaller until
// it fits, a colour square on its left when `marca` is given.
void aviso(double largura, double altura, const std::string& texto, const float fundo[4], const Cor* marca) {
    const double margem = 6;
    const double lado = marca ? std::min(altura - 2 * margem, 40.0) : 0;
    const double esquerda = margem + (marca ? lado + margem : 0);
    // Two lines of text fill the box's height; a text that needs more lines gets smaller letters.
    double escala = (altura - 2 * margem) / (2 * 1.5 * ALTURA_LETRA);
    std::vector<std::string> linhas;
    for (int i = 0; i < 8; ++i) {
        linhas = quebrarLinhas(texto, largura - esquerda - margem, escala);
        if (ALTURA_LETRA * escala * 1.5 * static_cast<double>(linhas.size()) <= altura - 2 * margem) break;
        escala *= 0.85;
    }
    const double passo = ALTURA_LETRA * escala * 1.5;
    glColor4fv(fundo);
    rectanguloPainel(0, 0, largura, altura);
    glColor4f(0, 0, 0, 1);
    glLineWidth(1);
    contorno(0.5, 0.5, largura - 0.5, altura - 0.5);
    if (marca) {
        const double y0 = (altura - lado) / 2;
        glColor4f(marca->r, marca->g, marca->b, 1);
        rectanguloPainel(margem, y0, margem + lado, y0 + lado);
        glColor4f(0, 0, 0, 1);
        glLineWidth(2);
        contorno(margem, y0, margem + lado, y0 + lado);
        glLineWidth(1);
    }
    glColor4f(0, 0, 0, 1);
    const double topo = altura / 2 + passo * static_cast<double>(linhas.size()) / 2;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const double y = topo - passo * (static_cast<double>(i) + 0.5);
        const double largo = larguraTexto(linhas[i]) * escala;
        textoCentrado(linhas[i], esquerda + largo / 2, y, 0, escala);
    }
}

}  // namespace

void desenharAvisosCarga(const Jogo& jogo) {
    Cor corParagem;
    const Nodo* naParagem = jogo.estado == ESTADO_CARGA ? jogo.viagem.nodoSeguinte : nullptr;
    const std::string paragem = textoParagem(naParagem, jogo.viagem.encomendas, corParagem);
    const std::string tudo = paragem.empty() ? textoTudoCarregado(jogo.viagem.encomendas) : std::string();
    const AvisoCarga escolhido = escolherAvisoCarga(paragem, carga.mensagem, tudo);
    if (escolhido.tipo == AvisoCarga::Tipo::Nenhum) return;

    // In the strip above the bay: from over the bay's door to the clock at the window's right.
    const VistaCarga v = vistaCargaJanela();
    const int faixa = alturaFaixaAvisos(), alto = faixa - 8, relogio = alto * 180 / 44 + 4;
    const int x0 = std::max(4, static_cast<int>((BAIA_X_MIN - 0.5 - v.vista.x0) * v.celula));
    const int largura = janela().largura() - relogio - 8 - x0;
    if (largura < 60 || alto < 20) return;
    comecarPainel(x0, janela().altura() - alto - 4, largura, alto, 0, largura, 0, alto);
    static const float branco[4] = {1, 1, 1, 0.92f}, amarelo[4] = {1, 1, 0.7f, 0.92f},
                       verde[4] = {0.75f, 1, 0.75f, 0.92f};
    const float* fundo = escolhido.tipo == AvisoCarga::Tipo::Paragem    ? branco
                         : escolhido.tipo == AvisoCarga::Tipo::Mensagem ? amarelo
                                                                        : verde;
    aviso(largura, alto, escolhido.texto, fundo, escolhido.marcaParagem ? &corParagem : nullptr);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

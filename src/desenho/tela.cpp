// desenho/tela.cpp — letter-boxing the virtual canvas into the window.
#include "tela.h"

#include <algorithm>

Tela telaVirtual(int larguraJanela, int alturaJanela) {
    const int w = std::max(larguraJanela, 1), h = std::max(alturaJanela, 1);
    Tela tela;
    // A window wider than 4:3 gets bands left and right, a taller one above and below.
    if (static_cast<long long>(w) * TELA_ALTURA >= static_cast<long long>(h) * TELA_LARGURA) {
        tela.altura = h;
        tela.largura = std::max(1, static_cast<int>(static_cast<long long>(h) * TELA_LARGURA / TELA_ALTURA));
    } else {
        tela.largura = w;
        tela.altura = std::max(1, static_cast<int>(static_cast<long long>(w) * TELA_ALTURA / TELA_LARGURA));
    }
    tela.x = (w - tela.largura) / 2;
    tela.y = (h - tela.altura) / 2;
    return tela;
}

void fraccaoNaTela(const Tela& tela, int alturaJanela, int px, int py, double& fx, double& fy) {
    const double topo = alturaJanela - (tela.y + tela.altura);  // the canvas's top edge, counted from the top
    fx = (px + 0.5 - tela.x) / tela.largura;
    fy = (py + 0.5 - topo) / tela.altura;
}

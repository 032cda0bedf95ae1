// desenho/tela.h — the virtual 800 x 600 canvas that the menus and the bay screen are drawn on, letter-boxed
// into a window of any size so they keep their proportions.
#pragma once

inline constexpr int TELA_LARGURA = 800;
inline constexpr int TELA_ALTURA = 600;

// Where the canvas lies in the window: an OpenGL viewport (x, y from the bottom left), the largest 4:3
// rectangle that fits, centred, with the bands left and right or above and below.
struct Tela {
    int x = 0, y = 0, largura = TELA_LARGURA, altura = TELA_ALTURA;
};

Tela telaVirtual(int larguraJanela, int alturaJanela);

// The centre of the window pixel (px, py) (window coordinates, y from the top) as fractions of the canvas:
// fx from its left edge, fy from its top edge; outside [0, 1) when the pixel lies in a band.
void fraccaoNaTela(const Tela& tela, int alturaJanela, int px, int py, double& fx, double& fy);

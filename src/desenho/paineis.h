// desenho/paineis.h — the 2D panels over the scene: the clock and the route still to drive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 2D panel: its viewport, an orthographic view, blending on, lighting and depth test off.
void comecarPainel(int x, int y, int largura, int altura, double esquerda, double direita, double baixo,
                   double cima);
// Puts the 3D state and the window's projection back after a panel. It asks for no frame.
void acabarPainel();
// A filled rectangle in the panel's coordinates.
void rectanguloPainel(double x0, double y0, double x1, double y1);
// The clock strip's background and two lines, in the current 180 x 60 panel projection.
void desenharRelogio(int32_t segundos, int32_t hora, int32_t minuto);

// The clock strip at the window's bottom left, its bottom `y` pixels up.
void desenharPainelTempo(int y = 0);
// The route panel; `rodape` lines (the route's quality) go at its foot.
void desenharPainelPercurso(const std::vector<std::string>& rodape = {});
// Width in pixels of the route panel: a quarter of the window's width.
int larguraPainelPercurso(int larguraJanela);
// The notice of desenho/aviso.h, if any, at the top of the window left of `direita` pixels from its right.
void desenharAviso(int direita);

// The outline of the rectangle (x0, y0)-(x1, y1) in the current colour and line width.
void contorno(double x0, double y0, double x1, double y1);

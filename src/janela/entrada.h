// janela/entrada.h — keyboard and mouse callbacks, dispatched by game state, and the console help.
#pragma once

void teclado(unsigned char tecla, int x, int y);
void teclasEspeciais(int tecla, int x, int y);
void rato(int botao, int estado, int x, int y);
void movimentoPassivo(int x, int y);
void imprimirAjuda();
// A click on junction `nome` - 1 (0 = none) while planning: appended to the route when a road joins it to
// the route's end, otherwise a notice on screen says there is no road.
void escolherNo(unsigned nome);

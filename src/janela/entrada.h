// janela/entrada.h — keyboard and mouse callbacks, dispatched by game state, and the console help.
#pragma once

void teclado(unsigned char tecla, int x, int y);
void teclasEspeciais(int tecla, int x, int y);
void rato(int botao, int estado, int x, int y);
void movimentoPassivo(int x, int y);
void imprimirAjuda();

// janela/quadro.h — drawing one frame of the current screen.
#pragma once

// Clears and draws the screen of the game's state: the 3D view with its route, panels and hint line, the
// bay screen or the menu, then the pause banner and the help overlay when they are on. No buffer swap.
void desenharConteudoQuadro();

// desenho/desenho_menu.h — the menu screens on the window: their pictures, drawing and the entry under the
// pointer. The menu record and its rules are in menus/menu.h.
#pragma once

#include "menus/menus.h"

// The main screen's pictures (needs the window's context); the other screens' pictures and the map
// previews, after the first frame is on screen.
void carregarImagensMenuPrincipal();
void carregarImagensMenuRestantes();
// Draws the current screen of the menu record.
void desenharMenu();
// The entry under the window position (x, y) on the screen shown, by a selection pass; 0 for none.
Entrada entradaSobPonteiro(int x, int y);

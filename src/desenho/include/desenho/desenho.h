// desenho/desenho.h — the face of desenho: all drawing. The only header other folders include; the
// rest of src/desenho is private to it (its include folder is not on their path).
#pragma once

// clang-format off
#include "../../quadro.h"  // one frame of the game
#include "../../camara.h"  // the camera record and the drawing toggles
#include "../../aviso.h"  // the notices over the 3D screens
#include "../../ceu.h"  // loading a map's sky
#include "../../cena.h"  // loading the scene's textures and truck
#include "../../geracao_cena.h"  // dropping the compiled scene
#include "../../escolha_no.h"  // the junction under the pointer
#include "../../desenho_menu.h"  // the menu screens
#include "../../desenho_carga.h"  // the bay screen
#include "../../modelo3ds.h"  // the truck model (the asset checker reads it)
#include "../../escala.h"  // the scene's scale (the asset generator draws to it)
// clang-format on

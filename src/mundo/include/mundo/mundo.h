// mundo/mundo.h — the face of mundo: the map's records and everything the other folders build on. The only
// header other folders include; the rest of src/mundo is private to it (its include folder is not on their
// path).
#pragma once

// clang-format off
#include "../../mundo.h"  // the records: Nodo, Ramo, Encomenda, the graph Grafo
#include "../../constantes.h"  // shared numbers
#include "../../geometria.h"  // shared maths
#include "../../mapa.h"  // reading a map file
#include "../../catalogo.h"  // the catalogue of shipped maps
#include "../../numero_mapa.h"  // the numbers tournaments know maps by
#include "../../alturas.h"  // the ground's heights
#include "../../simbolos.h"  // a delivery point's symbol
#include "../../nomes_lugares.h"  // the names of places
#include "../../pastas.h"  // the game's folders
#include "../../definicoes.h"  // the player's settings and their file text
// clang-format on

// tools/recursos/previsao_mapa.h — a map's preview picture, shared by the asset generator and the importer.
#pragma once

#include <string>

#include "imagem.h"
#include "mundo/mundo.h"
#include "pintura.h"

// The map drawn from above on a 512 x 512 canvas, north up: ground, roads, restrictions, junctions, delivery
// points with their parcels, the truck's start, and across the top the name (underscores as blanks), the
// start time and the weather.
Tela previsaoMapa(const MapaLido& mapa, const std::string& nome, Fonte& fonte);

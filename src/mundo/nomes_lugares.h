// mundo/nomes_lugares.h — the names a player reads for the map's places: a delivery point by the name the
// map gives it, any other junction as "cruzamento"; never the ids the map's records use among themselves.
#pragma once

#include <string>

#include "mundo.h"

inline constexpr const char* NOME_CRUZAMENTO = "cruzamento";

// What the player reads for junction `n`: a delivery point's name as the map spells it (accents kept, an
// underscore read as a space), "cruzamento" for any other junction or a delivery point without a name.
std::string nomeLugar(const Nodo& n);
// The name of the place a parcel goes to (`destino` is a junction's id); "destino desconhecido" when no
// junction of `grafo` has that id.
std::string nomeDestino(const Grafo& grafo, const std::string& destino);
// A map's name as the menus show it: its file's name (`porto_noite`) with an underscore read as a space.
std::string nomeMapaLegivel(const std::string& nomeFicheiro);

// mundo/numero_mapa.h — the number a map is known by in tournaments: fixed for the maps the game ships,
// taken from the file's bytes for any other map, so that every copy of a map on any machine shares one
// ranking and an edited map starts a new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Numbers below this belong to the shipped maps; a number made from a map's content is never below it.
inline constexpr int32_t PRIMEIRO_NUMERO_CONTEUDO = 1000;

// The fixed number of a shipped map by its name ("aldeia"), or 0 when the name is not one of them.
int32_t numeroMapaOficial(const std::string& nome);
// The number made from a text's bytes (FNV-1a, 64 bits, folded into PRIMEIRO_NUMERO_CONTEUDO .. INT32_MAX).
int32_t numeroMapaDoConteudo(const std::string& conteudo);
// The number of the map file at `caminho`: the fixed one for a shipped map (a file directly in the run or
// data folder's "mapas" whose name is in the table), else the content's. Nothing when the file cannot be
// read.
std::optional<int32_t> numeroMapa(const std::string& caminho);

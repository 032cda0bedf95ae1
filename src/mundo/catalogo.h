// mundo/catalogo.h — the maps offered to the player: the map folders (world/pastas.h) listed once at
// start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MAX_MAPAS = 10;              // entries of each table
inline constexpr size_t MAX_NOME_CATALOGO = 260;  // characters per entry

// Entry n of the two tables is one map: its preview name ("NAME.jpg", empty for a map without one) and its
// path ("mapas/NAME.EXT", or in the player's folder).
extern std::vector<std::string> imagensMapas;
extern std::vector<std::string> ficheirosMapas;
extern int32_t numMapas;  // maps listed: the maps the menu offers

// Lists the map folders ("mapas", then the player's own when installed), each sorted by name, printing one
// line per entry, and fills the tables: each map file with the preview of the same base name.
void listarMapas();
// The path to load preview `n` from: "mapas/NAME.jpg", or the preview in the player's map folder.
std::string caminhoPrevia(size_t n);

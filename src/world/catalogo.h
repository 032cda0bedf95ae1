// world/catalogo.h — the maps offered to the player: the folder "mapas" listed once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MAX_MAPAS = 10;              // entries of each table
inline constexpr size_t MAX_NOME_CATALOGO = 260;  // characters per entry

extern std::vector<std::string> imagensMapas;    // preview names, "NAME.jpg", empty for a map without one
extern std::vector<std::string> ficheirosMapas;  // map paths, "mapas/NAME.EXT"; entry n pairs with preview n
extern int32_t numMapas;                         // maps listed: the maps the menu offers

// Lists the folder "mapas" (sorted by name), printing one line per entry, and fills the tables: each map file
// with the preview of the same base name.
void listarMapas();

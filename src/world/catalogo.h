// world/catalogo.h — the maps offered to the player: the folder "mapas" listed once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MAX_MAPAS = 10;              // entries of each table
inline constexpr size_t MAX_NOME_CATALOGO = 260;  // characters per entry

extern std::vector<std::string> imagensMapas;    // preview names, "NAME.jpg"
extern std::vector<std::string> ficheirosMapas;  // map paths, "mapas/NAME.EXT"
extern int32_t numMapas;                         // previews listed: the maps the menu offers

// Lists the folder "mapas" (sorted by name), printing one line per entry, and fills the tables.
void listarMapas();

// world/catalogo.h — the maps offered to the player: the map folders (world/pastas.h) listed once at
// start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MAX_MAPAS = 10;              // entries of each table
inline constexpr size_t MAX_NOME_CATALOGO = 260;  // characters per entry

extern std::vector<std::string> imagensMapas;    // preview names, "NAME.jpg", empty for a map without one
extern std::vector<std::string> ficheirosMapas;  // map paths, "mapas/NAME.EXT" (or the player's folder);
                                                 // entry n pairs with preview n
extern int32_t numMapas;  // maps listed: the maps the menu offers

// Lists the map folders ("mapas", then the player's own when installed), each sorted by name, printing one
// line per entry, and fills the tables: each map file with the preview of the same base name.
void listarMapas();
// The path to load preview `n` from: "mapas/NAME.jpg", or the preview in the player's map folder.
std::string caminhoPrevia(size_t n);

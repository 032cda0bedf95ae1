// desenho/terreno.h — the ground: a surface through the junctions' heights that the roads lie on, carried
// out to the horizon.
#pragma once

#include <cstdint>
#include <vector>

struct Grafo;

// The ground's height everywhere is mundo/alturas.h's CampoAlturas.

// Vertices in world units (map units times 5, z up), ready for vertex arrays: the grid over the map and a
// skirt out to the horizon.
struct MalhaTerreno {
    std::vector<float> vertices;         // x, y, z
    std::vector<float> normais;          // x, y, z
    std::vector<float> coordenadas;      // s, t: one sand repeat every 10 world units
    std::vector<std::uint32_t> indices;  // triangles
};

// Grid step over the map, in map units.
inline constexpr double PASSO_TERRENO = 0.5;
// How far the ground reaches past the grid's border, in world units: past the far plane (500). On a map
// whose frame moves the far plane out, further: past that plane from the free camera's orbit.
inline constexpr double ALCANCE_TERRENO = 1200;
// The ground lies this far (world units) below the roads it carries, so the roads never flicker into it.
inline constexpr double FOLGA_ESTRADA = 0.02;

MalhaTerreno construirTerreno(const Grafo& grafo);

// Builds the ground of the loaded map when its junctions or roads changed since the last build (true
// then: anything compiled from the old mesh is stale).
bool prepararTerreno();
// The ground's light, draw-time state: a sun fixed in the world, coloured and with an ambient by the time
// of day (render/luz_do_dia.h), modulated texturing. Save the lighting, enable and texture state round it.
void luzTerreno();
// The ground's geometry as last prepared, with its sand texture, from memory (the reference).
void desenharMalhaTerreno();
// The same from buffer objects, filled from the mesh the first time after each build (needs the context).
void desenharMalhaTerrenoEnviada();

// desenho/terreno.h — the ground: a surface through the junctions' heights that the roads lie on, carried
// out to the horizon.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct Grafo;

// The ground's height everywhere is mundo/alturas.h's CampoAlturas.

// Vertices in world units (map units times 5, z up), ready for vertex arrays: the grid over the map and a
// skirt out to the horizon.
struct MalhaTerreno {
    std::vector<float> vertices;         // x, y, z
    std::vector<float> normais;          // x, y, z
    std::vector<float> coordenadas;      // s, t: one sand repeat every 10 world units
    std::vector<std::uint32_t> indices;  // triangles: the grid's, then the skirt out to the far ring
    std::uint32_t primeiroLonge = 0, fimLonge = 0;  // the far ring's vertices, in order round it
    std::uint32_t inicioAnel = 0;                   // where the skirt's triangles start in `indices`

    // The grid in square blocks `passosBloco` grid steps a side, `blocos` a side, from world (x0, y0), each
    // `ladoBloco` world units a side: a view may draw its near blocks at one level and its far ones at
    // another. A block's triangles lie together in `indices`; a cell bigger than a block (flat open ground)
    // belongs to the block of its first corner and leaves the others it covers empty.
    struct Bloco {
        std::uint32_t primeiro = 0, quantos = 0;  // its triangles in `indices`
        float zMin = 0, zMax = 0;                 // world units, of the ground over it
    };
    struct CelulaGrande {
        int bx = 0, by = 0, lado = 0;  // the blocks it covers, from its first, in blocks
    };
    int passosBloco = 0, blocos = 0;
    double x0 = 0, y0 = 0, ladoBloco = 0;
    std::vector<Bloco> bloco;           // block (bx, by) at by * blocos + bx
    std::vector<int> ordemBlocos;       // the blocks with triangles, in the order they lie in `indices`
    std::vector<CelulaGrande> grandes;  // the cells bigger than a block
    // Where blocks drawn at different levels meet, each hangs a skirt from its edge, deep enough to close
    // the gap between the levels: the triangles of the skirt below edge e, in `indicesSaias`. Edge
    // by * blocos + bx runs along the bottom of block (bx, by) (by up to `blocos`: the top of the last
    // row); edge (blocos + 1) * blocos + bx * blocos + by along the left of block (bx, by) (bx up to
    // `blocos`).
    std::vector<std::uint32_t> indicesSaias;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> saias;  // first index and count, per edge
};
// World units a skirt hangs under its edge: past what the near and far levels may differ by.
inline constexpr double FUNDO_SAIA = 3;

// Grid step over the map, in map units.
inline constexpr double PASSO_TERRENO = 0.5;
// How far the ground reaches past the grid's border, in world units: past the far plane (500). On a map
// whose frame moves the far plane out, further: past that plane from the free camera's orbit.
inline constexpr double ALCANCE_TERRENO = 1200;
// The ground lies this far (world units) below the roads it carries, so the roads never flicker into it.
inline constexpr double FOLGA_ESTRADA = 0.02;

// Three levels of detail: near, where the ground follows the heights to within 0.01 map units on and
// beside the roads and 0.1 elsewhere; far, for the free camera framing a whole map from at least
// DISTANCIA_TERRENO_LONGE world units (a map unit is then a few pixels at most), and for the blocks of the
// truck's views at least as far from the eye (desenharTerrenoEmBlocos), where the mesh is lowered
// by half of TOLERANCIA_ABAIXO_LONGE and strays from the lowered heights by as much either way on and
// beside the roads, so it never rises over them and lies at most TOLERANCIA_ABAIXO_LONGE below them, and
// the open ground strays by up to TOLERANCIA_LONGE_LONGE: about a third of the triangles; and
// very far, when no part of the map comes nearer the free camera than DISTANCIA_TERRENO_MUITO_LONGE on a
// view 600 pixels high (further on a taller one: a map unit is then at most about two pixels): the mesh is
// lowered by TOLERANCIA_MUITO_LONGE and strays from the lowered heights by as much either way on and
// beside the roads, so it never rises over them and lies at most twice that below them (about two pixels
// there), and the open ground by TOLERANCIA_LONGE_MUITO_LONGE (about two pixels, the shading still from
// the fine heights); the sand, whose picture then repeats every few pixels, is drawn as its mean colour,
// what its smallest mipmaps show.
enum class DetalheTerreno { Perto, Longe, MuitoLonge };
inline constexpr double TOLERANCIA_ABAIXO_LONGE = 0.2;     // below the roads and discs and just beside them
inline constexpr double TOLERANCIA_LONGE_LONGE = 0.3;      // the open ground, either way
inline constexpr double DISTANCIA_TERRENO_LONGE = 250;     // world units from the free camera to its centre
inline constexpr double TOLERANCIA_MUITO_LONGE = 0.5;      // map units, on and beside the roads
inline constexpr double TOLERANCIA_LONGE_MUITO_LONGE = 1;  // map units, the open ground either way
inline constexpr double DISTANCIA_TERRENO_MUITO_LONGE = 1200;  // world units from the eye to the map

MalhaTerreno construirTerreno(const Grafo& grafo, DetalheTerreno detalhe = DetalheTerreno::Perto);
// The heights a build sampled on its grid (a map's grid is the same at every level): a later level's
// build reads the first's instead of working them out again. For one map only: the caller starts it afresh
// when the junctions or roads change (prepararTerreno does); a build on another grid starts it afresh too.
struct AmostrasTerreno {
    double x0 = 0, y0 = 0, passo = 0;
    int lado = 0;
    std::vector<double> alturas;  // NaN where not sampled yet
    std::vector<bool> apertado;   // on or just beside a road or disc
};
MalhaTerreno construirTerreno(const Grafo& grafo, DetalheTerreno detalhe, AmostrasTerreno& amostras);

// The level of detail the view of `c` draws, `alturaVista` pixels high, no part of the map being nearer its
// eye than `perto` world units (camara.h's distanciaMaisPerto; below 0: the camera's own distance).
struct Camara;
DetalheTerreno detalheTerreno(const Camara& c, double perto = -1, int alturaVista = 600);

// Builds the ground of the loaded map at that level of detail when it has not been built since its
// junctions or roads last changed (true then: anything compiled from the old mesh is stale).
bool prepararTerreno(DetalheTerreno detalhe);
// The ground's light, draw-time state: a sun fixed in the world, coloured and with an ambient by the time
// of day (render/luz_do_dia.h), modulated texturing. Save the lighting, enable and texture state round it.
void luzTerreno();
// The ground's geometry at that level as last prepared, with its sand texture, from memory (the reference).
void desenharMalhaTerreno(DetalheTerreno detalhe);
// The same from buffer objects, filled from the mesh the first time after each build (needs the context).
void desenharMalhaTerrenoEnviada(DetalheTerreno detalhe);

// The ground of a view that follows the truck, whose eye stands at `olho` (world units): the blocks of the
// grid within DISTANCIA_TERRENO_LONGE of the eye at the near level, the rest and the far ring at the far one
// (where its looser heights are at most a pixel or two off), each hanging a skirt where blocks of the two
// levels meet, so no gap opens between them. Both levels prepared first; from their buffer objects
// (`enviada`) or from memory (the reference).
void desenharTerrenoEmBlocos(const double olho[3], bool enviada);

// How far below the horizontal (radians) a ray from the eye at `olho` (world units) must dip to be sure of
// meeting level `detalhe`'s ground, as last built for the loaded map, nearer than `alcance` (the far plane):
// below that dip the sky behind the ground need not be drawn. NaN when no dip is sure: the level not built,
// the eye under the lowest ground or outside the far ring, or the far plane nearer than the lowest ground.
double depressaoSobChao(DetalheTerreno detalhe, const double olho[3], double alcance);

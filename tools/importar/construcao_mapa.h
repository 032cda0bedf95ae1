// tools/importar/construcao_mapa.h — the rules that turn a town's OSM data into a Korva map: which ways are
// roads, where junctions and bends go, how far apart discs must be, which tags become restrictions, and
// where the truck starts and the parcels go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "leitura_osm.h"

// Metres of the real town in one map unit, and the radius of every junction disc in map units.
inline constexpr double METROS_POR_UNIDADE = 8.0;
inline constexpr int RAIO_NODO = 2;
// The side of the largest square a map covers (map units): the size the game frames and lights well.
inline constexpr double LADO_MAXIMO = 100;

struct OpcoesImportacao {
    std::string nome = "cidade";
    int encomendas = 6;
    uint64_t semente = 1;
    int hora = 9, minuto = 0;
    bool nublado = false;
    std::optional<Caixa> caixa;  // the projection's centre is the box's; without one, the roads' own
};

// What the import kept and what it left out, for the user's report.
struct Contagens {
    size_t nodos = 0, ramos = 0, restricoes = 0, pontos = 0, encomendas = 0;
    size_t vias = 0;          // OSM ways used as roads
    size_t curvas = 0;        // bends kept as junctions of their own
    size_t fundidos = 0;      // junctions merged into a nearer one
    size_t sentidoUnico = 0;  // one-way roads
    size_t descartados = 0;   // junctions outside the largest connected part, or dangling service stubs
    size_t velocidadesIgnoradas = 0, condicionaisIgnoradas = 0, valoresIgnorados = 0;
    bool perigosa = false;  // one parcel is explosive or flammable
    bool cortado = false;   // the town was larger than the largest map and was cut round its middle
};

struct MapaImportado {
    std::string texto;  // the map file, byte for byte
    Contagens contagens;
};

// Builds the map. Throws ErroImportacao when the data holds no road, or fewer than 2 named places near the
// kept roads. The same data and options always give the same bytes.
MapaImportado construirMapa(const DadosOsm& dados, const OpcoesImportacao& opcoes);

// A km/h speed from a maxspeed value ("50", "30 mph", "RO:urban", "walk"); nullopt when it cannot be read.
std::optional<double> lerVelocidade(const std::string& valor);
// Metres from a maxheight or maxwidth value ("3.5", "3.5 m", "12'6\""); nullopt when it cannot be read.
std::optional<double> lerMetros(const std::string& valor);
// Tonnes from a maxweight value ("7.5", "7.5 t", "3500 kg", "10 st"); nullopt when it cannot be read.
std::optional<double> lerToneladas(const std::string& valor);

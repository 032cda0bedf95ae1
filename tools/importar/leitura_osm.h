// tools/importar/leitura_osm.h — reads an OpenStreetMap file (XML, bzip2/gzip XML or PBF) through libosmium,
// keeping only what a map of one box needs: the box's node positions, its drivable ways, its named places
// and its depot candidates.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Something that keeps a map from being imported: one line for the user, no file written.
class ErroImportacao : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A box of longitudes and latitudes (degrees).
struct Caixa {
    double oeste = 0, sul = 0, leste = 0, norte = 0;
    bool contem(double lon, double lat) const {
        return lon >= oeste && lon <= leste && lat >= sul && lat <= norte;
    }
};

// "OESTE,SUL,LESTE,NORTE" in degrees; nullopt when it is not four numbers making a box on the globe.
std::optional<Caixa> lerCaixa(const std::string& texto);

struct NoOsm {
    double lon = 0, lat = 0;
    double ele = 0;
    bool temEle = false;
};

using Etiquetas = std::vector<std::pair<std::string, std::string>>;

// The value of tag `chave`, or empty when the tag is absent.
std::string etiqueta(const Etiquetas& etiquetas, const std::string& chave);

// A way that may be a road (it has a highway tag), with its nodes in order and every tag.
struct ViaOsm {
    int64_t id = 0;
    std::vector<int64_t> nos;
    Etiquetas etiquetas;
};

// A named shop, amenity, craft or office (a node, or a building's centre), or a depot candidate.
struct LugarOsm {
    int64_t id = 0;
    double lon = 0, lat = 0;
    std::string nome;
    bool deposito = false;  // an industrial area or a post office / post depot
    bool entrega = false;   // a named place parcels may be bound for
};

struct DadosOsm {
    std::unordered_map<int64_t, NoOsm> nos;  // nodes inside the box (all of them without a box)
    std::vector<ViaOsm> vias;
    std::vector<LugarOsm> lugares;
};

// Reads `ficheiro` in one pass, keeping the nodes inside `caixa` (everything without one) and the ways and
// places built on them. Throws ErroImportacao with one line when the file is no OSM data, is cut short, or
// holds more than `limiteNos` nodes inside the box.
DadosOsm lerOsm(const std::string& ficheiro, const std::optional<Caixa>& caixa, size_t limiteNos);

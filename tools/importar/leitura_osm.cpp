// tools/importar/leitura_osm.cpp — one pass over an OSM file with libosmium: nodes come before ways in every
// OSM file, so the box's node positions are known when its ways arrive, and nothing outside the box is kept.
#include "leitura_osm.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>

namespace {

// Any value of these four keys counts, but lugar also needs a non-empty name before a place
// becomes a delivery point.
bool lugarDeEntrega(const osmium::TagList& tags) {
    return tags.has_key("shop") || tags.has_key("amenity") || tags.has_key("craft") || tags.has_key("office");
}

// A depot candidate is amenity=post_office, amenity=post_depot or landuse=industrial; other values
// of those keys do not count. get_value_by_key gives null for an absent key, hence the checks
// before building strings.
bool deposito(const osmium::TagList& tags) {
    const char* amenity = tags.get_value_by_key("amenity");
    const char* landuse = tags.get_value_by_key("landuse");
    return (amenity && (std::string(amenity) == "post_office" || std::string(amenity) == "post_depot")) ||
           (landuse && std::string(landuse) == "industrial");
}

// Copies every key and value into owned strings in libosmium's order, since the buffer they point
// into is dropped after each pass of lerOsm's read loop.
Etiquetas copiar(const osmium::TagList& tags) {
    Etiquetas saida;
    for (const osmium::Tag& t : tags) saida.emplace_back(t.key(), t.value());
    return saida;
}

// A place worth keeping from these tags at this position, if any.
std::optional<LugarOsm> lugar(int64_t id, const osmium::TagList& tags, double lon, double lat) {
    const char* nome = tags.get_value_by_key("name");
    LugarOsm l;
    l.id = id;
    l.lon = lon;
    l.lat = lat;
    l.nome = nome ? nome : "";
    l.deposito = deposito(tags);
    // entrega needs both a non-empty name and a shop, amenity, craft or office key, while deposito
    // needs no name: an unnamed industrial area is kept as a depot, an unnamed shop is dropped.
    l.entrega = nome && *nome && lugarDeEntrega(tags);
    if (!l.deposito && !l.entrega) return std::nullopt;
    return l;
}

// Receives lerOsm's entities in file order and fills dados; via can place a way only on nodes that
// no has already stored.
class Leitor {
  public:
    Leitor(const std::optional<Caixa>& caixa, size_t limiteNos) : caixa_(caixa), limite_(limiteNos) {}

    void no(const osmium::Node& n) {
        // Nodes without a valid location, or outside the box, are never stored, so via treats them
        // as absent.
        if (!n.location().valid()) return;
        const double lon = n.location().lon(), lat = n.location().lat();
        if (caixa_ && !caixa_->contem(lon, lat)) return;
        // The limit is checked before inserting, so at most limite_ nodes are stored: with a limit
        // of 3 000 000, the 3 000 001st node inside the box throws. Without a box the message
        // suggests --caixa.
        if (dados.nos.size() >= limite_) {
            throw ErroImportacao(caixa_ ? "the box holds more than " + std::to_string(limite_) +
                                              " nodes: choose a smaller box"
                                        : "the file holds more than " + std::to_string(limite_) +
                                              " nodes: cut the town out of it with --caixa");
        }
        NoOsm registo{lon, lat, 0, false};
        // strtod reads a number from the start of the ele value, so "120" and "120 m" both give
        // 120, while "unknown" or an infinite value leaves temEle false.
        if (const char* ele = n.tags().get_value_by_key("ele")) {
            char* fim = nullptr;
            const double v = std::strtod(ele, &fim);
            if (fim != ele && std::isfinite(v)) registo.ele = v, registo.temEle = true;
        }
        dados.nos.emplace(n.id(), registo);
        // Only tagged nodes can be places, kept at the node's own position.
        if (!n.tags().empty())
            if (auto l = lugar(n.id(), n.tags(), lon, lat)) dados.lugares.push_back(std::move(*l));
    }

    void via(const osmium::Way& w) {
        const osmium::TagList& tags = w.tags();
        // A way with a highway key is kept as a road even if it is also a building or a depot;
        // only the others can become places.
        const bool estrada = tags.has_key("highway");
        const bool edificio = tags.has_key("building") || deposito(tags);
        if (!estrada && !edificio) return;
        std::vector<int64_t> nos;
        double somaLon = 0, somaLat = 0;
        size_t dentro = 0;
        // Every node id is kept in order, even those outside the box, but the centre averages only
        // the nodes found in dados.nos.
        for (const osmium::NodeRef& r : w.nodes()) {
            nos.push_back(r.ref());
            const auto it = dados.nos.find(r.ref());
            if (it == dados.nos.end()) continue;
            ++dentro;
            somaLon += it->second.lon;
            somaLat += it->second.lat;
        }
        // A way with none of its nodes inside the box is dropped whole.
        if (dentro == 0) return;
        if (estrada) {
            dados.vias.push_back({w.id(), std::move(nos), copiar(tags)});
        } else if (auto l = lugar(-w.id(), tags, somaLon / double(dentro), somaLat / double(dentro))) {
            dados.lugares.push_back(std::move(*l));
        }
    }

    DadosOsm dados;

  private:
    // Without a box, every node with a valid location is kept.
    std::optional<Caixa> caixa_;
    size_t limite_;
};

}  // namespace

// Takes exactly four numbers separated by single commas, with nothing after the last:
// "-9.2,38.7,-9.1,38.8" gives oeste -9.2, sul 38.7, leste -9.1, norte 38.8. strtod skips leading
// spaces, so "1, 2,3,4" passes but "1 ,2,3,4" does not.
std::optional<Caixa> lerCaixa(const std::string& texto) {
    double v[4];
    const char* p = texto.c_str();
    for (int i = 0; i < 4; ++i) {
        char* fim = nullptr;
        v[i] = std::strtod(p, &fim);
        if (fim == p || !std::isfinite(v[i])) return std::nullopt;
        p = fim;
        if (i < 3) {
            if (*p != ',') return std::nullopt;
            ++p;
        }
    }
    if (*p != '\0') return std::nullopt;
    const Caixa c{v[0], v[1], v[2], v[3]};
    // The box must lie within the globe and have positive width and height, so a box with oeste
    // greater than leste, as across the 180° meridian, is refused.
    if (c.oeste < -180 || c.leste > 180 || c.sul < -90 || c.norte > 90 || c.oeste >= c.leste ||
        c.sul >= c.norte)
        return std::nullopt;
    return c;
}

std::string etiqueta(const Etiquetas& etiquetas, const std::string& chave) {
    // When a key appears more than once, the first value wins.
    for (const auto& [k, v] : etiquetas)
        if (k == chave) return v;
    return {};
}

DadosOsm lerOsm(const std::string& ficheiro, const std::optional<Caixa>& caixa, size_t limiteNos) {
    const osmium::io::File entrada(ficheiro);
    // libosmium infers the format from the file name's suffix, so a file with an unknown suffix is
    // refused before any reading.
    if (entrada.format() == osmium::io::file_format::unknown)
        throw ErroImportacao(ficheiro + " is not an OSM file (expected .osm, .osm.bz2, .osm.gz or .osm.pbf)");
    Leitor leitor(caixa, limiteNos);
    try {
        // Only nodes and ways are decoded; relations are skipped by the reader.
        osmium::io::Reader reader(entrada, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way);
        while (osmium::memory::Buffer bloco = reader.read()) {
            for (const osmium::OSMEntity& e : bloco.select<osmium::OSMEntity>()) {
                if (e.type() == osmium::item_type::node)
                    leitor.no(static_cast<const osmium::Node&>(e));
                else if (e.type() == osmium::item_type::way)
                    leitor.via(static_cast<const osmium::Way&>(e));
            }
        }
        reader.close();
    } catch (const ErroImportacao&) {
        throw;
    } catch (const std::exception& e) {
        throw ErroImportacao("cannot read " + ficheiro + " as OSM data: " + e.what());
    }
    return std::move(leitor.dados);
}

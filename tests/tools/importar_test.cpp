// tests/tools/importar_test.cpp — korva-mapa importar: each rule on a small OSM file of our own, the bad
// inputs with their one line, and the planner honouring one-way roads and names that need quotes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alcance.h"
#include "comando.h"
#include "construcao_mapa.h"
#include "leitura_osm.h"
#include "mundo/mundo.h"
#include "pasta_temporaria.h"

namespace fs = std::filesystem;

namespace {

// Paths are built from directory macros supplied at build time, so the tests find the korva-mapa
// binary, the example rules file and the optional OSM sample data wherever the build tree lives.
const std::string FERRAMENTA = std::string(KORVA_BINARY_DIR) + "/tools/korva-mapa";
const std::string REGRAS = std::string(KORVA_SOURCE_DIR) + "/data/exemplo.pl";
const std::string DADOS_OSM = std::string(KORVA_TESTDATA_DIR) + "/osm";

using Resultado = ResultadoComando;

// korva-mapa with its standard output and error together.
Resultado correr(const std::string& argumentos) {
    // The redirection merges the error stream into the captured output, so every message the tool
    // prints lands in saida and the tests can count its lines.
    return correrComando(FERRAMENTA + " " + argumentos + " 2>&1");
}

// A small OSM XML file laid out in metres east (x) and north (y) of 47 N, 9.5 E.
class Osm {
  public:
    // Each call appends one node with the next id, starting at 1, and returns that id so ways can
    // refer to it.
    int64_t no(double x, double y, const Etiquetas& etiquetas = {}) {
        // Metres become degrees by dividing by the fixed metres-per-degree factor; longitude also
        // divides by cos 47° because meridians converge. For example, y = 200 gives about
        // 47.0017987 and x = 200 gives about 9.5026373.
        const double lat = 47.0 + y / 111194.93, lon = 9.5 + x / (111194.93 * std::cos(47.0 * M_PI / 180));
        char linha[160];
        // Seven decimals keep positions to about a centimetre, and the id is cast to long long to
        // match %lld on every platform.
        std::snprintf(linha, sizeof linha, "  <node id=\"%lld\" version=\"1\" lat=\"%.7f\" lon=\"%.7f\"",
                      static_cast<long long>(++ultimo_), lat, lon);
        nos_ += linha;
        // A node with no tags is written self-closing; otherwise its tag lines sit inside an open
        // element that is closed explicitly.
        nos_ += etiquetas.empty() ? "/>\n" : ">\n" + tags(etiquetas) + "  </node>\n";
        return ultimo_;
    }
    // Way ids have their own counter, separate from node ids.
    int64_t via(const std::vector<int64_t>& nos, const Etiquetas& etiquetas) {
        vias_ += "  <way id=\"" + std::to_string(++ultimaVia_) + "\" version=\"1\">\n";
        for (int64_t n : nos) vias_ += "    <nd ref=\"" + std::to_string(n) + "\"/>\n";
        vias_ += tags(etiquetas) + "  </way>\n";
        return ultimaVia_;
    }
    // A residential street through points given in metres, each a new node.
    std::vector<int64_t> rua(const std::vector<std::pair<double, double>>& pontos, Etiquetas etiquetas = {}) {
        std::vector<int64_t> ids;
        for (auto [x, y] : pontos) ids.push_back(no(x, y));
        // A highway tag is added only when the caller gave none, so a caller-supplied highway
        // value such as service is never doubled.
        if (etiqueta(etiquetas, "highway").empty()) etiquetas.push_back({"highway", "residential"});
        via(ids, etiquetas);
        return ids;
    }
    void loja(double x, double y, const std::string& nome, const char* chave = "shop",
              const char* valor = "bakery") {
        no(x, y, {{chave, valor}, {"name", nome}});
    }
    std::string xml() const {
        return "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"teste\">\n" + nos_ +
               vias_ + "</osm>\n";
    }

  private:
    // Escapes only the three characters that would break a double-quoted attribute value, so names
    // like "Café, Bar" or values containing 12'6" pass through intact.
    static std::string escapar(const std::string& t) {
        std::string s;
        for (char c : t) {
            if (c == '&')
                s += "&amp;";
            else if (c == '"')
                s += "&quot;";
            else if (c == '<')
                s += "&lt;";
            else
                s += c;
        }
        return s;
    }
    static std::string tags(const Etiquetas& etiquetas) {
        std::string s;
        for (const auto& [k, v] : etiquetas)
            s += "    <tag k=\"" + escapar(k) + "\" v=\"" + escapar(v) + "\"/>\n";
        return s;
    }
    int64_t ultimo_ = 0, ultimaVia_ = 0;
    std::string nos_, vias_;
};

// A 200 m square of streets, one way per side, with a shop beyond two of its corners and a post office (the
// depot) beyond the third.
struct Quadrado {
    Osm osm;
    int64_t a, b, c, d;  // south-west, south-east, north-east, north-west
    // The caller's tags go on the south side a–b only, ahead of its highway tag, so a test can
    // make that single road one-way or limited. Each shop sits 15 to 25 m diagonally outside a
    // corner.
    explicit Quadrado(const Etiquetas& sulEtiquetas = {}) {
        a = osm.no(0, 0), b = osm.no(200, 0), c = osm.no(200, 200), d = osm.no(0, 200);
        Etiquetas sul = sulEtiquetas;
        sul.push_back({"highway", "residential"});
        osm.via({a, b}, sul);
        osm.via({b, c}, {{"highway", "residential"}});
        osm.via({c, d}, {{"highway", "residential"}});
        osm.via({d, a}, {{"highway", "residential"}});
        osm.loja(215, -15, "Bäckerei");
        osm.loja(-15, 215, "Café, Bar", "amenity", "cafe");
        osm.loja(-20, -25, "Post", "amenity", "post_office");
    }
};

struct Importado {
    MapaImportado mapa;
    MapaLido lido;
};

// Writes the XML into a temporary folder and reads it with no box and a 100000-node limit. It then
// parses the produced map text back, so every check sees what the text file says, not the
// builder's internal state.
Importado importar(const Osm& osm, OpcoesImportacao opcoes = {}) {
    PastaTemporaria pasta("korva-osm");
    const fs::path f = pasta.escrever("t.osm", osm.xml());
    Importado r;
    r.mapa = construirMapa(lerOsm(f.string(), std::nullopt, 100000), opcoes);
    r.lido = lerMapaDeTexto(r.mapa.texto);
    return r;
}

// Counts road ends at one node index; a road with both ends at that node counts twice.
size_t grau(const MapaLido& m, size_t no) {
    size_t g = 0;
    for (const auto& r : m.ramos) g += (size_t(r->indiceNodo1) == no) + (size_t(r->indiceNodo2) == no);
    return g;
}

std::vector<const Restricao*> restricoesDe(const MapaLido& m, const std::string& tipo) {
    std::vector<const Restricao*> v;
    for (const auto& r : m.restricoes)
        if (r->tipo == tipo) v.push_back(r.get());
    return v;
}

// Only delivery points match, and the first one with that name is returned; nullptr means no such
// point reached the map.
const Nodo* pontoChamado(const MapaLido& m, const std::string& nome) {
    for (const auto& n : m.nodos)
        if (n->pontoEntrega && n->idPontoEntrega == nome) return n.get();
    return nullptr;
}

TEST(ImportarOsm, CrossingIsOneJunctionOfFourRoads) {
    Osm osm;
    // Both ways share the centro node, so the importer sees one crossing rather than two roads
    // passing each other.
    const int64_t centro = osm.no(0, 0);
    osm.via({osm.no(-200, 0), centro, osm.no(200, 0)}, {{"highway", "residential"}});
    osm.via({osm.no(0, -200), centro, osm.no(0, 200)}, {{"highway", "tertiary"}});
    osm.loja(210, 10, "Loja Este");
    osm.loja(-210, 10, "Loja Oeste");
    const Importado r = importar(osm);
    // Five junctions are the crossing and the four road ends, joined by four roads.
    ASSERT_EQ(r.lido.nodos.size(), 5u) << r.mapa.texto;
    EXPECT_EQ(r.lido.ramos.size(), 4u);
    // The crossing is the depot (the most central junction where three or more roads meet).
    const int32_t inicio = procurarNodo(r.lido.nodos, r.lido.camioes[0]->noInicio);
    // procurarNodo gives a negative index when the depot id is not found, so this guard must pass
    // before the index is cast to size_t.
    ASSERT_GE(inicio, 0);
    EXPECT_EQ(grau(r.lido, size_t(inicio)), 4u);
    EXPECT_TRUE(r.lido.problemas.empty());
}

TEST(ImportarOsm, BendKeptOnlyWhenItChangesTheRoad) {
    struct Caso {
        double desvio;  // metres off the straight line at the middle
        size_t nodos;
    };
    // A 3 m bend over 300 m is dropped and leaves three junctions; a 60 m bend is kept as a
    // fourth. Either way, curvas counts the junctions beyond those three.
    for (const Caso caso : {Caso{3, 3}, Caso{60, 4}}) {
        Osm osm;
        const std::vector<int64_t> rua = osm.rua({{-150, 0}, {0, caso.desvio}, {150, 0}});
        osm.via({osm.no(-300, 0), rua.front()}, {{"highway", "residential"}});
        osm.loja(-315, -15, "Post", "amenity", "post_office");
        osm.loja(-160, 10, "A");
        osm.loja(160, 10, "B");
        const Importado r = importar(osm);
        EXPECT_EQ(r.lido.nodos.size(), caso.nodos) << "bend " << caso.desvio << " m\n" << r.mapa.texto;
        EXPECT_EQ(r.mapa.contagens.curvas, caso.nodos - 3);
    }
}

TEST(ImportarOsm, OneWayRoadsCloseTheirOtherDirection) {
    struct Caso {
        const char* chave;
        const char* valor;
        bool paraEste;  // the road may be driven from west to east
    };
    // oneway=-1 reverses the allowed direction; a roundabout implies one-way in the way's own
    // direction.
    for (const Caso caso :
         {Caso{"oneway", "yes", true}, Caso{"oneway", "-1", false}, Caso{"junction", "roundabout", true}}) {
        Quadrado q(Etiquetas{{caso.chave, caso.valor}});
        const Importado r = importar(q.osm);
        const auto sentidos = restricoesDe(r.lido, "sentido");
        ASSERT_EQ(sentidos.size(), 1u) << caso.chave << "=" << caso.valor << "\n" << r.mapa.texto;
        // The importer orders each one-way road's ends so that the allowed direction runs from the
        // first node to the second. The closure is therefore always at fim, and the node order
        // reveals the direction.
        EXPECT_FALSE(sentidos[0]->inicio);  // at fim: no driving from the second node back to the first
        const Ramo* ramo = nullptr;
        for (const auto& rm : r.lido.ramos)
            if (rm->idRamo == sentidos[0]->idRamo) ramo = rm.get();
        ASSERT_NE(ramo, nullptr);
        const Nodo& de = *r.lido.nodos[size_t(ramo->indiceNodo1)];
        const Nodo& para = *r.lido.nodos[size_t(ramo->indiceNodo2)];
        EXPECT_EQ(de.posY, para.posY);  // the south side
        // With oneway=-1 the way was drawn west to east but is driven east to west, so the first
        // node ends up east of the second.
        EXPECT_EQ(de.posX < para.posX, caso.paraEste) << caso.chave << "=" << caso.valor;
        EXPECT_EQ(r.mapa.contagens.sentidoUnico, 1u);
    }
    // A one-way street into a dead end can never be left again: it is not kept.
    Quadrado q;
    // The spur from b leads only away, so after reaching (400,0) a truck could never return; the
    // junction count stays at the square's four.
    q.osm.via({q.b, q.osm.no(400, 0)}, {{"highway", "residential"}, {"oneway", "yes"}});
    EXPECT_EQ(importar(q.osm).lido.nodos.size(), 4u);
}

TEST(ImportarOsm, DeadEndsStayServiceStubsAndOtherWaysGo) {
    struct Caso {
        Etiquetas etiquetas;
        bool mantida;
    };
    const Caso casos[] = {
        {{{"highway", "residential"}}, true},
        {{{"highway", "unclassified"}}, true},
        {{{"highway", "living_street"}}, true},
        {{{"highway", "service"}}, false},  // a dead-end service road is a yard
        {{{"highway", "footway"}}, false},
        {{{"highway", "cycleway"}}, false},
        {{{"highway", "path"}}, false},
        {{{"highway", "steps"}}, false},
        {{{"highway", "track"}}, false},
        {{{"highway", "residential"}, {"access", "private"}}, false},
        {{{"highway", "residential"}, {"access", "no"}}, false},
        {{{"highway", "residential"}, {"motor_vehicle", "no"}}, false},
    };
    for (const Caso& caso : casos) {
        Quadrado q;
        // The spur ends at (350,-100) with no shop near it, so it is kept only when its kind of
        // road is one that stays as a dead end.
        q.osm.via({q.b, q.osm.no(350, -100)}, caso.etiquetas);
        const Importado r = importar(q.osm);
        // Printing the first tag's value names the failing case; for the access cases it prints
        // residential, and the full map text follows.
        EXPECT_EQ(r.lido.nodos.size(), caso.mantida ? 5u : 4u) << caso.etiquetas[0].second << "\n"
                                                               << r.mapa.texto;
    }
    // A service road between two streets joins them and stays; one touching no street goes.
    Quadrado q;
    // The diagonal a–c joins two existing corners, so it adds a fifth road but no junction; the
    // isolated service way touches nothing and goes.
    q.osm.via({q.a, q.c}, {{"highway", "service"}});
    q.osm.via({q.osm.no(600, 600), q.osm.no(700, 600)}, {{"highway", "service"}});
    const Importado r = importar(q.osm);
    EXPECT_EQ(r.lido.nodos.size(), 4u);
    EXPECT_EQ(r.lido.ramos.size(), 5u);
}

TEST(ImportarOsm, CloseJunctionsMergeAndOnlyTheLargestPartStays) {
    struct Caso {
        double afastamento;  // metres between the square's corner and a second junction on the same street
        size_t nodos;
    };
    for (const Caso caso : {Caso{20, 5}, Caso{60, 6}}) {
        Osm osm;
        const int64_t a = osm.no(0, 0), b = osm.no(200, 0), c = osm.no(200, 200), d = osm.no(0, 200);
        // Node n lies on the east side, afastamento metres north of b, and starts a street east to
        // (400, afastamento).
        const int64_t n = osm.no(200, caso.afastamento);
        osm.via({a, b}, {{"highway", "residential"}});
        osm.via({b, n, c}, {{"highway", "residential"}});
        osm.via({c, d, a}, {{"highway", "residential"}});
        osm.via({n, osm.no(400, caso.afastamento)}, {{"highway", "residential"}});
        osm.loja(215, -15, "X");
        osm.loja(-15, 215, "Y");
        // An island of streets far from the rest.
        osm.rua({{-250, -250}, {-150, -250}, {-150, -150}});
        const Importado r = importar(osm);
        // At 20 m, n merges into b, leaving a, b, c, d and the eastern end; at 60 m, n stays,
        // giving six.
        EXPECT_EQ(r.lido.nodos.size(), caso.nodos) << caso.afastamento << " m\n" << r.mapa.texto;
        // Merging is expected exactly when the gap is under 40 m, which splits the 20 m and 60 m
        // cases.
        EXPECT_EQ(r.mapa.contagens.fundidos > 0, caso.afastamento < 40);
        // Discs never touch: what verificar checks.
        for (size_t i = 0; i < r.lido.nodos.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const Nodo &p = *r.lido.nodos[i], &s = *r.lido.nodos[j];
                // Every pair of junctions must lie farther apart than the sum of their raio
                // values, so no two discs overlap.
                EXPECT_GT(std::hypot(p.posX - s.posX, p.posY - s.posY), p.raio + s.raio);
            }
    }
}

TEST(ImportarOsm, LargeTownIsCutToTheLargestMapRoundItsShops) {
    Osm osm;
    std::vector<std::pair<double, double>> pontos;
    // Twenty-one points 100 m apart make a 2 km street from x = -1000 to 1000, with a 150 m
    // northern spur from each of the first twenty.
    for (int i = 0; i <= 20; ++i) pontos.push_back({-1000.0 + 100 * i, 0});
    const std::vector<int64_t> rua = osm.rua(pontos);
    for (int i = 0; i < 20; ++i)
        osm.via({rua[size_t(i)], osm.no(-1000.0 + 100 * i, 150)}, {{"highway", "residential"}});
    osm.loja(590, 160, "Norte");
    osm.loja(610, -10, "Sul");
    osm.loja(700, 160, "Este");
    const Importado r = importar(osm);
    EXPECT_TRUE(r.mapa.contagens.cortado);
    // Once cut, every junction must lie within half of LADO_MAXIMO of the origin on each axis.
    const double meio = LADO_MAXIMO / 2;
    for (const auto& n : r.lido.nodos) {
        EXPECT_LE(std::abs(n->posX), meio) << n->idNodo;
        EXPECT_LE(std::abs(n->posY), meio) << n->idNodo;
    }
    // The square is centred on the shops (600 m east), not on the street's middle.
    ASSERT_NE(pontoChamado(r.lido, "Norte"), nullptr) << r.mapa.texto;
    // Norte's point is expected within 2 m of x = 0, which holds only if the square follows the
    // shops near x = 600 rather than the street's middle at x = 0.
    EXPECT_NEAR(pontoChamado(r.lido, "Norte")->posX, 0, 2);
    EXPECT_FALSE(importar(Quadrado().osm).mapa.contagens.cortado);
}

TEST(ImportarOsm, ValuesOfLimitTags) {
    struct Caso {
        const char* valor;
        std::optional<double> esperado;
    };
    // Units convert: 30 mph is 30 × 1.609344 = 48.28032 km/h, and the country-and-zone codes give
    // fixed speeds. Values with no number, such as none or signals, give no value at all.
    const Caso velocidades[] = {{"50", 50},        {"30 mph", 48.28032}, {"RO:urban", 50},
                                {"DE:rural", 100}, {"walk", 5},          {"DE:zone30", 30},
                                {"none", {}},      {"signals", {}},      {"50 km/h", 50}};
    for (const Caso& c : velocidades) {
        const auto v = lerVelocidade(c.valor);
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.valor;
        if (v) {
            EXPECT_NEAR(*v, *c.esperado, 1e-6) << c.valor;
        }
    }
    // Feet and inches convert at 0.3048 m per foot, so 12'6" is 12.5 × 0.3048 = 3.81. A decimal
    // comma is read like a point.
    const Caso metros[] = {{"3.5", 3.5},    {"3.5 m", 3.5},  {"12'6\"", 3.81},
                           {"14'", 4.2672}, {"default", {}}, {"3,8", 3.8}};
    for (const Caso& c : metros) {
        const auto v = lerMetros(c.valor);
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.valor;
        if (v) {
            EXPECT_NEAR(*v, *c.esperado, 1e-6) << c.valor;
        }
    }
    const Caso toneladas[] = {
        {"7.5", 7.5}, {"7.5 t", 7.5}, {"3500 kg", 3.5}, {"10 st", 9.0718474}, {"heavy", {}}};
    for (const Caso& c : toneladas) {
        const auto v = lerToneladas(c.valor);
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.valor;
        if (v) {
            EXPECT_NEAR(*v, *c.esperado, 1e-6) << c.valor;
        }
    }
}

TEST(ImportarOsm, TagsBecomeRestrictions) {
    struct Caso {
        const char* chave;
        const char* valor;
        const char* tipo;
        double valorEsperado;
        int hora;
        // For the speed cases the square keeps four roads; for the other limits the south side
        // becomes two roads, giving five.
        size_t ramos;  // a weight, height or width limit splits the street into one road each way
    };
    const Caso casos[] = {
        {"maxspeed", "30 mph", "velocidade", 48.2803, 0, 4},
        {"maxweight", "3.5", "peso", 3.5, 0, 5},
        {"maxheight", "12'6\"", "altura", 3.81, 0, 5},
        {"maxwidth", "2.2 m", "largura", 2.2, 0, 5},
        {"maxweight:conditional", "7.5 @ (Mo-Fr 07:00-19:00)", "peso", 7.5, 7, 5},
        {"maxspeed:conditional", "30 @ (22:30-06:00)", "velocidade", 30, 22, 4},
    };
    for (const Caso& c : casos) {
        Quadrado q(Etiquetas{{c.chave, c.valor}});
        const Importado r = importar(q.osm);
        const auto rs = restricoesDe(r.lido, c.tipo);
        EXPECT_EQ(r.lido.ramos.size(), c.ramos) << c.chave << "\n" << r.mapa.texto;
        // A split road carries one limit on each of its two roads; an unsplit road carries a
        // single limit.
        ASSERT_EQ(rs.size(), c.ramos == 5 ? 2u : 1u) << c.chave << "\n" << r.mapa.texto;
        for (const Restricao* x : rs) {
            EXPECT_TRUE(x->inicio) << c.chave;  // only a value at inicio reaches the planner
            EXPECT_NEAR(x->valor, c.valorEsperado, 1e-3) << c.chave;
            // hora is the hour the conditional window opens, so 07:00 gives 7 and 22:30 gives 22.
            EXPECT_EQ(x->hora, c.hora) << c.chave;
        }
        // Every delivery point must stay reachable despite the new limit, since the limit applies
        // to one side only.
        EXPECT_TRUE(pontosInalcancaveis(r.lido).empty()) << c.chave;
    }
    // Closed to hazardous loads: both ends, both kinds; the town then gets one hazardous parcel that can
    // still reach its point.
    Quadrado q(Etiquetas{{"hazmat", "no"}});
    const Importado r = importar(q.osm);
    // hazmat=no yields two restrictions of each hazardous kind, one for each end of the south
    // road.
    ASSERT_EQ(restricoesDe(r.lido, "explosivo").size(), 2u) << r.mapa.texto;
    ASSERT_EQ(restricoesDe(r.lido, "inflamavel").size(), 2u);
    EXPECT_TRUE(r.mapa.contagens.perigosa);
    EXPECT_TRUE(pontosInalcancaveis(r.lido).empty());
    // What cannot be read is skipped and counted.
    for (const auto& [chave, valor] : std::vector<std::pair<const char*, const char*>>{
             {"maxspeed", "none"}, {"maxweight:conditional", "7.5 @ wet"}, {"maxheight", "default"}}) {
        Quadrado s(Etiquetas{{chave, valor}});
        const Importado ri = importar(s.osm);
        const Contagens& c = ri.mapa.contagens;
        EXPECT_EQ(ri.lido.restricoes.size(), 0u) << chave << "\n" << ri.mapa.texto;
        // Each unreadable value is counted exactly once, under whichever of the three counters
        // fits its tag.
        EXPECT_EQ(c.velocidadesIgnoradas + c.condicionaisIgnoradas + c.valoresIgnorados, 1u) << chave;
    }
}

TEST(ImportarOsm, DeliveryPointsKeepTheirRealNames) {
    Quadrado q;
    // Two extra streets give the Spar shops their own nearby junctions.
    q.osm.via({q.b, q.osm.no(400, 0)}, {{"highway", "residential"}});
    q.osm.via({q.c, q.osm.no(200, 400)}, {{"highway", "residential"}});
    q.osm.loja(185, 215, "Spar", "shop", "supermarket");
    // The second shop with the same name is expected to become "Spar 2".
    q.osm.loja(215, 415, "Spar", "shop", "supermarket");
    // A named shop drawn as a building, nearer the corner the Bäckerei took: it gets the next free junction.
    const int64_t p1 = q.osm.no(225, -20), p2 = q.osm.no(235, -20), p3 = q.osm.no(235, -30);
    // The building is a closed way whose first node repeats at the end, tagged as a shop with a
    // name.
    q.osm.via({p1, p2, p3, p1}, {{"building", "retail"}, {"shop", "books"}, {"name", "Livraria"}});
    const Importado r = importar(q.osm);
    ASSERT_NE(pontoChamado(r.lido, "Bäckerei"), nullptr) << r.mapa.texto;
    // The raw UTF-8 bytes of the name must appear unchanged in the text, between commas.
    EXPECT_NE(r.mapa.texto.find(",1,B\xC3\xA4"
                                "ckerei,"),
              std::string::npos);                          // UTF-8 bytes, whole
    // A comma would break the comma-separated line, so it is removed and the rest of the name is
    // kept.
    EXPECT_NE(pontoChamado(r.lido, "Café Bar"), nullptr);  // the comma cannot stay
    EXPECT_NE(pontoChamado(r.lido, "Spar"), nullptr);
    EXPECT_NE(pontoChamado(r.lido, "Spar 2"), nullptr);
    const Nodo* livraria = pontoChamado(r.lido, "Livraria");
    ASSERT_NE(livraria, nullptr);
    // No junction lies east of Livraria's point, so it took the end of the street running east
    // from b.
    for (const auto& n : r.lido.nodos) EXPECT_LE(n->posX, livraria->posX);  // the end of the eastern street
    // The five points are Bäckerei, Café Bar, the two Spars and Livraria; the post office is the
    // depot, not a point.
    EXPECT_EQ(r.mapa.contagens.pontos, 5u);
    // The depot is the south-west corner, nearest the post office, and takes no parcels.
    const Nodo* deposito =
        r.lido.nodos[size_t(procurarNodo(r.lido.nodos, r.lido.camioes[0]->noInicio))].get();
    EXPECT_FALSE(deposito->pontoEntrega);
    for (const auto& n : r.lido.nodos) {
        // Being at or below every junction on both axes identifies the south-west corner a.
        EXPECT_LE(deposito->posX, n->posX);
        EXPECT_LE(deposito->posY, n->posY);
    }
}

TEST(ImportarOsm, ParcelsAreSpreadAndReproducible) {
    Quadrado q;
    q.osm.loja(215, 215, "Talho");
    q.osm.rua({{200, 200}, {400, 200}, {400, 400}});
    q.osm.loja(415, 415, "Florista");
    OpcoesImportacao opcoes;
    // A fixed semente makes the choice of parcels repeatable, as the comparison of two separate
    // imports checks below.
    opcoes.encomendas = 2;
    opcoes.semente = 7;
    const Importado r = importar(q.osm, opcoes);
    ASSERT_EQ(r.lido.encomendas.size(), 2u);
    EXPECT_NE(r.lido.encomendas[0]->destino, r.lido.encomendas[1]->destino);
    for (const auto& e : r.lido.encomendas) {
        // Every parcel's forma must fall between 1 and 7 inclusive.
        EXPECT_GE(e->forma, 1);
        EXPECT_LE(e->forma, 7);
    }
    EXPECT_EQ(importar(q.osm, opcoes).mapa.texto, r.mapa.texto);
    opcoes.encomendas = 20;  // more than the points: one each
    // Asking for more parcels than points yields one parcel per point, so the count equals pontos.
    EXPECT_EQ(importar(q.osm, opcoes).lido.encomendas.size(), importar(q.osm, opcoes).mapa.contagens.pontos);
}

TEST(ImportarOsm, TooManyNodesForTheBoxIsRefused) {
    PastaTemporaria pasta("korva-osm");
    Quadrado q;
    const fs::path f = pasta.escrever("t.osm", q.osm.xml());
    try {
        // The square has seven nodes, four corners and three shops, so a limit of 3 is exceeded.
        // With no box, the message points to --caixa.
        lerOsm(f.string(), std::nullopt, 3);
        FAIL() << "no error";
    } catch (const ErroImportacao& e) {
        EXPECT_NE(std::string(e.what()).find("cut the town out of it with --caixa"), std::string::npos)
            << e.what();
    }
    try {
        // With a box already given, the same overflow instead asks for a smaller box.
        lerOsm(f.string(), Caixa{9, 46, 10, 48}, 3);
        FAIL() << "no error";
    } catch (const ErroImportacao& e) {
        EXPECT_NE(std::string(e.what()).find("choose a smaller box"), std::string::npos) << e.what();
    }
}

class ImportarComando : public ::testing::Test {
  protected:
    // A failed assertion in SetUp stops the test before any command runs, with a hint instead of a
    // confusing exit status.
    void SetUp() override { ASSERT_TRUE(fs::exists(FERRAMENTA)) << "build korva-mapa first"; }
    PastaTemporaria pasta{"korva-importar"};
    fs::path saida() const { return pasta / "mapas"; }
    // Counts entries in the output folder; a missing folder counts as zero, and the error_code
    // overload keeps a missing folder from throwing.
    size_t escritos() const {
        std::error_code e;
        if (!fs::is_directory(saida(), e)) return 0;
        return size_t(std::distance(fs::directory_iterator(saida()), fs::directory_iterator()));
    }
};

TEST_F(ImportarComando, WritesMapAndPreviewThatVerificarPasses) {
    Quadrado q;
    const fs::path f = pasta.escrever("vila.osm", q.osm.xml());
    const Resultado r = correr("importar " + f.string() + " --nome vila --saida " + saida().string());
    ASSERT_EQ(r.estado, 0) << r.saida;
    // The summary line reports the square's four junctions and roads and its two shops as delivery
    // points and parcels.
    EXPECT_NE(r.saida.find("4 junctions, 4 roads (0 one-way), 0 restrictions, 2 delivery points, 2 parcels"),
              std::string::npos)
        << r.saida;
    ASSERT_TRUE(fs::is_regular_file(saida() / "vila.txt"));
    ASSERT_TRUE(fs::is_regular_file(saida() / "vila.jpg"));
    // More than 1000 bytes is taken to mean the preview is a real image rather than an empty file.
    EXPECT_GT(fs::file_size(saida() / "vila.jpg"), 1000u);
    const Resultado v = correr("verificar " + (saida() / "vila.txt").string());
    EXPECT_EQ(v.estado, 0) << v.saida;
}

TEST_F(ImportarComando, BadInputGivesOneLineAndNoFile) {
    Quadrado q;
    Osm umLugar;
    umLugar.rua({{0, 0}, {200, 0}, {200, 200}});
    umLugar.loja(210, 10, "Só uma");
    const fs::path bom = pasta.escrever("bom.osm", q.osm.xml());
    struct Caso {
        const char* nome;
        std::string argumentos;
        std::string linha;
    };
    std::vector<Caso> casos = {
        {"not OSM by name", pasta.escrever("notas.txt", "hello\n").string(), "is not an OSM file"},
        {"not OSM inside", pasta.escrever("falso.osm", "hello, not XML\n").string(), "as OSM data"},
        {"not a file", (pasta / "nada.osm").string(), "no such file"},
        {"box with no roads", bom.string() + " --caixa 10,40,11,41", "no road a truck may drive in the box"},
        {"fewer than 2 named places", pasta.escrever("um.osm", umLugar.xml()).string(),
         "fewer than 2 named places"},
    };
    // The truncated-archive cases run only when the sample data is present; cutting each file in
    // half must still give the OSM-data error.
    if (fs::exists(DADOS_OSM + "/schaan.osm.pbf")) {
        std::ifstream f(DADOS_OSM + "/schaan.osm.pbf", std::ios::binary);
        std::string pbf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        casos.push_back({"truncated PBF",
                         pasta.escrever("cortado.osm.pbf", pbf.substr(0, pbf.size() / 2)).string(),
                         "as OSM data"});
    }
    if (fs::exists(DADOS_OSM + "/eschen.osm.bz2")) {
        std::ifstream f(DADOS_OSM + "/eschen.osm.bz2", std::ios::binary);
        std::string bz((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        casos.push_back({"truncated bzip2",
                         pasta.escrever("cortado.osm.bz2", bz.substr(0, bz.size() / 2)).string(),
                         "as OSM data"});
    }
    for (const Caso& c : casos) {
        const Resultado r = correr("importar " + c.argumentos + " --saida " + saida().string());
        EXPECT_EQ(r.estado, 1) << c.nome << "\n" << r.saida;
        EXPECT_TRUE(r.saida.starts_with("korva-mapa: ")) << c.nome << "\n" << r.saida;
        // Each failure must produce exactly one line, prefixed with the tool's name, with nothing
        // written to the output folder.
        EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), 1) << c.nome << "\n" << r.saida;
        EXPECT_NE(r.saida.find(c.linha), std::string::npos) << c.nome << "\n" << r.saida;
        EXPECT_EQ(escritos(), 0u) << c.nome;
    }
    // Options that cannot be read are usage errors.
    for (const char* opcao :
         {"--caixa 1,2,3", "--caixa 10,50,9,51", "--hora 25:00", "--encomendas 0", "--nome a/b"}) {
        const Resultado r = correr("importar " + bom.string() + " " + opcao + " --saida " + saida().string());
        EXPECT_EQ(r.estado, 2) << opcao << "\n" << r.saida;
        EXPECT_EQ(escritos(), 0u) << opcao;
    }
}

// Delivery points named in any text reach the planner quoted and come back whole; a road closed one way at
// its inicio end makes the route go round.
TEST_F(ImportarComando, PlannerHonoursOneWayRoadsAndQuotedNames) {
    // Each section begins with its count. The one restriction closes R1, the direct road from A to
    // B, in one direction, and the single parcel goes to B, whose name contains both an apostrophe
    // and non-ASCII bytes.
    const std::string mapa =
        "3\n"
        "A,0,0,0,0,A,2,1,1,1\n"
        "B,10,0,0,1,B\xC3\xA4"
        "ckerei d'Or,2,1,0,0\n"
        "C,5,8,0,0,C,2,0,1,0\n"
        "3\n"
        "R1,A,B,1,0,0\n"
        "R2,A,C,1,0,0\n"
        "R3,C,B,1,0,0\n"
        "1\n"
        "R1,1,sentido,-1,0,0\n"
        "1\n"
        "KR-25-01,A,11,2.5,3.4,90\n"
        "1\n"
        "e1,B,0,0,1\n"
        "1\n"
        "9,0\n"
        "1\n"
        "0,0\n";
    const fs::path f = pasta.escrever("m.txt", mapa);
    const Resultado v = correr("verificar " + f.string());
    EXPECT_EQ(v.estado, 0) << v.saida;
    const Resultado r = correr("rota " + f.string() + " --regras " + REGRAS);
    EXPECT_EQ(r.estado, 0) << r.saida;
    // Because R1 is closed, the route to B runs through C, and the planner prints only C and B.
    EXPECT_EQ(r.saida, "C\nB\n");
    // A name with a control byte cannot be a label.
    std::string mau = mapa;
    // Replaces the three bytes B, 0xC3, 0xA4 with B and byte 0x01, so the name now carries a
    // control character that verificar must reject with status 1.
    mau.replace(mau.find("B\xC3\xA4"), 3, "B\x01");
    const Resultado m = correr("verificar " + pasta.escrever("mau.txt", mau).string());
    EXPECT_EQ(m.estado, 1);
    EXPECT_NE(m.saida.find("holds a control character"), std::string::npos) << m.saida;
}

}  // namespace

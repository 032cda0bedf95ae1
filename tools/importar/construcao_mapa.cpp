// tools/importar/construcao_mapa.cpp — from OSM ways and places to the seven sections of a map: roads split
// at junctions, bends thinned, close junctions merged, the largest part that the truck can drive round kept,
// tags turned into restrictions, places joined to junctions and parcels spread over the town.
#include "construcao_mapa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "alcance.h"
#include "mundo/mundo.h"
#include "pintura.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RAIO_TERRA = 6371000.0;
// A bend is kept when the road strays farther than this from the straight line (map units).
constexpr double TOLERANCIA_CURVA = 1.0;
// Junctions whose discs would come closer than this are merged (map units between centres).
constexpr double DISTANCIA_MINIMA = 2.0 * RAIO_NODO + 1.0;
// A place farther than this from every kept junction gets no delivery point (metres).
constexpr double METROS_ATE_LUGAR = 200.0;
// The player's truck: what the planner's limits compare with.
constexpr double PESO_CAMIAO = 11, LARGURA_CAMIAO = 2.5, ALTURA_CAMIAO = 3.4, VELOCIDADE_CAMIAO = 90;
constexpr size_t MAX_NOME = 48;  // bytes of a delivery point's name

// ----------------------------------------------------------------------------------------------------------
// Tag values

std::string apararTexto(const std::string& t) {
    return aparar(t);
}

// Reads a leading decimal; `resto` gets the trimmed text after it.
std::optional<double> numeroInicial(const std::string& texto, std::string& resto) {
    const std::string t = apararTexto(texto);
    if (t.empty()) return std::nullopt;
    char* fim = nullptr;
    std::string copia = t;
    for (char& c : copia)
        if (c == ',') c = '.';  // "3,5" is written in some countries
    const double v = std::strtod(copia.c_str(), &fim);
    if (fim == copia.c_str() || !std::isfinite(v) || v <= 0) return std::nullopt;
    resto = apararTexto(copia.substr(size_t(fim - copia.c_str())));
    return v;
}

struct Regra {
    const char* chave;  // the part after the colon, e.g. "urban"
    double kmh;
};
// Implicit speed limits by the part after "XX:" (the country's own figures where they differ).
const Regra REGRAS_ZONA[] = {{"urban", 50},         {"rural", 90},     {"trunk", 100}, {"motorway", 130},
                             {"living_street", 20}, {"pedestrian", 5}, {"walk", 5},    {"school", 30}};

}  // namespace

std::optional<double> lerVelocidade(const std::string& valor) {
    const std::string v = apararTexto(valor);
    if (v == "walk") return 5;
    const size_t doisPontos = v.find(':');
    if (doisPontos != std::string::npos && doisPontos <= 3) {
        const std::string pais = v.substr(0, doisPontos), zona = v.substr(doisPontos + 1);
        if (zona.starts_with("zone")) {
            std::string resto;
            std::string numero = zona.substr(4);
            if (!numero.empty() && numero[0] == ':') numero = numero.substr(1);
            if (auto n = numeroInicial(numero, resto); n && resto.empty()) return n;
            return std::nullopt;
        }
        if (pais == "DE" || pais == "AT") {
            if (zona == "rural") return 100;
        }
        if (pais == "CH" && zona == "rural") return 80;
        if (pais == "CH" && zona == "motorway") return 120;
        for (const Regra& r : REGRAS_ZONA)
            if (zona == r.chave) return r.kmh;
        return std::nullopt;
    }
    std::string resto;
    const auto n = numeroInicial(v, resto);
    if (!n) return std::nullopt;
    if (resto.empty() || resto == "km/h" || resto == "kmh" || resto == "kph") return *n;
    if (resto == "mph") return *n * 1.609344;
    if (resto == "knots") return *n * 1.852;
    return std::nullopt;
}

std::optional<double> lerMetros(const std::string& valor) {
    const std::string v = apararTexto(valor);
    // Feet and inches: 12'6" or 12'
    if (const size_t pe = v.find('\''); pe != std::string::npos) {
        std::string resto;
        const auto pes = numeroInicial(v.substr(0, pe), resto);
        if (!pes || !resto.empty()) return std::nullopt;
        std::string polegadas = apararTexto(v.substr(pe + 1));
        double pol = 0;
        if (!polegadas.empty()) {
            if (polegadas.back() != '"') return std::nullopt;
            polegadas.pop_back();
            const auto p = numeroInicial(polegadas, resto);
            if (!p || !resto.empty()) return std::nullopt;
            pol = *p;
        }
        return (*pes * 12 + pol) * 0.0254;
    }
    std::string resto;
    const auto n = numeroInicial(v, resto);
    if (!n) return std::nullopt;
    if (resto.empty() || resto == "m") return *n;
    if (resto == "ft") return *n * 0.3048;
    return std::nullopt;
}

std::optional<double> lerToneladas(const std::string& valor) {
    std::string resto;
    const auto n = numeroInicial(valor, resto);
    if (!n) return std::nullopt;
    if (resto.empty() || resto == "t") return *n;
    if (resto == "kg") return *n / 1000;
    if (resto == "st") return *n * 0.90718474;
    if (resto == "lt") return *n * 1.0160469;
    if (resto == "lbs") return *n * 0.00045359237;
    return std::nullopt;
}

namespace {

// ----------------------------------------------------------------------------------------------------------
// Roads from ways

struct Limite {
    std::string tipo;
    double valor = -1;
    int hora = 0, minuto = 0;
    bool operator<(const Limite& o) const {
        return std::tie(tipo, hora, minuto, valor) < std::tie(o.tipo, o.hora, o.minuto, o.valor);
    }
};

struct Estrada {
    std::vector<int64_t> nos;
    float largura = 1;
    int sentido = 0;  // 0 both ways, 1 along the way's nodes only, -1 against them only
    bool servico = false;
    std::vector<Limite> limites;
};

const std::set<std::string> CLASSES = {"motorway",       "trunk",         "primary",      "secondary",
                                       "tertiary",       "motorway_link", "trunk_link",   "primary_link",
                                       "secondary_link", "tertiary_link", "unclassified", "residential",
                                       "living_street",  "service"};

float larguraDaClasse(const std::string& c) {
    if (c.starts_with("motorway") || c.starts_with("trunk")) return 3;
    if (c.starts_with("primary")) return 2.5f;
    if (c.starts_with("secondary")) return 2.2f;
    if (c.starts_with("tertiary")) return 2;
    if (c == "living_street") return 1.2f;
    if (c == "service") return 1;
    return 1.5f;
}

bool proibido(const std::string& v) {
    return v == "no" || v == "private";
}

// The start time of a conditional value "VALUE @ (Mo-Fr 07:00-19:00)": the first HH:MM of the condition.
bool lerCondicional(const std::string& texto, std::string& valor, int& hora, int& minuto) {
    const size_t arroba = texto.find('@');
    if (arroba == std::string::npos) return false;
    valor = apararTexto(texto.substr(0, arroba));
    const std::string condicao = texto.substr(arroba + 1);
    for (size_t i = 0; i + 4 < condicao.size() + 1; ++i) {
        auto digito = [&](size_t k) {
            return k < condicao.size() && condicao[k] >= '0' && condicao[k] <= '9';
        };
        if (digito(i) && digito(i + 1) && i + 2 < condicao.size() && condicao[i + 2] == ':' &&
            digito(i + 3) && digito(i + 4) && (i == 0 || !digito(i - 1))) {
            hora = (condicao[i] - '0') * 10 + (condicao[i + 1] - '0');
            minuto = (condicao[i + 3] - '0') * 10 + (condicao[i + 4] - '0');
            return hora <= 23 && minuto <= 59;
        }
    }
    return false;
}

void juntarLimite(std::vector<Limite>& limites, Limite l) {
    for (Limite& x : limites) {
        if (x.tipo == l.tipo && x.hora == l.hora && x.minuto == l.minuto) {
            if (l.valor != -1 && (x.valor == -1 || l.valor < x.valor)) x.valor = l.valor;
            return;
        }
    }
    limites.push_back(std::move(l));
}

// A limit from `chave` (plain or :conditional) read by `ler`.
template <typename Leitor>
void limiteDe(const Etiquetas& et, const std::string& chave, const char* tipo, Leitor ler, size_t& ignorados,
              Contagens& c, std::vector<Limite>& limites) {
    if (const std::string v = etiqueta(et, chave); !v.empty()) {
        if (auto n = ler(v))
            juntarLimite(limites, {tipo, *n, 0, 0});
        else
            ++ignorados;
    }
    if (const std::string v = etiqueta(et, chave + ":conditional"); !v.empty()) {
        std::string valor;
        int h = 0, m = 0;
        if (!lerCondicional(v, valor, h, m)) {
            ++c.condicionaisIgnoradas;
        } else if (auto n = ler(valor)) {
            juntarLimite(limites, {tipo, *n, h, m});
        } else {
            ++ignorados;
        }
    }
}

// The hazardous loads a hazmat tag (plain or conditional) closes the road to.
void limitesPerigosos(const Etiquetas& et, Contagens& c, std::vector<Limite>& limites) {
    for (const auto& [k, v] : et) {
        if (!k.starts_with("hazmat")) continue;
        std::string valor = v;
        int h = 0, m = 0;
        std::string chave = k;
        if (chave.ends_with(":conditional")) {
            chave = chave.substr(0, chave.size() - 12);
            if (!lerCondicional(v, valor, h, m)) {
                ++c.condicionaisIgnoradas;
                continue;
            }
        }
        if (valor != "no") continue;
        const bool agua = chave == "hazmat:water";
        if (chave != "hazmat" && !agua &&
            !(chave.size() == 8 && chave.starts_with("hazmat:") && chave[7] >= 'A' && chave[7] <= 'E'))
            continue;
        if (!agua) juntarLimite(limites, {"explosivo", -1, h, m});
        juntarLimite(limites, {"inflamavel", -1, h, m});
    }
}

// The ways a delivery truck may drive, as roads; service roads only where they meet another road.
std::vector<Estrada> estradas(const DadosOsm& dados, Contagens& c) {
    std::vector<Estrada> saida;
    for (const ViaOsm& via : dados.vias) {
        const Etiquetas& et = via.etiquetas;
        const std::string classe = etiqueta(et, "highway");
        if (!CLASSES.count(classe) || etiqueta(et, "area") == "yes") continue;
        if (proibido(etiqueta(et, "access")) || proibido(etiqueta(et, "motor_vehicle")) ||
            proibido(etiqueta(et, "vehicle")) || proibido(etiqueta(et, "hgv")))
            continue;
        Estrada e;
        e.servico = classe == "service";
        e.largura = larguraDaClasse(classe);
        if (std::string faixas = etiqueta(et, "lanes"); !faixas.empty()) {
            const int n = std::atoi(faixas.c_str());
            if (n >= 1 && n <= 8) e.largura = std::clamp(0.75f * float(n) + 0.3f, e.largura, 3.0f);
        }
        const std::string sentido = etiqueta(et, "oneway"), juncao = etiqueta(et, "junction");
        if (sentido == "yes" || sentido == "true" || sentido == "1")
            e.sentido = 1;
        else if (sentido == "-1" || sentido == "reverse")
            e.sentido = -1;
        else if (sentido != "no" && (juncao == "roundabout" || juncao == "circular" || classe == "motorway"))
            e.sentido = 1;
        limiteDe(et, "maxspeed", "velocidade", lerVelocidade, c.velocidadesIgnoradas, c, e.limites);
        limiteDe(et, "maxweight", "peso", lerToneladas, c.valoresIgnorados, c, e.limites);
        limiteDe(et, "maxheight", "altura", lerMetros, c.valoresIgnorados, c, e.limites);
        limiteDe(et, "maxwidth", "largura", lerMetros, c.valoresIgnorados, c, e.limites);
        limitesPerigosos(et, c, e.limites);
        // The way cut into the runs of its nodes that lie inside the box.
        std::vector<int64_t> corrida;
        auto fechar = [&] {
            if (corrida.size() >= 2) {
                Estrada parte = e;
                parte.nos = corrida;
                saida.push_back(std::move(parte));
            }
            corrida.clear();
        };
        for (int64_t id : via.nos) {
            if (dados.nos.count(id))
                corrida.push_back(id);
            else
                fechar();
        }
        fechar();
    }
    // Service roads that touch no other kind of road are parking aisles and yards: left out.
    std::unordered_set<int64_t> emEstradas;
    for (const Estrada& e : saida)
        if (!e.servico) emEstradas.insert(e.nos.begin(), e.nos.end());
    std::vector<Estrada> filtradas;
    for (Estrada& e : saida) {
        if (e.servico &&
            std::none_of(e.nos.begin(), e.nos.end(), [&](int64_t id) { return emEstradas.count(id); }))
            continue;
        filtradas.push_back(std::move(e));
    }
    c.vias = filtradas.size();
    return filtradas;
}

// ----------------------------------------------------------------------------------------------------------
// Geometry

struct Projeccao {
    double lon0 = 0, lat0 = 0, cosLat = 1;
    std::pair<double, double> unidades(double lon, double lat) const {
        const double x = (lon - lon0) * PI / 180 * RAIO_TERRA * cosLat;
        const double y = (lat - lat0) * PI / 180 * RAIO_TERRA;
        return {x / METROS_POR_UNIDADE, y / METROS_POR_UNIDADE};
    }
};

struct P2 {
    double x = 0, y = 0;
};

double distanciaAoSegmento(P2 p, P2 a, P2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Douglas-Peucker: marks the points of [i, j] that must stay for the line to keep within the tolerance.
void simplificar(const std::vector<P2>& pts, size_t i, size_t j, std::vector<bool>& manter) {
    if (j <= i + 1) return;
    double maior = -1;
    size_t k = i;
    for (size_t m = i + 1; m < j; ++m) {
        const double d = distanciaAoSegmento(pts[m], pts[i], pts[j]);
        if (d > maior) maior = d, k = m;
    }
    if (maior <= TOLERANCIA_CURVA) return;
    manter[k] = true;
    simplificar(pts, i, k, manter);
    simplificar(pts, k, j, manter);
}

// ----------------------------------------------------------------------------------------------------------
// The graph

struct Aresta {
    size_t a = 0, b = 0;  // vertex indices
    float largura = 1;
    int sentido = 0;  // relative to a -> b
    bool servico = false;
    std::vector<Limite> limites;
};

struct UniaoConjuntos {
    std::vector<size_t> pai;
    explicit UniaoConjuntos(size_t n) : pai(n) { std::iota(pai.begin(), pai.end(), size_t{0}); }
    size_t raiz(size_t i) {
        while (pai[i] != i) i = pai[i] = pai[pai[i]];
        return i;
    }
    bool unir(size_t a, size_t b) {
        a = raiz(a), b = raiz(b);
        if (a == b) return false;
        if (b < a) std::swap(a, b);
        pai[b] = a;
        return true;
    }
};

// Whether the truck may drive the road from a to b at the start (its direction and the limits it exceeds).
bool aberta(const Aresta& r, bool deAParaB, int minutoInicio) {
    if (r.sentido == 1 && !deAParaB) return false;
    if (r.sentido == -1 && deAParaB) return false;
    for (const Limite& l : r.limites) {
        if (l.hora * 60 + l.minuto > minutoInicio) continue;
        if ((l.tipo == "peso" && PESO_CAMIAO > l.valor) || (l.tipo == "altura" && ALTURA_CAMIAO > l.valor) ||
            (l.tipo == "largura" && LARGURA_CAMIAO > l.valor))
            return false;
    }
    return true;
}

// The vertices of the largest part in which the truck can drive from every junction to every other.
std::vector<bool> maiorParteForte(size_t n, const std::vector<Aresta>& arestas, int minutoInicio) {
    std::vector<std::vector<size_t>> ida(n), volta(n);
    for (const Aresta& r : arestas) {
        if (aberta(r, true, minutoInicio)) ida[r.a].push_back(r.b), volta[r.b].push_back(r.a);
        if (aberta(r, false, minutoInicio)) ida[r.b].push_back(r.a), volta[r.a].push_back(r.b);
    }
    // Kosaraju, without recursion.
    std::vector<size_t> ordem;
    std::vector<bool> visto(n, false);
    for (size_t s = 0; s < n; ++s) {
        if (visto[s]) continue;
        std::vector<std::pair<size_t, size_t>> pilha{{s, 0}};
        visto[s] = true;
        while (!pilha.empty()) {
            auto& [v, k] = pilha.back();
            if (k < ida[v].size()) {
                const size_t w = ida[v][k++];
                if (!visto[w]) visto[w] = true, pilha.push_back({w, 0});
            } else {
                ordem.push_back(v);
                pilha.pop_back();
            }
        }
    }
    std::vector<size_t> parte(n, SIZE_MAX);
    std::vector<size_t> tamanhos;
    for (size_t i = n; i-- > 0;) {
        const size_t s = ordem[i];
        if (parte[s] != SIZE_MAX) continue;
        const size_t id = tamanhos.size();
        tamanhos.push_back(0);
        std::vector<size_t> pilha{s};
        parte[s] = id;
        while (!pilha.empty()) {
            const size_t v = pilha.back();
            pilha.pop_back();
            ++tamanhos[id];
            for (size_t w : volta[v])
                if (parte[w] == SIZE_MAX) parte[w] = id, pilha.push_back(w);
        }
    }
    std::vector<bool> manter(n, false);
    if (tamanhos.empty()) return manter;
    const size_t maior = size_t(std::max_element(tamanhos.begin(), tamanhos.end()) - tamanhos.begin());
    for (size_t v = 0; v < n; ++v) manter[v] = parte[v] == maior;
    return manter;
}

// A place's name as a map field: no commas (the field separator), no control bytes, no blanks at the ends,
// cut to MAX_NOME bytes at a character boundary.
std::string nomeDeCampo(const std::string& nome) {
    std::string s;
    for (unsigned char ch : nome) {
        if (ch == ',' || ch == ';' || ch == ' ') {
            if (!s.empty() && s.back() != ' ') s += ' ';
        } else if (ch >= 0x20 && ch != 0x7F) {
            s += char(ch);
        }
    }
    s = aparar(s);
    if (s.size() > MAX_NOME) {
        size_t corte = MAX_NOME;
        while (corte > 0 && (static_cast<unsigned char>(s[corte]) & 0xC0) == 0x80) --corte;
        s = aparar(s.substr(0, corte));
    }
    return s;
}

std::string numero(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

const Cor PALETA[] = {{1, 0, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

struct NodoFinal {
    double x = 0, y = 0, z = 0;
    int ix = 0, iy = 0, iz = 0;
    size_t grau = 0;
    std::string nome;
    std::string ponto;  // delivery point name, empty when none
};

struct RamoFinal {
    size_t a = 0, b = 0;  // final node indices
    std::string nome;
    float largura = 1;
    int sentido = 0;
    std::vector<Limite> limites;
};

std::string textoDoMapa(const std::vector<NodoFinal>& nodos, const std::vector<RamoFinal>& ramos,
                        size_t inicio, const std::vector<std::tuple<size_t, bool, bool, int>>& encomendas,
                        const OpcoesImportacao& o, size_t& numRestricoes) {
    std::string t = std::to_string(nodos.size()) + "\n";
    size_t cor = 0;
    for (size_t i = 0; i < nodos.size(); ++i) {
        const NodoFinal& n = nodos[i];
        Cor c{0, 1, 0};
        if (i == inicio)
            c = {1, 1, 1};
        else if (!n.ponto.empty())
            c = PALETA[cor++ % std::size(PALETA)];
        t += n.nome + "," + std::to_string(n.ix) + "," + std::to_string(n.iy) + "," + std::to_string(n.iz) +
             "," + (n.ponto.empty() ? "0," + n.nome : "1," + n.ponto) + "," + std::to_string(RAIO_NODO) +
             "," + numero(c.r) + "," + numero(c.g) + "," + numero(c.b) + "\n";
    }
    // A two-way road with a weight, height or width limit becomes two one-way roads, each with the limit at
    // its inicio end: a value reaches the planner only there, and it closes only that direction. A speed
    // limit closes nothing and stays at inicio of the one road.
    std::string linhasRamos, linhasRestricoes;
    size_t numRamos = 0;
    numRestricoes = 0;
    auto restricao = [&](const std::string& ramo, bool inicio, const Limite& l) {
        linhasRestricoes += ramo + "," + (inicio ? "1," : "0,") + l.tipo + "," + numero(l.valor) + "," +
                            std::to_string(l.hora) + "," + std::to_string(l.minuto) + "\n";
        ++numRestricoes;
    };
    for (const RamoFinal& r : ramos) {
        size_t a = r.a, b = r.b;
        if (r.sentido == -1) std::swap(a, b);
        const bool comValor = std::any_of(r.limites.begin(), r.limites.end(), [](const Limite& l) {
            return l.tipo == "peso" || l.tipo == "altura" || l.tipo == "largura";
        });
        const bool dividir = r.sentido == 0 && comValor;
        const int sentidos = dividir ? 2 : 1;
        for (int s = 0; s < sentidos; ++s) {
            const std::string nome = s == 0 ? r.nome : r.nome + "v";
            const size_t de = s == 0 ? a : b, para = s == 0 ? b : a;
            linhasRamos +=
                nome + "," + nodos[de].nome + "," + nodos[para].nome + "," + numero(r.largura) + ",0,0\n";
            ++numRamos;
            if (r.sentido != 0 || dividir) restricao(nome, false, {"sentido", -1, 0, 0});
            for (const Limite& l : r.limites) {
                restricao(nome, true, l);
                // A closure without a value closes both ways of a two-way road.
                if (l.valor == -1 && !dividir && r.sentido == 0) restricao(nome, false, l);
            }
        }
    }
    t += std::to_string(numRamos) + "\n" + linhasRamos;
    t += std::to_string(numRestricoes) + "\n" + linhasRestricoes;
    t += "1\nKR-25-01," + nodos[inicio].nome + "," + numero(PESO_CAMIAO) + "," + numero(LARGURA_CAMIAO) +
         "," + numero(ALTURA_CAMIAO) + "," + numero(VELOCIDADE_CAMIAO) + "\n";
    t += std::to_string(encomendas.size()) + "\n";
    for (size_t k = 0; k < encomendas.size(); ++k) {
        const auto& [no, explosivo, inflamavel, forma] = encomendas[k];
        t += "e" + std::to_string(k + 1) + "," + nodos[no].nome + "," + (explosivo ? "1" : "0") + "," +
             (inflamavel ? "1" : "0") + "," + std::to_string(forma) + "\n";
    }
    t += "1\n" + std::to_string(o.hora) + "," + std::to_string(o.minuto) + "\n";
    t += std::string("1\n0,") + (o.nublado ? "1" : "0") + "\n";
    return t;
}

}  // namespace

MapaImportado construirMapa(const DadosOsm& dados, const OpcoesImportacao& opcoes) {
    MapaImportado saida;
    Contagens& c = saida.contagens;
    std::vector<Estrada> lista = estradas(dados, c);
    if (lista.empty()) throw ErroImportacao("no road a truck may drive in the box");

    // The projection's centre: the box's, else the middle of the roads.
    Projeccao proj;
    if (opcoes.caixa) {
        proj.lon0 = (opcoes.caixa->oeste + opcoes.caixa->leste) / 2;
        proj.lat0 = (opcoes.caixa->sul + opcoes.caixa->norte) / 2;
    } else {
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const Estrada& e : lista)
            for (int64_t id : e.nos) {
                const NoOsm& n = dados.nos.at(id);
                x0 = std::min(x0, n.lon), x1 = std::max(x1, n.lon), y0 = std::min(y0, n.lat),
                y1 = std::max(y1, n.lat);
            }
        proj.lon0 = (x0 + x1) / 2, proj.lat0 = (y0 + y1) / 2;
    }
    proj.cosLat = std::cos(proj.lat0 * PI / 180);

    // The game frames and lights maps the size of its own; a larger town is cut to the square of that size
    // round its middle: the box's centre, else the median of its named places (the shops gather in the
    // centre), else the middle of its roads.
    if (!opcoes.caixa) {
        std::vector<double> lons, lats;
        for (const LugarOsm& l : dados.lugares)
            if (l.entrega) lons.push_back(l.lon), lats.push_back(l.lat);
        if (lons.size() >= 2) {
            // The median; with an even count, the mean of the two middle values.
            auto mediana = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                const size_t m = v.size() / 2;
                return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
            };
            const double lon = mediana(lons), lat = mediana(lats);
            const auto [x, y] = proj.unidades(lon, lat);
            if (std::abs(x) < LADO_MAXIMO && std::abs(y) < LADO_MAXIMO) {
                proj.lon0 = lon, proj.lat0 = lat;
                proj.cosLat = std::cos(proj.lat0 * PI / 180);
            }
        }
    }
    {
        std::vector<Estrada> cortadas;
        auto dentro = [&](int64_t id) {
            const NoOsm& n = dados.nos.at(id);
            const auto [x, y] = proj.unidades(n.lon, n.lat);
            return std::abs(x) <= LADO_MAXIMO / 2 && std::abs(y) <= LADO_MAXIMO / 2;
        };
        for (const Estrada& e : lista) {
            std::vector<int64_t> corrida;
            auto fechar = [&] {
                if (corrida.size() >= 2) {
                    Estrada parte = e;
                    parte.nos = corrida;
                    cortadas.push_back(std::move(parte));
                }
                corrida.clear();
            };
            for (int64_t id : e.nos) {
                if (dentro(id))
                    corrida.push_back(id);
                else
                    fechar();
            }
            fechar();
        }
        c.cortado =
            cortadas.size() != lista.size() || std::any_of(lista.begin(), lista.end(), [&](const Estrada& e) {
                return std::any_of(e.nos.begin(), e.nos.end(), [&](int64_t id) { return !dentro(id); });
            });
        lista = std::move(cortadas);
        if (lista.empty()) throw ErroImportacao("no road a truck may drive in the box");
    }

    // Junctions: where two ways meet, a way meets itself, or a way ends.
    std::unordered_map<int64_t, int> usos;
    for (const Estrada& e : lista) {
        for (int64_t id : e.nos) ++usos[id];
        ++usos[e.nos.front()];
        ++usos[e.nos.back()];
    }
    // Vertices: junctions and kept bends, by OSM node id.
    std::vector<int64_t> vertices;
    std::unordered_map<int64_t, size_t> indice;
    auto vertice = [&](int64_t id) {
        auto [it, novo] = indice.emplace(id, vertices.size());
        if (novo) vertices.push_back(id);
        return it->second;
    };
    std::vector<Aresta> arestas;
    for (const Estrada& e : lista) {
        size_t inicioTroco = 0;
        for (size_t k = 1; k < e.nos.size(); ++k) {
            if (usos[e.nos[k]] < 2 && k + 1 < e.nos.size()) continue;
            // The stretch [inicioTroco, k] between two junctions, its bends thinned.
            std::vector<P2> pts;
            for (size_t m = inicioTroco; m <= k; ++m) {
                const NoOsm& n = dados.nos.at(e.nos[m]);
                auto [x, y] = proj.unidades(n.lon, n.lat);
                pts.push_back({x, y});
            }
            std::vector<bool> manter(pts.size(), false);
            manter.front() = manter.back() = true;
            if (e.nos[inicioTroco] == e.nos[k] && pts.size() > 2) {
                manter[pts.size() / 2] = true;  // a loop back to its own junction keeps its far side
                simplificar(pts, 0, pts.size() / 2, manter);
                simplificar(pts, pts.size() / 2, pts.size() - 1, manter);
            } else {
                simplificar(pts, 0, pts.size() - 1, manter);
            }
            size_t anterior = vertice(e.nos[inicioTroco]);
            for (size_t m = 1; m < pts.size(); ++m) {
                if (!manter[m]) continue;
                const int64_t id = e.nos[inicioTroco + m];
                if (m + 1 < pts.size() && !indice.count(id)) ++c.curvas;
                const size_t v = vertice(id);
                arestas.push_back({anterior, v, e.largura, e.sentido, e.servico, e.limites});
                anterior = v;
            }
            inicioTroco = k;
        }
    }

    // Positions in map units, then junctions that come too close merged until none does.
    const size_t nv = vertices.size();
    std::vector<P2> pos(nv);
    for (size_t i = 0; i < nv; ++i) {
        const NoOsm& n = dados.nos.at(vertices[i]);
        auto [x, y] = proj.unidades(n.lon, n.lat);
        pos[i] = {x, y};
    }
    UniaoConjuntos grupos(nv);
    std::vector<P2> centro = pos;
    for (bool mudou = true; mudou;) {
        mudou = false;
        // Centres of the current groups on a grid of cells as wide as the merging distance.
        std::map<std::pair<long, long>, std::vector<size_t>> grelha;
        std::vector<size_t> raizes;
        for (size_t i = 0; i < nv; ++i)
            if (grupos.raiz(i) == i) {
                raizes.push_back(i);
                const P2 p{std::round(centro[i].x), std::round(centro[i].y)};
                grelha[{long(std::floor(p.x / DISTANCIA_MINIMA)), long(std::floor(p.y / DISTANCIA_MINIMA))}]
                    .push_back(i);
            }
        for (size_t r : raizes) {
            const P2 p{std::round(centro[r].x), std::round(centro[r].y)};
            const long gx = long(std::floor(p.x / DISTANCIA_MINIMA)),
                       gy = long(std::floor(p.y / DISTANCIA_MINIMA));
            for (long dx = -1; dx <= 1; ++dx)
                for (long dy = -1; dy <= 1; ++dy) {
                    const auto it = grelha.find({gx + dx, gy + dy});
                    if (it == grelha.end()) continue;
                    for (size_t s : it->second) {
                        if (s <= r) continue;
                        const P2 q{std::round(centro[s].x), std::round(centro[s].y)};
                        if (std::hypot(q.x - p.x, q.y - p.y) < DISTANCIA_MINIMA && grupos.unir(r, s))
                            mudou = true;
                    }
                }
        }
        // New centres: the mean of each group's members.
        std::vector<P2> soma(nv);
        std::vector<size_t> conta(nv, 0);
        for (size_t i = 0; i < nv; ++i) {
            const size_t g = grupos.raiz(i);
            soma[g].x += pos[i].x, soma[g].y += pos[i].y, ++conta[g];
        }
        for (size_t i = 0; i < nv; ++i)
            if (conta[i]) centro[i] = {soma[i].x / double(conta[i]), soma[i].y / double(conta[i])};
    }

    // Roads between groups; a pair joined twice becomes one road (the wider, open the ways either was).
    std::map<std::pair<size_t, size_t>, Aresta> unicas;
    for (const Aresta& r : arestas) {
        size_t a = grupos.raiz(r.a), b = grupos.raiz(r.b);
        if (a == b) continue;
        int sentido = r.sentido;
        if (b < a) std::swap(a, b), sentido = -sentido;
        auto [it, novo] = unicas.try_emplace({a, b}, Aresta{a, b, r.largura, sentido, r.servico, r.limites});
        if (novo) continue;
        Aresta& u = it->second;
        u.largura = std::max(u.largura, r.largura);
        if (u.sentido != sentido) u.sentido = 0;
        u.servico = u.servico && r.servico;
        // Limits only where every way between the pair has them: another way there stays open.
        std::vector<Limite> comuns;
        for (const Limite& l : u.limites)
            for (const Limite& m : r.limites)
                if (l.tipo == m.tipo && l.hora == m.hora && l.minuto == m.minuto)
                    comuns.push_back({l.tipo, std::max(l.valor, m.valor), l.hora, l.minuto});
        u.limites = comuns;
    }
    std::vector<Aresta> juntas;
    for (auto& [par, r] : unicas) juntas.push_back(std::move(r));

    // Dead-end stubs made only of service roads are dropped, then the largest part the truck can drive round.
    std::vector<bool> vivo(nv, false);
    for (const Aresta& r : juntas) vivo[r.a] = vivo[r.b] = true;
    for (bool mudou = true; mudou;) {
        mudou = false;
        std::vector<size_t> grau(nv, 0);
        std::vector<bool> soServico(nv, true);
        for (const Aresta& r : juntas) {
            if (!vivo[r.a] || !vivo[r.b]) continue;
            ++grau[r.a], ++grau[r.b];
            if (!r.servico) soServico[r.a] = soServico[r.b] = false;
        }
        for (size_t v = 0; v < nv; ++v)
            if (vivo[v] && grau[v] <= 1 && soServico[v]) vivo[v] = false, mudou = true, ++c.descartados;
    }
    std::vector<Aresta> vivas;
    for (const Aresta& r : juntas)
        if (vivo[r.a] && vivo[r.b]) vivas.push_back(r);
    const int minutoInicio = opcoes.hora * 60 + opcoes.minuto;
    const std::vector<bool> forte = maiorParteForte(nv, vivas, minutoInicio);
    size_t grupoCount = 0;
    for (size_t v = 0; v < nv; ++v) {
        if (grupos.raiz(v) == v) ++grupoCount;
        if (grupos.raiz(v) == v && vivo[v] && !forte[v]) ++c.descartados;
    }
    c.fundidos = nv - grupoCount;

    // Final junctions, named in reading order (north to south, west to east).
    std::vector<size_t> escolhidos;
    for (size_t v = 0; v < nv; ++v)
        if (forte[v] && vivo[v]) escolhidos.push_back(v);
    if (escolhidos.size() < 2) throw ErroImportacao("no road a truck may drive in the box");
    std::sort(escolhidos.begin(), escolhidos.end(), [&](size_t a, size_t b) {
        const long ya = std::lround(centro[a].y), yb = std::lround(centro[b].y);
        const long xa = std::lround(centro[a].x), xb = std::lround(centro[b].x);
        return std::tie(yb, xa, a) < std::tie(ya, xb, b);
    });
    std::unordered_map<size_t, size_t> final;
    std::vector<NodoFinal> nodos;
    for (size_t v : escolhidos) {
        final[v] = nodos.size();
        NodoFinal n;
        n.x = centro[v].x, n.y = centro[v].y;
        n.ix = int(std::lround(n.x)), n.iy = int(std::lround(n.y));
        n.nome = "n" + std::to_string(nodos.size() + 1);
        nodos.push_back(n);
    }
    // Heights: each junction takes the tagged height nearest to it (flat when nothing is tagged).
    {
        std::vector<std::pair<P2, double>> alturas;
        double minimo = 1e18;
        for (size_t i = 0; i < nv; ++i) {
            const NoOsm& n = dados.nos.at(vertices[i]);
            if (!n.temEle) continue;
            alturas.push_back({pos[i], n.ele});
            minimo = std::min(minimo, n.ele);
        }
        if (!alturas.empty())
            for (NodoFinal& n : nodos) {
                double melhor = 1e18, ele = minimo;
                for (const auto& [p, e] : alturas)
                    if (double d = std::hypot(p.x - n.x, p.y - n.y); d < melhor) melhor = d, ele = e;
                n.iz = int(std::lround((ele - minimo) / METROS_POR_UNIDADE));
            }
    }
    std::vector<RamoFinal> ramos;
    for (const Aresta& r : vivas) {
        if (!forte[r.a] || !forte[r.b]) continue;
        RamoFinal f{final.at(r.a), final.at(r.b), "", r.largura, r.sentido, r.limites};
        std::sort(f.limites.begin(), f.limites.end());
        ramos.push_back(std::move(f));
    }
    std::sort(ramos.begin(), ramos.end(),
              [](const RamoFinal& p, const RamoFinal& q) { return std::tie(p.a, p.b) < std::tie(q.a, q.b); });
    for (size_t i = 0; i < ramos.size(); ++i) {
        ramos[i].nome = "r" + std::to_string(i + 1);
        ++nodos[ramos[i].a].grau, ++nodos[ramos[i].b].grau;
        if (ramos[i].sentido != 0) ++c.sentidoUnico;
    }

    // The nearest junction to a point, within the distance a place may be from its road.
    auto maisProximo = [&](double lon, double lat, double& distancia) -> std::optional<size_t> {
        auto [x, y] = proj.unidades(lon, lat);
        std::optional<size_t> melhor;
        distancia = METROS_ATE_LUGAR / METROS_POR_UNIDADE;
        for (size_t i = 0; i < nodos.size(); ++i)
            if (double d = std::hypot(nodos[i].x - x, nodos[i].y - y); d < distancia)
                distancia = d, melhor = i;
        return melhor;
    };

    // The depot: the post office or industrial area nearest the town's middle, else the most central junction
    // where three or more roads meet.
    double mx = 0, my = 0;
    for (const NodoFinal& n : nodos) mx += n.x, my += n.y;
    mx /= double(nodos.size()), my /= double(nodos.size());
    std::optional<size_t> inicio;
    double melhorCentro = 1e18;
    std::vector<const LugarOsm*> lugares;
    for (const LugarOsm& l : dados.lugares) lugares.push_back(&l);
    std::sort(lugares.begin(), lugares.end(),
              [](const LugarOsm* a, const LugarOsm* b) { return a->id < b->id; });
    for (const LugarOsm* l : lugares) {
        if (!l->deposito) continue;
        double d;
        if (auto no = maisProximo(l->lon, l->lat, d)) {
            const double centro = std::hypot(nodos[*no].x - mx, nodos[*no].y - my);
            if (centro < melhorCentro) melhorCentro = centro, inicio = no;
        }
    }
    if (!inicio) {
        for (size_t i = 0; i < nodos.size(); ++i) {
            const double d = std::hypot(nodos[i].x - mx, nodos[i].y - my) + (nodos[i].grau >= 3 ? 0 : 1e9);
            if (d < melhorCentro) melhorCentro = d, inicio = i;
        }
    }

    // Delivery points: the closest place and junction pairs first, each place and each junction used once, so
    // a place whose nearest junction went to a closer place takes the next free one; names kept unique.
    std::vector<std::tuple<double, size_t, size_t>> pares;  // distance, place, junction
    for (size_t k = 0; k < lugares.size(); ++k) {
        const LugarOsm* l = lugares[k];
        if (!l->entrega || nomeDeCampo(l->nome).empty()) continue;
        auto [x, y] = proj.unidades(l->lon, l->lat);
        for (size_t i = 0; i < nodos.size(); ++i) {
            const double d = std::hypot(nodos[i].x - x, nodos[i].y - y);
            if (i != *inicio && d < METROS_ATE_LUGAR / METROS_POR_UNIDADE) pares.emplace_back(d, k, i);
        }
    }
    std::sort(pares.begin(), pares.end());
    std::map<size_t, const LugarOsm*> porNodo;
    std::set<size_t> lugarUsado;
    for (const auto& [d, k, i] : pares) {
        if (lugarUsado.count(k) || porNodo.count(i)) continue;
        lugarUsado.insert(k);
        porNodo[i] = lugares[k];
    }
    std::set<std::string> usados;
    for (auto& [no, lugar] : porNodo) {
        const std::string base = nomeDeCampo(lugar->nome);
        std::string nome = base;
        for (int k = 2; usados.count(emMinusculas(nome)); ++k) nome = base + " " + std::to_string(k);
        usados.insert(emMinusculas(nome));
        nodos[no].ponto = nome;
    }
    if (porNodo.size() < 2)
        throw ErroImportacao(
            "fewer than 2 named places (shop, amenity, craft, office) near the roads of the box");
    c.pontos = porNodo.size();

    // Parcels: N delivery points spread over the town (far from the depot and from each other, with a seeded
    // nudge), each with a seeded shape.
    Acaso acaso(opcoes.semente * 0x9E3779B97F4A7C15ull + 25);
    std::vector<size_t> candidatos;
    for (const auto& [no, lugar] : porNodo) candidatos.push_back(no);
    std::vector<double> pesoAcaso;
    for (size_t k = 0; k < candidatos.size(); ++k) pesoAcaso.push_back(0.7 + 0.6 * acaso.real());
    std::vector<size_t> destinos;
    const size_t quantas = std::min<size_t>(size_t(std::max(opcoes.encomendas, 0)), candidatos.size());
    std::vector<bool> usado(candidatos.size(), false);
    while (destinos.size() < quantas) {
        double melhor = -1;
        size_t escolha = 0;
        for (size_t k = 0; k < candidatos.size(); ++k) {
            if (usado[k]) continue;
            const NodoFinal& n = nodos[candidatos[k]];
            double d = std::hypot(n.x - nodos[*inicio].x, n.y - nodos[*inicio].y);
            for (size_t j : destinos) d = std::min(d, std::hypot(n.x - nodos[j].x, n.y - nodos[j].y));
            d *= pesoAcaso[k];
            if (d > melhor) melhor = d, escolha = k;
        }
        usado[escolha] = true;
        destinos.push_back(candidatos[escolha]);
    }
    std::vector<std::tuple<size_t, bool, bool, int>> encomendas;
    for (size_t no : destinos) encomendas.emplace_back(no, false, false, 1 + acaso.inteiro(7));

    // One hazardous parcel when some road is closed to its kind, for a point it can still reach.
    bool explosivo = false, inflamavel = false;
    for (const RamoFinal& r : ramos)
        for (const Limite& l : r.limites)
            explosivo |= l.tipo == "explosivo", inflamavel |= l.tipo == "inflamavel";
    size_t numRestricoes = 0;
    if (explosivo || inflamavel) {
        for (auto& e : encomendas) {
            std::get<1>(e) = explosivo;
            std::get<2>(e) = !explosivo;
            const MapaLido prova =
                lerMapaDeTexto(textoDoMapa(nodos, ramos, *inicio, encomendas, opcoes, numRestricoes));
            if (pontosInalcancaveis(prova).empty()) {
                c.perigosa = true;
                break;
            }
            std::get<1>(e) = std::get<2>(e) = false;
        }
    }
    saida.texto = textoDoMapa(nodos, ramos, *inicio, encomendas, opcoes, numRestricoes);
    const MapaLido lido = lerMapaDeTexto(saida.texto);
    c.nodos = lido.nodos.size();
    c.ramos = lido.ramos.size();
    c.restricoes = lido.restricoes.size();
    c.encomendas = lido.encomendas.size();
    return saida;
}

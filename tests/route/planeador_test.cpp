// tests/route/planeador_test.cpp — the game's route planner (data/exemplo.pl) through the real engine,
// checked against an independent C++ reference: Dijkstra between delivery points and Held-Karp over their
// order, with the restriction rules re-implemented here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <string>

#include "apoio_rota.h"
#include "gerador_mapas.h"
#include "route/base_conhecimento.h"
#include "route/gps.h"
#include "route/nomes_prolog.h"

namespace {

// INF marks unreachable nodes in dijkstra, unfilled Held-Karp states and the failure result of
// optimo, vizinhoMaisProximo and comprimento. The code tests it with == INF, which holds because
// adding a finite length to infinity stays infinity.
constexpr double INF = std::numeric_limits<double>::infinity();

// Distance as the knowledge base writes it: 32-bit float steps, then 6 significant digits.
double distanciaEscrita(const Nodo& a, const Nodo& b) {
    // The differences, squares and sum are taken in float, so the rounding matches a
    // single-precision computation and not a double one.
    const float dx = b.posX - a.posX, dy = b.posY - a.posY, dz = b.posZ - a.posZ;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    char texto[32];
    // "%.6g" keeps six significant digits, so sqrt(500) = 22.36068 becomes "22.3607". Reading that
    // text back gives the reference the same rounded lengths that the planner adds up.
    std::snprintf(texto, sizeof texto, "%.6g", double(d));
    return std::strtod(texto, nullptr);
}

// The map as the rules see it at one moment: the roads that may be driven in each direction.
struct Referencia {
    // Indexed by a node's position in mapa.nodos. Parallel roads give several entries for one
    // pair, and comprimento takes the cheapest of them.
    std::vector<std::vector<std::pair<int, double>>> arcos;  // from node: (to node, length)
    // Stays -1 when no node carries the truck's start id.
    int inicio = -1;
    // Sorted and free of duplicates because it is copied from a std::set. Target q here is row and
    // column q + 1 of custos.
    std::vector<int> alvos;  // delivery nodes still to visit, without the start node
    // Lower-cased ids in mapa.nodos order, so an index found here is also a node index.
    std::vector<std::string> nomes;

    // minuto is added to the map's clock. entregues holds lower-cased sender ids whose parcels no
    // longer count.
    Referencia(const MapaLido& mapa, int minuto, const std::set<std::string>& entregues) {
        const size_t n = mapa.nodos.size();
        arcos.resize(n);
        for (const auto& no : mapa.nodos) nomes.push_back(emMinusculas(no->idNodo));
        // Only the first truck and the first clock are used. at() throws when the map has none.
        const Camiao& camiao = *mapa.camioes.at(0);
        for (size_t i = 0; i < n && inicio < 0; ++i)
            if (mapa.nodos[i]->idNodo == camiao.noInicio) inicio = static_cast<int>(i);
        std::vector<const Encomenda*> restantes;
        for (const auto& e : mapa.encomendas)
            if (!entregues.count(emMinusculas(e->idEmissor))) restantes.push_back(e.get());
        // Takes a pointer to a bool member of Encomenda and is true when any parcel still aboard
        // has that flag. Once such parcels are delivered, their kind stops closing roads.
        const auto algumaDe = [&restantes](bool Encomenda::*tipo) {
            return std::any_of(restantes.begin(), restantes.end(),
                               [tipo](const Encomenda* e) { return e->*tipo; });
        };
        const Relogio& relogio = *mapa.relogios.at(0);
        // Minutes since midnight, wrapped at 1440. A 9:45 clock plus 45 gives 630 (10:30). A 10:00
        // clock plus 24*60+30 = 1470 gives 2070 % 1440 = 630 as well.
        const int agora = (relogio.hora * 60 + relogio.minuto + minuto) % 1440;
        // Restriction r closes its road's direction when active now and its kind says so.
        const auto fecha = [&](const Restricao& r) {
            // A restriction holds from its hour until midnight and has no end time. With a 10:30
            // restriction and a 10:00 clock, minute 29 gives 629 (open), 30 gives 630 (closed),
            // and 14*60 wraps to 0 (open again).
            if (agora < r.hora * 60 + r.minuto) return false;
            // A dimension limit counts only on a restriction with inicio set and a value other
            // than -1. Otherwise that value is ignored.
            const bool temValor = r.inicio && r.valor != -1;  // the file has "_" otherwise
            // The comparison is strict, so a limit equal to the truck's measure leaves the road
            // open.
            if (r.tipo == "largura") return temValor && camiao.largura > r.valor;
            if (r.tipo == "altura") return temValor && camiao.altura > r.valor;
            if (r.tipo == "peso") return temValor && camiao.peso > r.valor;
            if (r.tipo == "explosivo") return algumaDe(&Encomenda::explosivo);
            if (r.tipo == "inflamavel") return algumaDe(&Encomenda::inflamavel);
            // Any other kind, such as velocidade or an unknown word, never closes a road.
            return false;
        };
        for (const auto& ramo : mapa.ramos) {
            // Roads with an unresolved end (negative index) or with both ends on one node are left
            // out of the graph entirely.
            if (ramo->indiceNodo1 < 0 || ramo->indiceNodo2 < 0 || ramo->indiceNodo1 == ramo->indiceNodo2)
                continue;
            bool ida = true, volta = true;
            for (const auto& r : mapa.restricoes) {
                // Road ids are compared without regard to case. A closing restriction with inicio
                // set removes node1→node2; one without it removes node2→node1. Several
                // restrictions can close both directions.
                if (emMinusculas(r->idRamo) != emMinusculas(ramo->idRamo) || !fecha(*r)) continue;
                (r->inicio ? ida : volta) = false;
            }
            const int a = ramo->indiceNodo1, b = ramo->indiceNodo2;
            // Both directions of a road share one length.
            const double d = distanciaEscrita(*mapa.nodos[size_t(a)], *mapa.nodos[size_t(b)]);
            if (ida) arcos[size_t(a)].push_back({b, d});
            if (volta) arcos[size_t(b)].push_back({a, d});
        }
        std::set<int> conjunto;
        // Each remaining parcel adds its destination node, matched by exact id. A parcel for the
        // start node adds nothing, and a destination that matches no node is dropped.
        for (const Encomenda* e : restantes) {
            for (size_t i = 0; i < n; ++i) {
                if (mapa.nodos[i]->idNodo == e->destino && static_cast<int>(i) != inicio) {
                    conjunto.insert(static_cast<int>(i));
                    break;
                }
            }
        }
        alvos.assign(conjunto.begin(), conjunto.end());
    }

    // Dijkstra with lazy deletion needs non-negative lengths, which Euclidean distances are.
    // Unreached nodes keep INF.
    std::vector<double> dijkstra(int origem) const {
        std::vector<double> dist(arcos.size(), INF);
        using Item = std::pair<double, int>;
        // std::greater<> turns the queue into a min-heap ordered by (distance, node).
        std::priority_queue<Item, std::vector<Item>, std::greater<>> fila;
        dist[size_t(origem)] = 0;
        fila.push({0, origem});
        while (!fila.empty()) {
            auto [d, u] = fila.top();
            fila.pop();
            // An outdated entry, pushed before a shorter distance was found, is skipped.
            if (d > dist[size_t(u)]) continue;
            for (auto [v, w] : arcos[size_t(u)]) {
                if (d + w < dist[size_t(v)]) {
                    dist[size_t(v)] = d + w;
                    fila.push({d + w, v});
                }
            }
        }
        return dist;
    }

    // Costs between the start (row 0) and the delivery points (rows 1..k).
    std::vector<std::vector<double>> custos() const {
        // pontos[0] is the start and pontos[i] is alvos[i-1]. c[i][j] is the shortest distance
        // from pontos[i] to pontos[j], found with one Dijkstra per point. Roads can be one-way, so
        // c may be asymmetric.
        std::vector<int> pontos{inicio};
        pontos.insert(pontos.end(), alvos.begin(), alvos.end());
        std::vector<std::vector<double>> c;
        for (int p : pontos) {
            const std::vector<double> d = dijkstra(p);
            std::vector<double> linha;
            for (int q : pontos) linha.push_back(d[size_t(q)]);
            c.push_back(linha);
        }
        return c;
    }

    // The shortest open route from the start through every delivery point (Held-Karp); INF when none.
    double optimo() const {
        const auto c = custos();
        const size_t k = alvos.size();
        // With no targets the empty route costs 0, and no table is built.
        if (k == 0) return 0;
        // melhor[m][j] is the cheapest route from the start that visits exactly the target set m
        // and ends at target j. The table has 2^k rows, so k = 16 gives 65536 rows of 16.
        std::vector<std::vector<double>> melhor(size_t(1) << k, std::vector<double>(k, INF));
        // For a single target, the route goes straight from the start.
        for (size_t j = 0; j < k; ++j) melhor[size_t(1) << j][j] = c[0][j + 1];
        // Increasing m works because each extension m2 has one more bit than m and so is larger,
        // which means every state is final before it is extended.
        for (size_t m = 1; m < melhor.size(); ++m) {
            for (size_t j = 0; j < k; ++j) {
                // Skips states whose end j is outside m, and states not yet reachable.
                if (!(m >> j & 1) || melhor[m][j] == INF) continue;
                for (size_t q = 0; q < k; ++q) {
                    if (m >> q & 1) continue;
                    const size_t m2 = m | size_t(1) << q;
                    melhor[m2][q] = std::min(melhor[m2][q], melhor[m][j] + c[j + 1][q + 1]);
                }
            }
        }
        // melhor.back() is the set of all targets. The route is open, so the result is the minimum
        // over end points with no return leg. Example: c[0][1]=5, c[0][2]=8, c[1][2]=3, c[2][1]=4
        // give {1,2} ending at 2 as 5+3=8, and ending at 1 as 8+4=12, so the result is 8.
        return *std::min_element(melhor.back().begin(), melhor.back().end());
    }

    // Nearest neighbour from the start over shortest-path costs.
    double vizinhoMaisProximo() const {
        // Here actual is a row of c: 0 is the start and q + 1 is target q.
        const auto c = custos();
        std::vector<bool> feito(alvos.size(), false);
        size_t actual = 0;
        double total = 0;
        for (size_t passo = 0; passo < alvos.size(); ++passo) {
            size_t escolha = 0;
            double menor = INF;
            for (size_t q = 0; q < alvos.size(); ++q) {
                // The strict < makes the lowest index win a tie.
                if (!feito[q] && c[actual][q + 1] < menor) menor = c[actual][q + 1], escolha = q;
            }
            // Greedy stops with INF as soon as no unvisited target is reachable from the current
            // one, even when another order would reach them all.
            if (menor == INF) return INF;
            feito[escolha] = true;
            total += menor;
            actual = escolha + 1;
        }
        return total;
    }

    // Length of a route given by node names, or an explanation of why it is no valid route.
    double comprimento(const std::vector<std::string>& rota, std::string& erro) const {
        // The route lists only the nodes after the start, so the walk begins at inicio.
        int actual = inicio;
        double total = 0;
        std::set<int> visitados;
        for (const auto& nomeEscrito : rota) {
            const std::string nome = nomeSemAspas(nomeEscrito);
            const auto it = std::find(nomes.begin(), nomes.end(), nome);
            // The comma expression sets erro and returns INF.
            if (it == nomes.end()) return erro = "unknown node " + nome, INF;
            const int proximo = static_cast<int>(it - nomes.begin());
            double passo = INF;
            // The cheapest arc still open from actual to the next node.
            for (auto [v, w] : arcos[size_t(actual)])
                if (v == proximo) passo = std::min(passo, w);
            if (passo == INF) return erro = "no open road " + nomes[size_t(actual)] + " -> " + nome, INF;
            total += passo;
            // Passing through a delivery node counts as visiting it, wherever that happens in the
            // route.
            visitados.insert(proximo);
            actual = proximo;
        }
        for (int alvo : alvos)
            if (!visitados.count(alvo))
                return erro = "delivery node " + nomes[size_t(alvo)] + " not visited", INF;
        // A route that is not empty must end on a target. An empty route passes only when alvos is
        // empty, because otherwise the check above has already failed.
        if (!rota.empty() && std::find(alvos.begin(), alvos.end(), actual) == alvos.end())
            return erro = "the route does not end at a delivery point", INF;
        return total;
    }
};

// Runs the game's planner on a map text, in a scratch folder, through the GPS query of the game.
class Planeador : public ::testing::Test {
  protected:
    // Writes the rules and the map into the scratch folder, writes the knowledge base bc.pl from
    // the parsed map, builds the graph and asks pedirPercurso for the route from the truck's
    // start. The answer is a list of node names, and the no-route checks here expect its first
    // entry to start with "!".
    std::vector<std::string> planear(const std::string& textoMapa, int minuto,
                                     const std::vector<std::string>& entregues = {},
                                     std::string* resposta = nullptr) {
        pasta_.escrever("exemplo.pl", regras_);
        pasta_.escrever("mapa.txt", textoMapa);
        MapaLido mapa = lerMapa("mapa.txt");
        // EXPECT rather than ASSERT, so an unplayable map is reported and planning still runs.
        EXPECT_EQ(motivoMapaInjogavel(mapa), "");
        escreverBaseConhecimento(mapa, "bc.pl");
        // Nodes and roads are moved out of mapa. Only mapa.camioes is read after this line.
        const Grafo grafo{std::move(mapa.nodos), std::move(mapa.ramos)};
        Lista<Encomenda> lista;
        for (const auto& id : entregues) {
            // Each delivered parcel is passed with only its sender id set.
            lista.push_back(std::make_unique<Encomenda>());
            lista.back()->idEmissor = id;
        }
        const Nodo* inicio = grafo.nodo(grafo.indiceNodo(mapa.camioes.at(0)->noInicio));
        return pedirPercurso(minuto, motor_, *inicio, lista, resposta);
    }

    // Planner against reference on one map; returns false (with a failure) when they disagree.
    void compararComOptimo(const std::string& textoMapa, int minuto,
                           const std::vector<std::string>& entregues, const std::string& rotulo) {
        std::string resposta;
        const std::vector<std::string> rota = planear(textoMapa, minuto, entregues, &resposta);
        // The file is read again because planear's copy lost its nodes to the graph.
        MapaLido mapa = lerMapa("mapa.txt");
        std::set<std::string> feitos;
        for (const auto& e : entregues) feitos.insert(emMinusculas(e));
        const Referencia ref(mapa, minuto, feitos);
        const double optimo = ref.optimo();
        // When the reference finds no route, the planner must answer with a "!" line. The map then
        // counts in semRota.
        if (optimo == INF) {
            ASSERT_FALSE(rota.empty()) << rotulo;
            EXPECT_EQ(rota.front().substr(0, 1), "!") << rotulo << ": the reference finds no route\n"
                                                      << resposta;
            ++semRota;
            return;
        }
        // Otherwise the planner must give a route that is valid on the reference's own arcs,
        // within a relative 1e-6 of the optimum, or an absolute 1e-6 when the optimum is below 1.
        ASSERT_FALSE(rota.empty() || rota.front().starts_with("!")) << rotulo << "\n" << resposta;
        std::string erro;
        const double comprimento = ref.comprimento(rota, erro);
        ASSERT_NE(comprimento, INF) << rotulo << ": " << erro << "\n" << resposta;
        EXPECT_NEAR(comprimento, optimo, 1e-6 * std::max(1.0, optimo)) << rotulo << "\n" << resposta;
        ++optimos;
    }

    // Members are built in declaration order, so the scratch folder is the working directory
    // before the engine starts. The engine is destroyed before the folder is removed.
    PastaDeTrabalho pasta_;
    std::string regras_ = regrasDoJogo();
    Int386w motor_;
    // Counters for one test. Each TEST_F gets a new fixture, so they start at 0 every time.
    int optimos = 0, semRota = 0;
};

TEST_F(Planeador, RouteIsOptimalOnGeneratedMaps) {
    ASSERT_FALSE(regras_.empty());
    constexpr int MAPAS = 27;
    for (int k = 0; k < MAPAS; ++k) {
        OpcoesMapa o;
        // Integer division spreads node counts from 20 to 200: k = 13 gives 20 + 90 = 110, and k =
        // 26 gives 200. Point counts cycle from 4 to 12.
        o.nodos = 20 + k * 180 / (MAPAS - 1);
        o.pontos = 4 + k % 9;
        o.encomendasExtra = k % 4;
        o.semente = 1000 + static_cast<uint32_t>(k);
        compararComOptimo(gerarMapa(o), 0, {},
                          std::to_string(o.nodos) + " nodes, " + std::to_string(o.pontos) + " points, seed " +
                              std::to_string(o.semente));
    }
    // Every map must come out optimal, so none may be without a route.
    EXPECT_EQ(optimos, MAPAS);
    std::printf("optimal on %d of %d generated maps\n", optimos, MAPAS);
}

TEST_F(Planeador, RestrictionsAreObeyedOnGeneratedMaps) {
    constexpr int MAPAS = 16;
    for (int k = 0; k < MAPAS; ++k) {
        OpcoesMapa o;
        // Node counts run from 20 to 200 in steps of 12, with a restriction for every second node.
        o.nodos = 20 + k * 12;
        o.pontos = 4 + k % 9;
        o.restricoes = o.nodos / 2;
        o.cargaPerigosa = 0.25;
        o.semente = 2000 + static_cast<uint32_t>(k);
        const std::string texto = gerarMapa(o);
        // Offsets reach 1455 at k = 15, past a full day, so the clock's wrap at midnight is
        // exercised.
        const int minuto = (k * 97) % 1500;
        // Some parcels already delivered: their kinds no longer close roads.
        const std::vector<std::string> entregues =
            k % 2 ? std::vector<std::string>{"E0", "e1"} : std::vector<std::string>{};
        compararComOptimo(texto, minuto, entregues, "restricted map, seed " + std::to_string(o.semente));
    }
    std::printf("restricted maps: %d optimal routes, %d without a route (both sides agree)\n", optimos,
                semRota);
    // On the maps not counted here, the two sides only have to agree that no route exists.
    EXPECT_GT(optimos, MAPAS / 2);
}

// Beyond 12 delivery points the order is heuristic: still a valid route, never worse than nearest neighbour.
TEST_F(Planeador, HeuristicBeyondTwelvePoints) {
    for (int pontos : {13, 14, 15, 16, 18, 22, 27}) {
        OpcoesMapa o;
        o.nodos = 120;
        o.pontos = pontos;
        o.encomendasExtra = 0;
        o.semente = 3000 + static_cast<uint32_t>(pontos);
        std::string resposta;
        const auto rota = planear(gerarMapa(o), 0, {}, &resposta);
        const Referencia ref(lerMapa("mapa.txt"), 0, {});
        std::string erro;
        const double comprimento = ref.comprimento(rota, erro);
        ASSERT_NE(comprimento, INF) << pontos << " points: " << erro << "\n" << resposta;
        EXPECT_LE(comprimento, ref.vizinhoMaisProximo() + 1e-6) << pontos;
        // Held-Karp needs 2^k table rows, so the optimum is computed only up to 16 points (65536
        // rows).
        if (pontos <= 16) {
            const double optimo = ref.optimo();
            // The percentage gap: a heuristic of 102 against an optimum of 100 prints +2.00%.
            std::printf("%d points: heuristic %.4f, optimum %.4f (%+.2f%%)\n", pontos, comprimento, optimo,
                        100 * (comprimento / optimo - 1));
        }
    }
}

// A small town: from S the short way to the shop T is S-M1-T (a1, a2), the long way S-M2-T (b1, b2). S, T
// and M2 are delivery points; M1 is not.
std::string vila(const std::string& restricoes, const std::string& encomendas = "1\nE1,T,0,0,1\n",
                 const std::string& relogio = "10,0", const std::string& ramoA1 = "a1,S,M1") {
    // Restrictions are counted by line feeds, so each one passed in must end in '\n'. An empty
    // string gives a count of 0.
    const int n = static_cast<int>(std::count(restricoes.begin(), restricoes.end(), '\n'));
    // ramoA1 lets a case write the first road as M1,S instead of S,M1. That reverses which
    // direction a restriction's inicio flag closes.
    return "4\nS,0,0,0,1,deposito,2,1,0,0\nM1,10,0,0,0,m1,2,0,1,0\nT,20,0,0,1,loja,2,0,0,1\n"
           "M2,10,30,0,1,m2,2,1,1,0\n4\n" +
           ramoA1 + "\na2,M1,T\nb1,S,M2\nb2,M2,T\n" + std::to_string(n) + "\n" + restricoes +
           "1\nAA-11-22,S,10,2.5,3,80\n" + encomendas + "1\n" + relogio + "\n1\n0,0\n";
}

struct CasoVila {
    const char* nome;
    std::string mapa;
    int minuto;
    std::vector<std::string> entregues;
    // Expected names after the start, in lower case.
    std::vector<std::string> rota;
};

using Rota = std::vector<std::string>;
// CURTA goes by M1, LONGA by M2, and both end at the shop T.
const Rota CURTA{"m1", "t"};
const Rota LONGA{"m2", "t"};

TEST_F(Planeador, RestrictionRules) {
    // The second parcel E2 brings the hazard aboard. Delivering it, as in "explosives delivered",
    // reopens the road.
    const std::string explosiva = "2\nE1,T,0,0,1\nE2,T,1,0,1\n";
    const std::string inflamavel = "2\nE1,T,0,0,1\nE2,T,0,1,1\n";
    const CasoVila casos[] = {
        {"no restriction", vila(""), 0, {}, CURTA},
        {"inicio closes first to second", vila("a1,1,largura,2,0,0\n"), 0, {}, LONGA},
        {"inicio leaves second to first open",
         vila("a1,1,largura,2,0,0\n", "1\nE1,T,0,0,1\n", "10,0", "a1,M1,S"),
         0,
         {},
         CURTA},
        {"fim closes second to first",
         vila("a1,0,explosivo,5,0,0\n", explosiva, "10,0", "a1,M1,S"),
         0,
         {},
         LONGA},
        {"fim leaves first to second open", vila("a1,0,explosivo,5,0,0\n", explosiva), 0, {}, CURTA},
        {"fim has no value: dimensions close nothing",
         vila("a1,0,largura,1,0,0\n", "1\nE1,T,0,0,1\n", "10,0", "a1,M1,S"),
         0,
         {},
         CURTA},
        {"before the hour", vila("a1,1,largura,2,10,30\n"), 29, {}, CURTA},
        {"from the hour", vila("a1,1,largura,2,10,30\n"), 30, {}, LONGA},
        {"until the end of the day", vila("a1,1,largura,2,10,30\n"), 13 * 60 + 59, {}, LONGA},
        {"next day before the hour", vila("a1,1,largura,2,10,30\n"), 14 * 60, {}, CURTA},
        {"next day from the hour", vila("a1,1,largura,2,10,30\n"), 24 * 60 + 30, {}, LONGA},
        {"clock plus minutes", vila("a1,1,largura,2,10,30\n", "1\nE1,T,0,0,1\n", "9,45"), 44, {}, CURTA},
        {"clock plus minutes reach the hour",
         vila("a1,1,largura,2,10,30\n", "1\nE1,T,0,0,1\n", "9,45"),
         45,
         {},
         LONGA},
        {"width equal to the limit", vila("a1,1,largura,2.5,0,0\n"), 0, {}, CURTA},
        {"width above the limit", vila("a1,1,largura,2.4,0,0\n"), 0, {}, LONGA},
        {"height", vila("a1,1,altura,2.9,0,0\n"), 0, {}, LONGA},
        {"height at the limit", vila("a1,1,altura,3,0,0\n"), 0, {}, CURTA},
        {"weight", vila("a1,1,peso,9.5,0,0\n"), 0, {}, LONGA},
        {"weight at the limit", vila("a1,1,peso,10,0,0\n"), 0, {}, CURTA},
        {"no value closes nothing", vila("a1,1,peso,-1,0,0\n"), 0, {}, CURTA},
        {"speed closes nothing", vila("a1,1,velocidade,1,0,0\n"), 0, {}, CURTA},
        {"unknown kind closes nothing", vila("a1,1,ponte,1,0,0\n"), 0, {}, CURTA},
        {"explosives aboard", vila("a2,1,explosivo,_,0,0\n", explosiva), 0, {}, LONGA},
        {"explosives delivered", vila("a2,1,explosivo,_,0,0\n", explosiva), 0, {"E2"}, CURTA},
        {"explosive rule without explosives", vila("a2,1,explosivo,_,0,0\n"), 0, {}, CURTA},
        {"flammable aboard", vila("a1,1,inflamavel,0,0,0\n", inflamavel), 0, {}, LONGA},
        {"flammable rule, explosives aboard", vila("a1,1,inflamavel,0,0,0\n", explosiva), 0, {}, CURTA},
        {"restriction on a road of another name", vila("zz,1,largura,1,0,0\n"), 0, {}, CURTA},
        {"restriction names the road in capitals", vila("A1,1,largura,1,0,0\n"), 0, {}, LONGA},
    };
    // The planner must return the exact route. The reference must then find that route's length
    // equal to its own optimum within 1e-9.
    for (const auto& c : casos) {
        std::string resposta;
        EXPECT_EQ(planear(c.mapa, c.minuto, c.entregues, &resposta), c.rota) << c.nome << "\n" << resposta;
        // The independent reference agrees on the length.
        std::set<std::string> feitos;
        for (const auto& e : c.entregues) feitos.insert(emMinusculas(e));
        const Referencia ref(lerMapa("mapa.txt"), c.minuto, feitos);
        std::string erro;
        EXPECT_NEAR(ref.comprimento(c.rota, erro), ref.optimo(), 1e-9) << c.nome << " " << erro;
    }
}

struct CasoSemRota {
    const char* nome;
    std::string mapa;
    std::vector<std::string> entregues;
    // Searched in the answer's third line. The empty text in the last case always matches, so that
    // case only checks the "!".
    const char* motivo;  // part of the "!" line
};

TEST_F(Planeador, ReasonsWhenThereIsNoRoute) {
    const CasoSemRota casos[] = {
        {"both ways closed", vila("a2,1,peso,1,0,0\nb2,1,peso,1,0,0\n"), {}, "cannot be reached"},
        {"every parcel delivered", vila(""), {"E1"}, "nothing left"},
        {"parcel for a node that is no delivery point", vila("", "1\nE1,M1,0,0,1\n"), {}, "is no node"},
        {"a reachable point, then no way on",
         vila("a2,0,peso,1,0,0\nb2,0,peso,1,0,0\nb1,0,peso,1,0,0\n", "2\nE1,T,0,0,1\nE2,M1,0,0,1\n"),
         {},
         ""},
    };
    for (const auto& c : casos) {
        std::string resposta;
        const Rota rota = planear(c.mapa, 0, c.entregues, &resposta);
        ASSERT_FALSE(rota.empty()) << c.nome;
        EXPECT_EQ(rota.front().substr(0, 1), "!") << c.nome << "\n" << resposta;
        // at(2) throws when the answer has fewer than three lines.
        EXPECT_NE(linhasResposta(resposta).at(2).find(c.motivo), std::string::npos) << c.nome << "\n"
                                                                                    << resposta;
    }
}

TEST_F(Planeador, StartAndPassingDeliveryPoints) {
    // Every parcel for the start node: nothing to drive.
    std::string resposta;
    // A parcel only for the start leaves nothing to drive: an empty route and "[]" as the answer's
    // third line.
    EXPECT_EQ(planear(vila("", "1\nE1,S,0,0,1\n"), 0, {}, &resposta), Rota{}) << resposta;
    EXPECT_EQ(linhasResposta(resposta).at(2), "[]");
    // Driving through one delivery point on the way to another visits both; the route ends at the last.
    EXPECT_EQ(planear(vila("", "2\nE1,T,0,0,1\nE2,M2,0,0,1\n"), 0), (Rota{"m1", "t", "m2"}));
}

TEST_F(Planeador, UnknownStartNode) {
    // planear loads the rules and the knowledge base into the engine. The goal below then queries
    // it directly, in the order InitGoal, CallGoal, ExitGoal.
    planear(vila(""), 0);
    InitGoal(motor_.sessao, "inicio_no_tempo_clean_nos(nenhum,0).\n");
    const std::string resposta = CallGoal(motor_.sessao);
    ExitGoal(motor_.sessao);
    EXPECT_EQ(linhasResposta(resposta).at(2), "! unknown start node nenhum");
}

}  // namespace

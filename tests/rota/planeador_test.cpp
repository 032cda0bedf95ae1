// tests/rota/planeador_test.cpp — the game's route planner (data/exemplo.pl) through the real engine,
// checked against an independent C++ reference (referencia_rota.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "apoio_rota.h"
#include "gerador_mapas.h"
#include "referencia_rota.h"
#include "rota/rota.h"

namespace {

// Runs the game's planner on a map text, in a scratch folder, through the GPS query of the game.
class Planeador : public ::testing::Test {
  protected:
    std::vector<std::string> planear(const std::string& textoMapa, int minuto,
                                     const std::vector<std::string>& entregues = {},
                                     std::string* resposta = nullptr) {
        pasta_.escrever("exemplo.pl", regras_);
        pasta_.escrever("mapa.txt", textoMapa);
        MapaLido mapa = lerMapa("mapa.txt");
        EXPECT_EQ(motivoMapaInjogavel(mapa), "");
        escreverBaseConhecimento(mapa, "bc.pl");
        const Grafo grafo{std::move(mapa.nodos), std::move(mapa.ramos)};
        Lista<Encomenda> lista;
        for (const auto& id : entregues) {
            lista.push_back(std::make_unique<Encomenda>());
            lista.back()->idEmissor = id;
        }
        const Nodo* inicio = grafo.nodo(grafo.indiceNodo(mapa.camioes.at(0)->noInicio));
        return pedirPercurso(minuto, motor_, *inicio, lista, resposta);
    }

    // The delivery points the answer says the route leaves out, sorted.
    static std::vector<std::string> foraDaResposta(const std::string& resposta) {
        std::vector<std::string> fora;
        for (const auto& nome : pontosInalcancaveis(resposta)) fora.push_back(nomeSemAspas(nome));
        std::sort(fora.begin(), fora.end());
        return fora;
    }

    // Planner against reference on one map: the same stops left out, and a valid route of the optimal length.
    void compararComOptimo(const std::string& textoMapa, int minuto,
                           const std::vector<std::string>& entregues, const std::string& rotulo) {
        std::string resposta;
        const std::vector<std::string> rota = planear(textoMapa, minuto, entregues, &resposta);
        std::set<std::string> feitos;
        for (const auto& e : entregues) feitos.insert(emMinusculas(e));
        const Referencia ref(lerMapa("mapa.txt"), minuto, feitos);
        const Referencia::Resultado optimo = ref.optimo();
        if (optimo.comprimento == INF || (ref.alvos.empty() && !optimo.fora.empty())) {
            ASSERT_FALSE(rota.empty()) << rotulo;
            EXPECT_EQ(rota.front().substr(0, 1), "!") << rotulo << ": the reference reaches no stop\n"
                                                      << resposta;
            ++semRota;
            return;
        }
        ASSERT_FALSE(rota.empty() || rota.front().starts_with("!")) << rotulo << "\n" << resposta;
        EXPECT_EQ(foraDaResposta(resposta), optimo.fora) << rotulo << "\n" << resposta;
        std::string erro;
        const double comprimento = ref.comprimento(rota, erro, optimo.fora);
        ASSERT_NE(comprimento, INF) << rotulo << ": " << erro << "\n" << resposta;
        EXPECT_NEAR(comprimento, optimo.comprimento, 1e-6 * std::max(1.0, optimo.comprimento))
            << rotulo << "\n"
            << resposta;
        ++optimos;
        if (!optimo.fora.empty()) ++parciais;
    }

    PastaDeTrabalho pasta_;
    std::string regras_ = regrasDoJogo();
    Int386w motor_;
    int optimos = 0, semRota = 0, parciais = 0;
};

TEST_F(Planeador, RouteIsOptimalOnGeneratedMaps) {
    ASSERT_FALSE(regras_.empty());
    constexpr int MAPAS = 27;
    for (int k = 0; k < MAPAS; ++k) {
        OpcoesMapa o;
        o.nodos = 20 + k * 180 / (MAPAS - 1);
        o.pontos = 4 + k % 9;
        o.encomendasExtra = k % 4;
        o.semente = 1000 + static_cast<uint32_t>(k);
        compararComOptimo(gerarMapa(o), 0, {},
                          std::to_string(o.nodos) + " nodes, " + std::to_string(o.pontos) + " points, seed " +
                              std::to_string(o.semente));
    }
    EXPECT_EQ(optimos, MAPAS);
    std::printf("optimal on %d of %d generated maps\n", optimos, MAPAS);
}

TEST_F(Planeador, RestrictionsAreObeyedOnGeneratedMaps) {
    constexpr int MAPAS = 16;
    for (int k = 0; k < MAPAS; ++k) {
        OpcoesMapa o;
        o.nodos = 20 + k * 12;
        o.pontos = 4 + k % 9;
        o.restricoes = o.nodos / 2;
        o.cargaPerigosa = 0.25;
        o.semente = 2000 + static_cast<uint32_t>(k);
        const std::string texto = gerarMapa(o);
        const int minuto = (k * 97) % 1500;
        // Some parcels already delivered: their kinds no longer close roads.
        const std::vector<std::string> entregues =
            k % 2 ? std::vector<std::string>{"E0", "e1"} : std::vector<std::string>{};
        compararComOptimo(texto, minuto, entregues, "restricted map, seed " + std::to_string(o.semente));
    }
    std::printf("restricted maps: %d optimal routes (%d leaving stops out), %d without a route\n", optimos,
                parciais, semRota);
    EXPECT_GT(optimos, MAPAS / 2);
}

// Roads closed to explosives or flammables on maps full of both: each leg may use what the cargo still on
// board allows, and the order is still the best one.
TEST_F(Planeador, CargoClosuresOnGeneratedMaps) {
    constexpr int MAPAS = 24;
    for (int k = 0; k < MAPAS; ++k) {
        OpcoesMapa o;
        o.nodos = 16 + k * 4;
        o.pontos = 3 + k % 10;
        o.encomendasExtra = k % 3;
        o.restricoes = o.nodos / 3 + k % 5;
        o.soCarga = true;
        o.cargaPerigosa = 0.3;
        o.semente = 5000 + static_cast<uint32_t>(k);
        compararComOptimo(gerarMapa(o), 0, {}, "cargo map, seed " + std::to_string(o.semente));
    }
    std::printf("cargo maps: %d optimal routes (%d leaving stops out), %d without a route\n", optimos,
                parciais, semRota);
    EXPECT_GT(optimos, MAPAS / 2);
}

// Beyond 12 stops the order is heuristic: still a valid route under the same rules, never worse than nearest
// neighbour, and leaving out no more than nearest neighbour does.
TEST_F(Planeador, HeuristicBeyondTwelvePoints) {
    struct Caso {
        int pontos;
        int restricoes;
    };
    const Caso casos[] = {{13, 0}, {14, 0},  {15, 0},  {16, 0},  {18, 0},  {22, 0},
                          {27, 0}, {13, 40}, {14, 50}, {16, 60}, {20, 60}, {27, 80}};
    for (const auto& [pontos, restricoes] : casos) {
        OpcoesMapa o;
        o.nodos = 120;
        o.pontos = pontos;
        o.encomendasExtra = 0;
        o.restricoes = restricoes;
        o.soCarga = true;
        o.cargaPerigosa = restricoes ? 0.3 : 0;
        o.semente = 3000 + static_cast<uint32_t>(pontos + restricoes);
        const std::string rotulo =
            std::to_string(pontos) + " points, " + std::to_string(restricoes) + " cargo restrictions";
        std::string resposta;
        const auto rota = planear(gerarMapa(o), 0, {}, &resposta);
        const Referencia ref(lerMapa("mapa.txt"), 0, {});
        const Referencia::Resultado vizinho = ref.vizinhoMaisProximo();
        ASSERT_NE(vizinho.comprimento, INF);
        EXPECT_EQ(foraDaResposta(resposta), vizinho.fora) << rotulo << "\n" << resposta;
        std::string erro;
        const double comprimento = ref.comprimento(rota, erro, vizinho.fora);
        ASSERT_NE(comprimento, INF) << rotulo << ": " << erro << "\n" << resposta;
        EXPECT_LE(comprimento, vizinho.comprimento + 1e-6) << rotulo;
        if (pontos <= 16) {
            const Referencia::Resultado optimo = ref.optimo();
            if (optimo.fora == vizinho.fora)
                std::printf("%s: heuristic %.4f, optimum %.4f (%+.2f%%)\n", rotulo.c_str(), comprimento,
                            optimo.comprimento, 100 * (comprimento / optimo.comprimento - 1));
        }
    }
}

// A small town: from S the short way to the shop T is S-M1-T (a1, a2), the long way S-M2-T (b1, b2). S, T
// and M2 are delivery points; M1 is not.
std::string vila(const std::string& restricoes, const std::string& encomendas = "1\nE1,T,0,0,1\n",
                 const std::string& relogio = "10,0", const std::string& ramoA1 = "a1,S,M1") {
    const int n = static_cast<int>(std::count(restricoes.begin(), restricoes.end(), '\n'));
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
    std::vector<std::string> rota;
};

using Rota = std::vector<std::string>;
const Rota CURTA{"m1", "t"};
const Rota LONGA{"m2", "t"};

TEST_F(Planeador, RestrictionRules) {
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
    for (const auto& c : casos) {
        std::string resposta;
        EXPECT_EQ(planear(c.mapa, c.minuto, c.entregues, &resposta), c.rota) << c.nome << "\n" << resposta;
        // The independent reference agrees on the length.
        std::set<std::string> feitos;
        for (const auto& e : c.entregues) feitos.insert(emMinusculas(e));
        const Referencia ref(lerMapa("mapa.txt"), c.minuto, feitos);
        std::string erro;
        EXPECT_NEAR(ref.comprimento(c.rota, erro), ref.optimo().comprimento, 1e-9) << c.nome << " " << erro;
    }
}

// A line a - b - c (r1, r2) with the truck at a; b and c are delivery points pb and pc, a is not one.
std::string linha(const std::string& encomendas,
                  const std::string& restricoes = "r2,1,explosivo,-1,0,0\nr2,0,explosivo,-1,0,0\n") {
    const int n = static_cast<int>(std::count(restricoes.begin(), restricoes.end(), '\n'));
    return "3\na,0,0,0,0,xa,2,1,0,0\nb,10,0,0,1,pb,2,0,1,0\nc,20,0,0,1,pc,2,0,0,1\n2\nr1,a,b\nr2,b,c\n" +
           std::to_string(n) + "\n" + restricoes + "1\nAA-00-00,a,10,2.5,3,80\n" + encomendas +
           "1\n9,0\n1\n0,0\n";
}

// The town with a detour: N (40, 0) joins M1 to M2 (c1, c2), a second way into M2 besides b1.
std::string rodeio(const std::string& restricoes, const std::string& encomendas) {
    const int n = static_cast<int>(std::count(restricoes.begin(), restricoes.end(), '\n'));
    return "5\nS,0,0,0,1,deposito,2,1,0,0\nM1,10,0,0,0,m1,2,0,1,0\nT,20,0,0,1,loja,2,0,0,1\n"
           "M2,10,30,0,1,m2,2,1,1,0\nN,40,0,0,0,n,2,0,1,0\n6\na1,S,M1\na2,M1,T\nb1,S,M2\nb2,M2,T\nc1,M1,N\n"
           "c2,N,M2\n" +
           std::to_string(n) + "\n" + restricoes + "1\nAA-11-22,S,10,2.5,3,80\n" + encomendas +
           "1\n10,0\n1\n0,0\n";
}

// A fork: the truck at s, the delivery points pa at a (xa to the east) and pb at b (xb to the west), each at
// the end of its own road. The parcel for a is flammable and the one for b explosive; the road back from a
// is closed to explosives and the one back from b to flammables.
std::string bifurcacao(int xa, int xb) {
    return "3\ns,0,0,0,0,xs,2,1,0,0\na," + std::to_string(xa) + ",0,0,1,pa,2,0,1,0\nb,-" +
           std::to_string(xb) +
           ",0,0,1,pb,2,0,0,1\n2\nra,s,a\nrb,s,b\n2\nra,0,explosivo,-1,0,0\nrb,0,inflamavel,-1,0,0\n"
           "1\nAA-00-00,s,10,2.5,3,80\n2\ne1,a,0,1,1\ne2,b,1,0,1\n1\n9,0\n1\n0,0\n";
}

struct CasoCarga {
    const char* nome;
    std::string mapa;
    std::vector<std::string> entregues;
    Rota rota;
    std::vector<std::string> fora;  // the delivery points named on the line after the route
};

// What is on board decides which roads each leg may use; delivery points out of reach are left out and named.
TEST_F(Planeador, CargoOnBoardAndPartialRoutes) {
    const std::string fechadaExplosivos = "b2,1,explosivo,-1,0,0\nb2,0,explosivo,-1,0,0\n";
    const std::string fechadaInflamaveis = "b2,1,inflamavel,-1,0,0\nb2,0,inflamavel,-1,0,0\n";
    const std::string tSemEntrada = "a2,1,peso,1,0,0\nb2,1,peso,1,0,0\n";
    const CasoCarga casos[] = {
        {"explosive unloaded at b opens b-c", linha("2\ne1,b,1,0,1\ne2,c,0,0,1\n"), {}, {"b", "c"}, {}},
        {"explosive bound for c never gets past b", linha("2\ne1,b,0,0,1\ne2,c,1,0,1\n"), {}, {"b"}, {"pc"}},
        {"that explosive delivered", linha("2\ne1,b,0,0,1\ne2,c,1,0,1\n"), {"E2"}, {"b"}, {}},
        {"a flammable closure lets explosives by",
         linha("2\ne1,b,0,0,1\ne2,c,1,0,1\n", "r2,1,inflamavel,-1,0,0\n"),
         {},
         {"b", "c"},
         {}},
        {"road open after the last explosive stop",
         vila(fechadaExplosivos, "2\nE1,T,0,0,1\nE2,M2,1,0,1\n"),
         {},
         LONGA,
         {}},
        {"road closed while another explosive is on board",
         vila(fechadaExplosivos, "2\nE1,T,1,0,1\nE2,M2,1,0,1\n"),
         {},
         {"m1", "t", "m1", "s", "m2"},
         {}},
        {"road open after the last flammable stop",
         vila(fechadaInflamaveis, "2\nE1,T,0,0,1\nE2,M2,0,1,1\n"),
         {},
         LONGA,
         {}},
        {"flammable cargo passes an explosive closure",
         vila(fechadaExplosivos, "2\nE1,T,0,0,1\nE2,M2,0,1,1\n"),
         {},
         {"m1", "t", "m2"},
         {}},
        {"explosive for the start node is off board",
         vila("a2,1,explosivo,-1,0,0\n", "2\nE1,T,0,0,1\nE2,S,1,0,1\n"),
         {},
         CURTA,
         {}},
        {"explosive for a junction without delivery point stays on board",
         vila("a2,1,explosivo,-1,0,0\n", "2\nE1,T,0,0,1\nE2,M1,1,0,1\n"),
         {},
         LONGA,
         {"m1"}},
        {"one delivery point cut off",
         vila(tSemEntrada, "2\nE1,T,0,0,1\nE2,M2,0,0,1\n"),
         {},
         {"m2"},
         {"loja"}},
        {"parcel for a junction without delivery point",
         vila("", "2\nE1,T,0,0,1\nE2,M1,0,0,1\n"),
         {},
         CURTA,
         {"m1"}},
        {"parcel for no node", vila("", "2\nE1,T,0,0,1\nE2,ZZ,0,0,1\n"), {}, CURTA, {"zz"}},
        // T is out of reach by weight and its explosive stays on board: M2 is reached the long way round
        // by M1 and N, not over S-M2, which is closed to explosives.
        {"the explosive of a stop out of reach keeps a road closed",
         rodeio("a2,1,peso,1,0,0\nb2,1,peso,1,0,0\nb1,1,explosivo,-1,0,0\n", "2\nE1,T,1,0,1\nE2,M2,0,0,1\n"),
         {},
         {"m1", "n", "m2"},
         {"loja"}},
        // Either stop can be made alone, never both: after pa the cargo for pb closes the only way back, and
        // after pb the cargo for pa does. Of the two single-stop routes the shorter is taken.
        {"of two routes with as many stops the shorter", bifurcacao(10, 20), {}, {"a"}, {"pb"}},
        {"of two routes with as many stops the shorter, mirrored", bifurcacao(20, 10), {}, {"b"}, {"pa"}},
    };
    for (const auto& c : casos) {
        std::string resposta;
        EXPECT_EQ(planear(c.mapa, 0, c.entregues, &resposta), c.rota) << c.nome << "\n" << resposta;
        EXPECT_EQ(foraDaResposta(resposta), c.fora) << c.nome << "\n" << resposta;
        // The independent reference agrees on the length and on what is left out.
        std::set<std::string> feitos;
        for (const auto& e : c.entregues) feitos.insert(emMinusculas(e));
        const Referencia ref(lerMapa("mapa.txt"), 0, feitos);
        const Referencia::Resultado optimo = ref.optimo();
        EXPECT_EQ(optimo.fora, c.fora) << c.nome;
        std::string erro;
        EXPECT_NEAR(ref.comprimento(c.rota, erro, c.fora), optimo.comprimento, 1e-9) << c.nome << " " << erro;
    }
}

struct CasoSemRota {
    const char* nome;
    std::string mapa;
    std::vector<std::string> entregues;
    const char* motivo;  // the "!" line
};

TEST_F(Planeador, ReasonsWhenThereIsNoRoute) {
    const CasoSemRota casos[] = {
        {"both ways closed",
         vila("a2,1,peso,1,0,0\nb2,1,peso,1,0,0\n"),
         {},
         "! no delivery point can be reached: loja"},
        {"every parcel delivered", vila(""), {"E1"}, "! nothing left to deliver"},
        {"parcel for a node that is no delivery point",
         vila("", "1\nE1,M1,0,0,1\n"),
         {},
         "! no delivery point can be reached: m1"},
        {"the explosive on board closes the only way",
         linha("1\ne2,c,1,0,1\n"),
         {},
         "! no delivery point can be reached: pc"},
        {"two left out",
         vila("", "2\nE1,M1,0,0,1\nE2,ZZ,0,0,1\n"),
         {},
         "! no delivery point can be reached: m1, zz"},
        // T cannot be entered by weight, so its explosive stays on board and closes S-M2, M2's only way in.
        {"the explosive of a stop out of reach stays on board",
         vila("a2,1,peso,1,0,0\nb2,1,peso,1,0,0\nb1,1,explosivo,-1,0,0\n", "2\nE1,T,1,0,1\nE2,M2,0,0,1\n"),
         {},
         "! no delivery point can be reached: loja, m2"},
    };
    for (const auto& c : casos) {
        std::string resposta;
        planear(c.mapa, 0, c.entregues, &resposta);
        EXPECT_EQ(linhasResposta(resposta).at(2), c.motivo) << c.nome << "\n" << resposta;
    }
}

TEST_F(Planeador, StartAndPassingDeliveryPoints) {
    // Every parcel for the start node: nothing to drive.
    std::string resposta;
    EXPECT_EQ(planear(vila("", "1\nE1,S,0,0,1\n"), 0, {}, &resposta), Rota{}) << resposta;
    EXPECT_EQ(linhasResposta(resposta).at(2), "[]");
    EXPECT_EQ(linhasResposta(resposta).at(3), "[]");
    // Driving through one delivery point on the way to another visits both; the route ends at the last.
    EXPECT_EQ(planear(vila("", "2\nE1,T,0,0,1\nE2,M2,0,0,1\n"), 0), (Rota{"m1", "t", "m2"}));
}

TEST_F(Planeador, UnknownStartNode) {
    planear(vila(""), 0);
    InitGoal(motor_.sessao, "inicio_no_tempo_clean_nos(nenhum,0).\n");
    const std::string resposta = CallGoal(motor_.sessao);
    ExitGoal(motor_.sessao);
    EXPECT_EQ(linhasResposta(resposta).at(2), "! unknown start node nenhum");
}

}  // namespace

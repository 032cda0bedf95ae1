// tests/tools/korva_mapa_test.cpp — the korva-mapa tool as a map author runs it: output lines and exit
// status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "comando.h"
#include "mapa_exemplo.h"
#include "rota/apoio_rota.h"
#include "rota/rota.h"

namespace {

const std::string FERRAMENTA = std::string(KORVA_BINARY_DIR) + "/tools/korva-mapa";
const std::string REGRAS = std::string(KORVA_SOURCE_DIR) + "/data/exemplo.pl";

using Resultado = ResultadoComando;

// korva-mapa with its standard output and error together.
Resultado correr(const std::string& argumentos) {
    return correrComando(FERRAMENTA + " " + argumentos + " 2>&1");
}

// The example map with one line replaced (1-based), or with lines inserted before it.
std::string exemploCom(int linha, const std::string& texto, bool inserir = false) {
    std::vector<std::string> linhas = dividirCampos(MAPA_EXEMPLO, '\n');
    if (inserir)
        linhas.insert(linhas.begin() + (linha - 1), texto);
    else
        linhas.at(size_t(linha - 1)) = texto;
    std::string saida;
    for (const auto& l : linhas) saida += l + "\n";
    return saida;
}

std::string substituir(std::string texto, const std::string& de, const std::string& para) {
    const size_t i = texto.find(de);
    if (i != std::string::npos) texto.replace(i, de.size(), para);
    return texto;
}

const std::string SEM_CAMIAO = substituir(MAPA_EXEMPLO, "1\nAA-11-22,A,10,2.5,3.2,80\n", "0\n");

class KorvaMapa : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(FERRAMENTA)) << "build korva-mapa first"; }
    PastaDeTrabalho pasta;
};

TEST_F(KorvaMapa, CleanMapPasses) {
    pasta.escrever("m.txt", MAPA_EXEMPLO);
    const Resultado r = correr("verificar m.txt");
    EXPECT_EQ(r.estado, 0) << r.saida;
    EXPECT_EQ(r.saida, "m.txt: ok (3 nodes, 2 roads, 2 parcels)\n");
    // Closures that do not cut a delivery point off at the start: from a later hour, for another cargo kind,
    // one way only, and a fim end without a value.
    for (const char* restricao :
         {"R2,1,peso,1,10,0", "R2,1,inflamavel,-1,0,0", "R2,0,explosivo,-1,0,0", "R2,0,peso,-1,0,0"}) {
        pasta.escrever("m.txt", exemploCom(9, restricao));
        const Resultado limpo = correr("verificar m.txt");
        EXPECT_EQ(limpo.estado, 0) << restricao << "\n" << limpo.saida;
    }
}

struct CasoProblema {
    const char* nome;
    std::string mapa;
    std::string linha;  // expected at the start of one output line, "m.txt:N: ..."
};

TEST_F(KorvaMapa, EveryProblemWithItsLine) {
    std::string muitas = "28\n";
    for (int i = 0; i < 28; ++i) muitas += "E" + std::to_string(i) + ",B,0,0,1\n";
    const CasoProblema casos[] = {
        {"wrong field count", exemploCom(3, "B,10,0,0,1,Loja1,2,0,1"),
         "m.txt:3: nodes line has 9 fields, expected 10"},
        {"count that is not a number", exemploCom(5, "dois"),
         "m.txt:5: count line of section road segments is not"},
        {"section cut short", "3\nA,0,0,0,0,X,2,1,0,0\n", "m.txt:2: section nodes cut short: 1 of 3"},
        {"road to no node", exemploCom(7, "R2,B,Z"), "m.txt:7: road 'R2' ends at 'Z', which is no node"},
        {"parcel to no node", exemploCom(13, "E1,Q,0,0,1"),
         "m.txt:13: parcel 'E1' is bound for 'Q', which is no node"},
        {"parcel to a plain node", exemploCom(13, "E1,A,0,0,1"),
         "m.txt:13: parcel 'E1' is bound for node 'A', which is not a"},
        {"duplicate node", exemploCom(4, "B,40,40,1,1,Loja2,2,0,0,1"),
         "m.txt:4: duplicate node name 'B' (first on line 3)"},
        {"names that differ in case", exemploCom(4, "b,40,40,1,1,Loja2,2,0,0,1"),
         "m.txt:4: node name 'b' differs only in case"},
        {"name that is no plain atom", exemploCom(4, "S\xE9 Velha,10,10,1,1,Loja2,2,0,0,1"),
         "m.txt:4: node 'S\xE9 Velha' is not a plain atom"},
        {"number with leading zero", exemploCom(4, "007,10,10,1,1,Loja2,2,0,0,1"),
         "m.txt:4: node '007' reads back as"},
        {"discs touching", exemploCom(3, "B,4,0,0,1,Loja1,2,0,1,0"),
         "m.txt:3: junction disc of 'B' touches the disc of 'A'"},
        {"discs overlapping", exemploCom(4, "C,10,1,1,1,Loja2,2,0,0,1"),
         "m.txt:4: junction disc of 'C' overlaps"},
        {"restriction on no road", exemploCom(9, "R9,1,peso,5,8,30"),
         "m.txt:9: restriction on 'R9', which is no road"},
        {"unreachable delivery point", exemploCom(7, "R2,C,C"),
         "m.txt:14: no route from the start node 'A' reaches the delivery point 'Loja2' at 'C' at 9:00 with "
         "its "
         "parcels on board: the map cannot be won"},
        {"explosive parcel behind a road closed to explosives", exemploCom(9, "R2,1,explosivo,-1,0,0"),
         "m.txt:14: no route from the start node 'A' reaches the delivery point 'Loja2'"},
        {"too heavy from the start", exemploCom(9, "R1,1,peso,9,9,0"),
         "m.txt:13: no route from the start node 'A' reaches the delivery point 'Loja1'"},
        {"limit at the fim end", exemploCom(9, "R2,0,largura,2.2,8,30"),
         "m.txt:9: restriction largura on 'R2' at its fim end carries 2.2, which the planner never gets"},
        {"no truck", SEM_CAMIAO, "m.txt: the game cannot start this map"},
        {"too many parcels", substituir(MAPA_EXEMPLO, "2\nE1,B,0,0,1\nE2,C,1,0,2\n", muitas),
         "m.txt:40: 28 parcels: the bay holds at most 27"},
    };
    for (const auto& c : casos) {
        pasta.escrever("m.txt", c.mapa);
        const Resultado r = correr("verificar m.txt");
        EXPECT_EQ(r.estado, 1) << c.nome << "\n" << r.saida;
        EXPECT_NE(("\n" + r.saida).find("\n" + c.linha), std::string::npos) << c.nome << "\n" << r.saida;
    }
}

TEST_F(KorvaMapa, BaseIsTheGamesKnowledgeBase) {
    pasta.escrever("m.txt", MAPA_EXEMPLO);
    ASSERT_EQ(correr("base m.txt saida.pl").estado, 0);
    ASSERT_EQ(correr("base m.txt").estado, 0);
    Lista<Nodo> n;
    Lista<Ramo> r;
    Lista<Restricao> re;
    Lista<Camiao> c;
    Lista<Encomenda> e;
    Lista<Relogio> rl;
    Lista<Meteorologia> m;
    carregarMapa({"m.txt", "jogo.pl"}, n, r, re, c, e, rl, m);
    EXPECT_EQ(pasta.ler("saida.pl"), pasta.ler("jogo.pl"));
    EXPECT_EQ(pasta.ler("bc.pl"), pasta.ler("jogo.pl"));
}

TEST_F(KorvaMapa, RouteInDrivingOrder) {
    pasta.escrever("m.txt", MAPA_EXEMPLO);
    const Resultado r = correr("rota m.txt --regras " + REGRAS);
    EXPECT_EQ(r.estado, 0) << r.saida;
    EXPECT_EQ(r.saida, "B\nC\n");
    EXPECT_EQ(correr("rota m.txt --entregues E1 --minuto 30 --regras " + REGRAS).saida, "B\nC\n");
    EXPECT_EQ(correr("rota m.txt --entregues E2 --regras " + REGRAS).saida, "B\n");
    // Explosives closed from 9:30 on the way to C, where the explosive parcel goes: the route to B, and C
    // named.
    pasta.escrever("m.txt", exemploCom(9, "R2,1,explosivo,1,9,30"));
    EXPECT_EQ(correr("rota m.txt --minuto 29 --regras " + REGRAS).saida, "B\nC\n");
    const Resultado parcial = correr("rota m.txt --minuto 30 --regras " + REGRAS);
    EXPECT_EQ(parcial.estado, 2);
    EXPECT_EQ(parcial.saida, "B\nkorva-mapa: the route cannot reach the delivery points: loja2\n");
    EXPECT_EQ(correr("rota m.txt --minuto 30 --entregues E2 --regras " + REGRAS).estado, 0);
    // Too heavy for the only road out: no route at all, and the planner's reason.
    pasta.escrever("m.txt", exemploCom(9, "R1,1,peso,5,0,0"));
    const Resultado fechado = correr("rota m.txt --regras " + REGRAS);
    EXPECT_EQ(fechado.estado, 1);
    EXPECT_EQ(fechado.saida, "korva-mapa: no route: no delivery point can be reached: loja1, loja2\n");
    const Resultado entregue = correr("rota m.txt --minuto 30 --entregues e1,E2 --regras " + REGRAS);
    EXPECT_EQ(entregue.estado, 1);
    EXPECT_EQ(entregue.saida, "korva-mapa: no route: nothing left to deliver\n");
}

struct CasoErro {
    const char* argumentos;
    int estado;
    const char* inicio;  // start of the output
};

TEST_F(KorvaMapa, HelpAndClearErrors) {
    pasta.escrever("m.txt", MAPA_EXEMPLO);
    pasta.escrever("sem_camiao.txt", SEM_CAMIAO);
    std::filesystem::create_directory("pasta");
    const CasoErro casos[] = {
        {"", 2, "usage: korva-mapa verificar"},
        {"--help", 0, "usage: korva-mapa verificar"},
        {"desenhar m.txt", 2, "korva-mapa: unknown command 'desenhar'"},
        {"verificar --help", 0, "usage: korva-mapa verificar MAPA\n"},
        {"base --help", 0, "usage: korva-mapa base MAPA [SAIDA]\n"},
        {"rota --help", 0, "usage: korva-mapa rota MAPA"},
        {"verificar", 2, "korva-mapa: verificar takes one map file"},
        {"verificar nao.txt", 1, "korva-mapa: cannot open nao.txt: no such file"},
        {"verificar pasta", 1, "korva-mapa: cannot open pasta: it is a folder"},
        {"base nao.txt", 1, "korva-mapa: cannot open nao.txt"},
        {"base m.txt a.pl b.pl", 2, "korva-mapa: base takes"},
        {"base m.txt pasta", 1, "korva-mapa: cannot write pasta"},
        {"rota", 2, "korva-mapa: rota needs a map file"},
        {"rota nao.txt", 1, "korva-mapa: cannot open nao.txt"},
        {"rota m.txt --minuto", 2, "korva-mapa: --minuto needs"},
        {"rota m.txt --minuto -3", 2, "korva-mapa: --minuto needs"},
        {"rota m.txt --minuto 9x", 2, "korva-mapa: --minuto needs"},
        {"rota m.txt --depressa", 2, "korva-mapa: unknown option --depressa"},
        {"rota m.txt outro.txt", 2, "korva-mapa: rota takes one map file"},
        {"rota m.txt --regras nao.pl", 1, "korva-mapa: cannot open the rule file nao.pl"},
        {"rota sem_camiao.txt --regras m.txt", 1, "korva-mapa: the game cannot start sem_camiao.txt"},
    };
    for (const auto& c : casos) {
        const Resultado r = correr(c.argumentos);
        EXPECT_EQ(r.estado, c.estado) << c.argumentos << "\n" << r.saida;
        EXPECT_EQ(r.saida.rfind(c.inicio, 0), 0u) << c.argumentos << "\n" << r.saida;
    }
    EXPECT_FALSE(std::filesystem::exists("bc.pl"));
}

// Without --regras the tool finds the game's rule file by itself.
TEST_F(KorvaMapa, FindsTheRuleFileItself) {
    pasta.escrever("m.txt", MAPA_EXEMPLO);
    pasta.escrever("exemplo.pl", regrasDoJogo());
    const Resultado r = correr("rota m.txt");
    EXPECT_EQ(r.estado, 0) << r.saida;
    EXPECT_EQ(r.saida, "B\nC\n");
}

}  // namespace

// tests/rota/gps_test.cpp — the GPS query against the real engine, with small rule files that answer on cue.
#include <gtest/gtest.h>

#include <string>

#include "apoio_rota.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "rota/rota.h"

namespace {

const std::string SEM_PERCURSO = "GPS n\xC3\xA3o retornou nenhum n\xC3\xB3\n";

// A game record of its own (made current), a scratch working folder, and a map of nodes A, B, C, S'O.
class Gps : public ::testing::Test {
  protected:
    void SetUp() override {
        anterior_ = jogo;
        jogo = &jogo_;
        for (const char* nome : {"A", "B", "C", "S'O", "0", "1", "59"}) {
            auto nodo = std::make_unique<Nodo>();
            nodo->idNodo = nome;
            jogo_.mapa.grafo->nodos.push_back(std::move(nodo));
        }
        for (const char* id : {"E1", "E2", "E3", "O'X"}) {
            auto encomenda = std::make_unique<Encomenda>();
            encomenda->idEmissor = id;
            encomenda->destino = "B";
            jogo_.viagem.encomendas.push_back(std::move(encomenda));
        }
        jogo_.viagem.nodoActual = no("A");
        escreverBase();
    }
    void TearDown() override { jogo = anterior_; }

    Nodo* no(const std::string& nome) { return jogo_.mapa.grafo->nodo(jogo_.mapa.grafo->indiceNodo(nome)); }
    void escreverBase() {
        exportarBaseConhecimento("bc.pl", jogo_.mapa.grafo->nodos, jogo_.mapa.grafo->ramos,
                                 jogo_.mapa.restricoes, jogo_.viagem.camioes, jogo_.viagem.encomendas,
                                 jogo_.mapa.relogios);
    }
    // A rule file whose route goal runs `corpo` (No and Minuto are its arguments).
    void regras(const std::string& corpo) {
        pasta_.escrever("exemplo.pl",
                        "inicio_no_tempo_clean_nos(No, Minuto) :- _ = No-Minuto, " + corpo + ".\n");
    }
    void entregar(const std::string& id) {
        auto encomenda = std::make_unique<Encomenda>();
        encomenda->idEmissor = id;
        jogo_.viagem.entregues.push_back(std::move(encomenda));
    }
    // Runs the query and returns what it printed; `encontrou` is its answer (a route or none).
    std::string consultar() {
        testing::internal::CaptureStdout();
        encontrou = consultarGps(*jogo);
        return testing::internal::GetCapturedStdout();
    }
    bool encontrou = false;
    std::vector<std::string> percurso() const {
        std::vector<std::string> nomes;
        for (const Nodo* n : jogo_.viagem.percurso) nomes.push_back(n->idNodo);
        return nomes;
    }

    PastaDeTrabalho pasta_;
    Jogo jogo_;
    Jogo* anterior_ = nullptr;
};

using Nomes = std::vector<std::string>;

// The game's window starts the engine only after its first menu frame; a route asked before that starts it.
TEST_F(Gps, ARouteAskedBeforeTheEngineStartedStartsIt) {
    EXPECT_FALSE(Jogo(false).prolog);
    jogo_.prolog.reset();  // as the window's record is until the rest has loaded
    regras("write('[b,c]'), nl");
    EXPECT_EQ(consultar(), "");
    EXPECT_TRUE(encontrou);
    EXPECT_TRUE(jogo_.prolog);
    EXPECT_EQ(percurso(), (Nomes{"B", "C"}));
}

TEST_F(Gps, AnswerBecomesTheRouteThroughLowerCaseAndQuotedNames) {
    regras("write('[b,c,a,\\'s\\\\\\'o\\']'), nl");
    EXPECT_EQ(consultar(), "");
    EXPECT_TRUE(encontrou);
    EXPECT_EQ(percurso(), (Nomes{"B", "C", "A", "S'O"}));
}

struct CasoSemRota {
    const char* nome;
    std::string corpo;
};

// Each answer counts as no route: the message, and the previous route stays.
TEST_F(Gps, NoRouteKeepsThePreviousRoute) {
    const CasoSemRota casos[] = {
        {"empty list", "write('[]'), nl"},
        {"bang line", "write('! no way'), nl"},
        {"bang inside the list", "write('[!]'), nl"},
        {"name of no node", "write('[b,zz]'), nl"},
        {"blank after a comma", "write('[b, c]'), nl"},
        {"nothing written", "true"},
        {"goal fails", "fail"},
        {"goal raises", "throw(oops)"},
        {"route goal undefined", "nao_definido"},
    };
    for (const auto& c : casos) {
        jogo_.viagem.percurso = {no("C"), no("A")};
        regras(c.corpo);
        EXPECT_EQ(consultar(), SEM_PERCURSO) << c.nome;
        EXPECT_FALSE(encontrou) << c.nome;
        EXPECT_EQ(percurso(), (Nomes{"C", "A"})) << c.nome;
    }
    std::filesystem::remove("exemplo.pl");
    EXPECT_EQ(consultar(), SEM_PERCURSO) << "no rule file";
    EXPECT_EQ(percurso(), (Nomes{"C", "A"}));
}

// A route that leaves delivery points out is taken, and those points are named on one console line.
TEST_F(Gps, LeftOutDeliveryPointsAreNamedOnTheConsole) {
    regras("write('[b,c]'), nl, write('[loja2,\\'s\\\\\\'o\\']'), nl");
    EXPECT_EQ(consultar(), "GPS: pontos de entrega inalcan\xC3\xA7\xC3\xA1veis: loja2 s'o\n");
    EXPECT_EQ(percurso(), (Nomes{"B", "C"}));
    for (const char* depois : {"write('[]'), nl", "write(extra), nl", "true"}) {
        regras(std::string("write('[c]'), nl, ") + depois);
        EXPECT_EQ(consultar(), "") << depois;
        EXPECT_EQ(percurso(), Nomes{"C"}) << depois;
    }
}

TEST_F(Gps, StartsFromTheNextNodeWhenThereIsOne) {
    regras("writeq([No]), nl");
    consultar();
    EXPECT_EQ(percurso(), Nomes{"A"});
    jogo_.viagem.nodoSeguinte = no("S'O");
    consultar();
    EXPECT_EQ(percurso(), Nomes{"S'O"});
}

TEST_F(Gps, MinutesAreWholeMinutesOfGameTime) {
    regras("writeq([Minuto]), nl");
    const std::pair<int32_t, const char*> casos[] = {
        {0, "0"}, {59, "0"}, {60, "1"}, {119, "1"}, {3599, "59"}};
    for (const auto& [segundos, no] : casos) {
        jogo_.viagem.tempoDecorrido = segundos;
        consultar();
        EXPECT_EQ(percurso(), Nomes{no}) << segundos;
    }
}

// Delivered parcels are withdrawn after the two consults (so every query withdraws them again) and before the
// route goal, by their lower-case, quoted names; an unknown id changes nothing.
TEST_F(Gps, DeliveredParcelsAreWithdrawnBeforeEveryRouteGoal) {
    regras("findall(E, encomenda(E, _, _), Es), writeq(Es), nl");
    Nodo& inicio = *no("A");
    EXPECT_EQ(pedirPercurso(0, *jogo_.prolog, inicio, jogo_.viagem.entregues),
              (Nomes{"e1", "e2", "e3", "'o\\'x'"}));
    for (const char* id : {"E1", "e2", "X", "O'X"}) entregar(id);
    EXPECT_EQ(pedirPercurso(0, *jogo_.prolog, inicio, jogo_.viagem.entregues), Nomes{"e3"});
    EXPECT_EQ(pedirPercurso(0, *jogo_.prolog, inicio, jogo_.viagem.entregues), Nomes{"e3"});
    jogo_.viagem.entregues.clear();
    EXPECT_EQ(pedirPercurso(0, *jogo_.prolog, inicio, jogo_.viagem.entregues).size(), 4u);
}

TEST_F(Gps, AnswerTextIsHandedBackWhole) {
    regras("write('[a]'), nl, write(extra), nl");
    std::string resposta;
    const Nomes nomes = pedirPercurso(7, *jogo_.prolog, *no("A"), jogo_.viagem.entregues, &resposta);
    EXPECT_EQ(nomes, Nomes{"a"});
    EXPECT_EQ(resposta, "yes\ninicio_no_tempo_clean_nos(a,7).\n[a]\nextra\n");
    jogo_.viagem.nodoActual = no("S'O");
    pedirPercurso(7, *jogo_.prolog, *no("S'O"), jogo_.viagem.entregues, &resposta);
    EXPECT_EQ(linhasResposta(resposta).at(1), "inicio_no_tempo_clean_nos('s\\'o',7).");
}

// An installed game writes its knowledge base outside the working folder (any name: quotes, blanks) and the
// query consults that one, not a stale bc.pl where it works.
TEST_F(Gps, TheKnowledgeBaseIsConsultedFromTheWritingFolder) {
    pasta_.escrever("bc.pl", "nodo(b,0,0,0).\n");
    const std::filesystem::path escrita = pasta_.caminho() / "cache d'um jogador\\";
    std::filesystem::create_directory(escrita);
    PastasJogo pastas;
    pastas.escrita = escrita;
    definirPastasJogo(pastas);
    exportarBaseConhecimento(ficheiroEscrito("bc.pl"), jogo_.mapa.grafo->nodos, jogo_.mapa.grafo->ramos,
                             jogo_.mapa.restricoes, jogo_.viagem.camioes, jogo_.viagem.encomendas,
                             jogo_.mapa.relogios);
    regras("nodo(N, _, _, _), !, writeq([N]), nl");
    const std::string saida = consultar();
    definirPastasJogo(PastasJogo{});
    EXPECT_EQ(saida, "");
    EXPECT_EQ(percurso(), Nomes{"A"});
}

// The game's own rule file on the worked example map, once as it is and once with the road to C closed to the
// explosive parcel that goes there.
TEST(GpsNoJogo, RealPlannerOnTheExampleMap) {
    const std::string mapa =
        "3\nA,0,0,0,0,Armazem,2,1,0,0\nB,10,0,0,1,Loja1,2,0,1,0\nC,10,10,1,1,Loja2,2,0,0,1\n"
        "2\nR1,A,B,3,0,1\nR2,B,C\n1\nR2,1,RESTRICAO,50,8,30\n1\nAA-11-22,A,10,2.5,3.2,80\n"
        "2\nE1,B,0,0,1\nE2,C,1,0,2\n1\n9,0\n1\n0,1\n";
    const struct {
        const char* restricao;
        std::vector<std::string> rota;
        const char* consola;
    } casos[] = {{"velocidade", {"B", "C"}, ""},
                 {"explosivo", {"B"}, "GPS: pontos de entrega inalcan\xC3\xA7\xC3\xA1veis: loja2\n"}};
    PastaDeTrabalho pasta;
    pasta.escrever("exemplo.pl", regrasDoJogo());
    for (const auto& c : casos) {
        std::string texto = mapa;
        texto.replace(texto.find("RESTRICAO"), 9, c.restricao);
        pasta.escrever("mapa.txt", texto);
        Jogo local;
        Jogo* anterior = jogo;
        jogo = &local;
        carregarMapa({"mapa.txt", "bc.pl"}, local.mapa.grafo->nodos, local.mapa.grafo->ramos,
                     local.mapa.restricoes, local.viagem.camioes, local.viagem.encomendas,
                     local.mapa.relogios, local.mapa.meteorologia);
        local.viagem.nodoActual = local.mapa.grafo->nodo(0);
        testing::internal::CaptureStdout();
        consultarGps(*jogo);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.consola) << c.restricao;
        std::vector<std::string> nomes;
        for (const Nodo* n : local.viagem.percurso) nomes.push_back(n->idNodo);
        EXPECT_EQ(nomes, c.rota) << c.restricao;
        jogo = anterior;
    }
}

}  // namespace

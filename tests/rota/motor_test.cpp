// tests/rota/motor_test.cpp — the embedded Prolog engine's answer contract, sessions and safety.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "apoio_rota.h"
#include "motor_prolog.h"
#include "rota/rota.h"

namespace {

// Sends one goal the way the game does and returns the copied answer.
std::string perguntar(const Int386w& motor, const std::string& objectivo) {
    InitGoal(motor.sessao, objectivo.c_str());
    const char* texto = CallGoal(motor.sessao);
    std::string resposta = texto ? texto : "";
    ExitGoal(motor.sessao);
    return resposta;
}

class Motor : public ::testing::Test {
  protected:
    void TearDown() override { definirLimiteObjectivo(10); }
    Int386w motor;
};

TEST_F(Motor, LoadsAndGivesASession) {
    EXPECT_GT(motor.sessao, 0);
    EXPECT_EQ(motor.erro, 0);
    EXPECT_FALSE(directorioSwiProlog().empty());
}

struct CasoResposta {
    const char* objectivo;
    const char* esperada;
};

// Line 1 yes/no, line 2 the goal without its line end, then the goal's own output.
TEST_F(Motor, AnswerHasStatusGoalAndOutput) {
    const CasoResposta casos[] = {
        {"true.\n", "yes\ntrue.\n"},
        {"fail.\n", "no\nfail.\n"},
        {"write(ola), nl.\n", "yes\nwrite(ola), nl.\nola\n"},
        {"X = [a,b], writeq(X), nl.\n", "yes\nX = [a,b], writeq(X), nl.\n[a,b]\n"},
        {"member(X, [1,2,3]), write(X), nl.\n",
         "yes\nmember(X, [1,2,3]), write(X), nl.\n1\n"},  // first solution
        {"write(a), fail.\n", "no\nwrite(a), fail.\na"},  // output of a failed goal is kept
        {"true.\r\n", "yes\ntrue.\n"},
    };
    for (const auto& c : casos) EXPECT_EQ(perguntar(motor, c.objectivo), c.esperada) << c.objectivo;
}

struct CasoErro {
    const char* objectivo;
    const char* fragmento;  // must appear in line 1 after "! "
};

TEST_F(Motor, ErrorsAnswerWithBangAndMessage) {
    const CasoErro casos[] = {
        {"nao_existe_predicado(1).\n", "nao_existe_predicado/1"},
        {"foo(.\n", "yntax"},
        {"X is foo + 1.\n", "foo"},
        {"atom_length(X, Y).\n", "nstantiat"},
        {"throw(minha_falha).\n", "minha_falha"},
        {"abort.\n", "abort"},
        {"consult('nao_ha.pl').\n", "nao_ha.pl"},
    };
    for (const auto& c : casos) {
        const std::vector<std::string> linhas = linhasResposta(perguntar(motor, c.objectivo));
        ASSERT_GE(linhas.size(), 2u) << c.objectivo;
        EXPECT_EQ(linhas[0].rfind("! ", 0), 0u) << linhas[0];
        EXPECT_NE(linhas[0].find(c.fragmento), std::string::npos) << linhas[0];
        EXPECT_EQ(linhas[1] + "\n", c.objectivo);
    }
    // The engine is still there afterwards.
    EXPECT_EQ(perguntar(motor, "true.\n"), "yes\ntrue.\n");
}

TEST_F(Motor, HaltDoesNotEndTheGame) {
    const std::string resposta = perguntar(motor, "halt.\n");
    EXPECT_NE(resposta.rfind("yes", 0), 0u) << resposta;
    EXPECT_EQ(perguntar(motor, "write(vivo).\n"), "yes\nwrite(vivo).\nvivo");
}

TEST_F(Motor, GoalsReadNoInput) {
    EXPECT_EQ(perguntar(motor, "read(X), writeq(X).\n"), "yes\nread(X), writeq(X).\nend_of_file");
}

// A runaway goal is stopped at the limit and answered as an error, also when it catches the interrupt; the
// next goal is not hit by a late interrupt.
TEST_F(Motor, RunawayGoalsAreStopped) {
    definirLimiteObjectivo(0.3);
    const char* objectivos[] = {
        "repeat, fail.\n",
        "catch((repeat, fail), _, true), fail.\n",
        "catch((repeat, fail), _, (repeat, fail)).\n",
        "length(L, N), N < 0.\n",
    };
    for (const char* objectivo : objectivos) {
        const std::vector<std::string> linhas = linhasResposta(perguntar(motor, objectivo));
        ASSERT_FALSE(linhas.empty());
        EXPECT_EQ(linhas[0].rfind("! ", 0), 0u) << objectivo << " -> " << linhas[0];
        EXPECT_NE(linhas[0].find("stopped"), std::string::npos) << linhas[0];
        EXPECT_EQ(perguntar(motor, "X is 6 * 7, write(X).\n"), "yes\nX is 6 * 7, write(X).\n42");
    }
}

// Prolog text is Latin-1: the 8-bit bytes of a map's names go in and come back unchanged.
TEST_F(Motor, LatinOneNamesRoundTrip) {
    PastaDeTrabalho pasta;
    pasta.escrever("nomes.pl", "% Caracteriza\xE7\xE3o\nnome('S\xE3o Jo\xE3o').\nnome(ma\xE7\xE3).\n");
    EXPECT_EQ(perguntar(motor, "consult('nomes.pl').\n").substr(0, 4), "yes\n");
    EXPECT_EQ(perguntar(motor, "forall(nome(N), (writeq(N), nl)).\n"),
              "yes\nforall(nome(N), (writeq(N), nl)).\n'S\xE3o Jo\xE3o'\nma\xE7\xE3\n");
    EXPECT_EQ(perguntar(motor, "atom_length('\xE7\xE3', L), write(L).\n"),
              "yes\natom_length('\xE7\xE3', L), write(L).\n2");
}

TEST_F(Motor, ConsultIsRelativeToTheWorkingDirectory) {
    PastaDeTrabalho pasta;
    pasta.escrever("bc.pl", "facto(1).\n");
    EXPECT_EQ(perguntar(motor, "consult('bc.pl').\n"), "yes\nconsult('bc.pl').\n");
    EXPECT_EQ(perguntar(motor, "facto(X), write(X).\n"), "yes\nfacto(X), write(X).\n1");
}

// A new game record's engine starts from an empty database; the old record's handle keeps working.
TEST_F(Motor, EachLoadStartsAFreshSession) {
    PastaDeTrabalho pasta;
    pasta.escrever("f.pl", "ficheiro(sim).\n");
    perguntar(motor, "consult('f.pl').\n");
    perguntar(motor, "assertz(lembrado(1)).\n");
    Int386w outro;
    ASSERT_GT(outro.sessao, 0);
    EXPECT_NE(outro.sessao, motor.sessao);
    EXPECT_EQ(perguntar(outro, "catch(ficheiro(_), _, fail).\n").substr(0, 3), "no\n");
    EXPECT_EQ(perguntar(outro, "catch(lembrado(_), _, fail).\n").substr(0, 3), "no\n");
    EXPECT_EQ(perguntar(motor, "true.\n"), "yes\ntrue.\n");
}

TEST(MotorSemSessao, UnknownHandleAnswersWithoutCrashing) {
    InitGoal(987654, "true.\n");
    const char* texto = CallGoal(987654);
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(std::string(texto).rfind("! ", 0), 0u);
    ExitGoal(987654);
    HaltProlog(987654);
}

TEST(MotorSemSessao, HaltedSessionIsRefused) {
    const int32_t sessao = LoadProlog("", 0, 0, 0);
    ASSERT_GT(sessao, 0);
    HaltProlog(sessao);
    InitGoal(sessao, "true.\n");
    EXPECT_EQ(std::string(CallGoal(sessao)).rfind("! ", 0), 0u);
    ExitGoal(sessao);
}

}  // namespace

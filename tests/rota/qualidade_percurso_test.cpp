// tests/rota/qualidade_percurso_test.cpp — the route-quality line of the planning panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rota/rota.h"

namespace {

class QualidadePercursoTest : public ::testing::Test {
  protected:
    Lista<Nodo> nodos;
    Lista<Encomenda> encomendas;

    Nodo* no(const std::string& id, float x, float y, bool entrega = false, float z = 0) {
        auto n = std::make_unique<Nodo>();
        n->idNodo = id;
        n->posX = x;
        n->posY = y;
        n->posZ = z;
        n->pontoEntrega = entrega;
        nodos.push_back(std::move(n));
        return nodos.back().get();
    }
    void parcela(const std::string& destino) {
        auto e = std::make_unique<Encomenda>();
        e->destino = destino;
        encomendas.push_back(std::move(e));
    }
};

TEST_F(QualidadePercursoTest, LengthAndDifferenceFromTheGpsRoute) {
    Nodo* a = no("a", 0, 0);
    Nodo* b = no("b", 30, 0, true);
    Nodo* c = no("c", 30, 40, true);
    Nodo* d = no("d", 0, 40);
    parcela("b");
    parcela("c");

    const QualidadePercurso gps = avaliarPercurso(a, {b, c}, {b, c}, encomendas);
    EXPECT_DOUBLE_EQ(gps.comprimento, 70);
    EXPECT_FALSE(gps.alterado);
    EXPECT_TRUE(gps.emFalta.empty());
    EXPECT_EQ(linhasQualidade(gps), (std::vector<std::string>{"Comprimento: 70"}));

    // The player went round by d: a-d 40, d-c 30, c-b 40 = 110, 57 % longer.
    const QualidadePercurso volta = avaliarPercurso(a, {d, c, b}, {b, c}, encomendas);
    EXPECT_DOUBLE_EQ(volta.comprimento, 110);
    EXPECT_TRUE(volta.alterado);
    EXPECT_EQ(volta.diferencaPercentual, 57);
    EXPECT_EQ(linhasQualidade(volta), (std::vector<std::string>{"Comprimento: 110 (GPS +57 %)"}));

    // Slopes count: a node 9 up and 12 across is 15 away.
    EXPECT_DOUBLE_EQ(comprimentoPercurso(a, {no("alto", 12, 0, false, 9)}), 15);
}

// The difference is rounded to the nearest whole percent, halves away from zero, both ways.
TEST_F(QualidadePercursoTest, GpsDifferenceIsRoundedToTheNearestPercent) {
    Nodo* a = no("a", 0, 0);
    Nodo* gps = no("gps", 400, 0, true);
    const struct {
        float x;  // the player's route goes straight to (x, 0) instead
        int diferenca;
        const char* linha;
    } casos[] = {
        {403, 1, "Comprimento: 403 (GPS +1 %)"},     // +0.75 %
        {451, 13, "Comprimento: 451 (GPS +13 %)"},   // +12.75 %
        {402, 1, "Comprimento: 402 (GPS +1 %)"},     // +0.5 %: a half goes up
        {401, 0, "Comprimento: 401 (GPS +0 %)"},     // +0.25 %
        {397, -1, "Comprimento: 397 (GPS -1 %)"},    // -0.75 %
        {349, -13, "Comprimento: 349 (GPS -13 %)"},  // -12.75 %
    };
    for (const auto& caso : casos) {
        const QualidadePercurso q = avaliarPercurso(a, {no("outro", caso.x, 0, true)}, {gps}, encomendas);
        EXPECT_EQ(q.diferencaPercentual, caso.diferenca) << caso.x;
        EXPECT_EQ(linhasQualidade(q), std::vector<std::string>{caso.linha}) << caso.x;
    }
}

TEST_F(QualidadePercursoTest, MissedStopsAreNamedOnceAndOnlyDeliveryPointsUnload) {
    Nodo* a = no("a", 0, 0);
    Nodo* b = no("b", 10, 0, true);
    Nodo* passagem = no("passagem", 20, 0, false);
    no("c", 0, 10, true);
    for (const char* d : {"b", "c", "passagem", "c", "B", "nenhum"}) parcela(d);

    // A shorter route that skips c: the difference is negative; "B" differs from b only in case.
    const QualidadePercurso q = avaliarPercurso(a, {b, passagem}, {b, passagem, b}, encomendas);
    EXPECT_EQ(q.emFalta, (std::vector<std::string>{"c", "passagem", "B", "nenhum"}));
    EXPECT_EQ(q.diferencaPercentual, -33);
    EXPECT_EQ(linhasQualidade(q),
              (std::vector<std::string>{"Comprimento: 20 (GPS -33 %)", "Falta: c, passagem, B, nenhum"}));
    // Narrow panels wrap after a name.
    EXPECT_EQ(linhasQualidade(q, 16), (std::vector<std::string>{"Comprimento: 20 (GPS -33 %)", "Falta: c,",
                                                                "  passagem, B,", "  nenhum"}));

    // No route and no GPS answer yet: length 0, every stop missing; the list stops after four lines, and a
    // name too long for any line stays whole up to 99 characters.
    parcela(std::string(150, 'x'));
    for (int i = 0; i < 40; ++i) parcela("destino" + std::to_string(i));
    const auto linhas = linhasQualidade(avaliarPercurso(a, {}, {}, encomendas));
    ASSERT_EQ(linhas.size(), 1 + MAX_LINHAS_FALTA);
    EXPECT_EQ(linhas[0], "Comprimento: 0");
    EXPECT_EQ(linhas[1], "Falta: b, c, passagem, B,");
    EXPECT_EQ(linhas[2], "  nenhum,");
    EXPECT_EQ(linhas[3], "  " + std::string(97, 'x'));
    EXPECT_EQ(linhas[4], "  destino0, destino1, ...");
}

}  // namespace

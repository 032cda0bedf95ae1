// tests/janela/agenda_acelerada_test.cpp — accelerated timers stay in step whatever the frame rate.
#include "agenda_acelerada.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

AgendaAcelerada* agenda = nullptr;
std::string registo;
int ticks = 0, segundos = 0;

void tick(int) {
    agenda->agendar(50, tick, 0);
    ++ticks;
    registo += 't';
}
void relogio(int) {
    agenda->agendar(1000, relogio, 0);
    ++segundos;
    registo += 'R';
}
void marca(int valor) {
    registo += std::to_string(valor);
}
void semFim(int) {
    agenda->agendar(0, semFim, 0);
}

class AgendaAceleradaTest : public ::testing::Test {
  protected:
    void TearDown() override {
        agenda = nullptr;
        registo.clear();
        ticks = segundos = 0;
    }
};

TEST_F(AgendaAceleradaTest, TwentyTicksMakeASecondWhateverTheFrames) {
    // The same ten real seconds at 8x, cut into very different frames.
    for (const std::vector<double>& quadros : {std::vector<double>(10000, 1.0), std::vector<double>{10000},
                                               std::vector<double>{3, 997, 0, 4000, 5000}}) {
        AgendaAcelerada a(8);
        agenda = &a;
        ticks = segundos = 0;
        a.agendar(1000, relogio, 0);
        a.agendar(50, tick, 0);
        for (const double q : quadros) a.avancar(q);
        EXPECT_EQ(segundos, 80);
        EXPECT_EQ(ticks, 1600);
        EXPECT_DOUBLE_EQ(a.agora(), 80000);
        EXPECT_EQ(a.pendentes(), 2u);
    }
}

TEST_F(AgendaAceleradaTest, DueTimersRunInTimeOrderThenInTheOrderSet) {
    AgendaAcelerada a(4);
    agenda = &a;
    a.agendar(100, marca, 3);
    a.agendar(40, marca, 1);
    a.agendar(100, marca, 4);
    a.agendar(60, marca, 2);
    a.avancar(20);  // 80 game ms: two are due
    EXPECT_EQ(registo, "12");
    a.avancar(5);
    EXPECT_EQ(registo, "1234");
    a.avancar(1000);
    EXPECT_EQ(a.pendentes(), 0u);

    // A timer set from inside a late timer counts from when that one was due.
    registo.clear();
    AgendaAcelerada b(1);
    agenda = &b;
    b.agendar(50, tick, 0);
    b.avancar(120);  // due at 50 and 100; the next at 150
    EXPECT_EQ(registo, "tt");
    b.avancar(29);
    EXPECT_EQ(registo, "tt");
    b.avancar(1);
    EXPECT_EQ(registo, "ttt");
}

TEST_F(AgendaAceleradaTest, ATimerThatAlwaysSetsItselfAtOnceCannotHangTheGame) {
    AgendaAcelerada a(2);
    agenda = &a;
    a.agendar(0, semFim, 0);
    a.agendar(10, marca, 7);
    a.avancar(100);  // returns after MAX_CHAMADAS
    EXPECT_EQ(a.pendentes(), 2u);
    EXPECT_EQ(AgendaAcelerada(0).fator(), 1);
}

}  // namespace

// tests/janela/resumo_partida_test.cpp — the end-of-game summary's figures and the ranking table's columns.
#include <gtest/gtest.h>

#include "partida/partida.h"

namespace {

// 154.6 s rounds up to 2:35, minutes go past 59 (3665 s reads 61:05), and a negative time reads
// 0:00.
TEST(ResumoPartida, TimesReadAsMinutesAndSeconds) {
    const struct {
        double segundos;
        const char* texto;
    } casos[] = {{0, "0:00"},     {59, "0:59"},    {60, "1:00"}, {154, "2:34"},
                 {154.6, "2:35"}, {3665, "61:05"}, {-3, "0:00"}};
    for (const auto& k : casos) EXPECT_EQ(tempoMinutos(k.segundos), k.texto) << k.segundos;
}

// The last line depends on melhorAntes: unset, it is the first time; 200 above 154 gives a new
// best; 100 below 154 shows the kept best, 1:40.
TEST(ResumoPartida, TheSummarySaysTimeDeliveriesRouteAgainstTheGpsAndTheBest) {
    ResumoPartida r;
    r.segundos = 154;
    r.entregas = 3;
    r.comprimento = 110;
    r.comprimentoGps = 100;
    // 110 against the GPS's 100 is 10 more, read as +10 %.
    EXPECT_EQ(linhasResumo(r), (std::vector<std::string>{"Tempo: 2:34", "3 entregas feitas",
                                                         "Percurso: 110 (o do GPS: 100, +10 %)",
                                                         "Primeiro tempo neste mapa"}));
    // One delivery takes the singular wording.
    r.entregas = 1;
    r.comprimentoGps = 0;  // the GPS was never asked
    r.melhorAntes = 200;
    EXPECT_EQ(linhasResumo(r),
              (std::vector<std::string>{"Tempo: 2:34", "1 entrega feita", "Percurso: 110 (sem GPS)",
                                        "Novo melhor tempo! (antes 3:20)"}));
    r.melhorAntes = 100;
    EXPECT_EQ(linhasResumo(r).back(), "Melhor tempo neste mapa: 1:40");
}

// Each line parses as a number of seconds, the player's name and a last field that becomes the
// position: 154.00 reads 2:34, a trailing 2 reads 2.º, and an empty name reads (sem nome).
TEST(ResumoPartida, RankingLinesBecomePositionPlayerAndTime) {
    const struct {
        const char* linha;
        const char* posicao;
        const char* jogador;
        const char* tempo;
    } casos[] = {
        {"   154.00 Jogador 1 1", "1.º", "Jogador 1", "2:34"},  // a name with a blank keeps it
        {"   12.00 Ana 1", "1.º", "Ana", "0:12"},
        {"   30.00  2", "2.º", "(sem nome)", "0:30"},
        {"Sem resposta do serviço", "", "Sem resposta do serviço", ""},  // not a ranking line: kept whole
        {"abc Ana 1", "", "abc Ana 1", ""},
        {"", "", "", ""},
    };
    // A line that does not begin with a number stays whole in the player column.
    for (const auto& k : casos) {
        const LinhaRanking l = colunasRanking(k.linha);
        EXPECT_EQ(l.posicao, k.posicao) << k.linha;
        EXPECT_EQ(l.jogador, k.jogador) << k.linha;
        EXPECT_EQ(l.tempo, k.tempo) << k.linha;
    }
}

}  // namespace

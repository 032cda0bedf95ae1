// partida/resumo_partida.h — the figures of the end-of-game summary and the ranking table's columns.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the summary says of a finished game.
struct ResumoPartida {
    int32_t segundos = 0;       // the score: seconds of driving and loading
    int entregas = 0;           // parcels delivered
    double comprimento = 0;     // map units of the routes the truck left on
    double comprimentoGps = 0;  // the GPS's routes for the same legs; 0 when the GPS was never asked
    int32_t melhorAntes = -1;   // the best time on this map before this game in this run; -1 when none
};

// Seconds as "m:ss" ("2:34", "61:05"); a negative or fractional time is rounded to whole seconds first.
std::string tempoMinutos(double segundos);
// The summary's lines: time, deliveries, route length against the GPS's, the best time on the map.
std::vector<std::string> linhasResumo(const ResumoPartida& resumo);
// The summary's last line: the time against the best before it (-1: none).
std::string linhaMelhor(int32_t segundos, int32_t melhorAntes);

// One row of the ranking table.
struct LinhaRanking {
    std::string posicao, jogador, tempo;
};
// A ranking line as the tournament client writes it ("   154.00 Ana 1": time in seconds, name, position)
// as table columns, the time as m:ss; a line that does not read so keeps its whole text as the name.
LinhaRanking colunasRanking(const std::string& linha);

// The best time of each map played in this run (by map file), for the summary.
extern std::map<std::string, int32_t> melhoresTempos;

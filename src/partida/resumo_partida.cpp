// partida/resumo_partida.cpp — summary lines, m:ss times and the ranking table's columns.
#include "resumo_partida.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

std::map<std::string, int32_t> melhoresTempos;

std::string tempoMinutos(double segundos) {
    // Rounding before splitting keeps 59.6 from reading 0:60: it becomes 60 and shows as 1:00. A
    // negative time shows as 0:00.
    const long total = std::lround(std::max(segundos, 0.0));
    char texto[32];
    std::snprintf(texto, sizeof texto, "%ld:%02ld", total / 60, total % 60);
    return texto;
}

std::vector<std::string> linhasResumo(const ResumoPartida& r) {
    std::vector<std::string> linhas;
    linhas.push_back("Tempo: " + tempoMinutos(r.segundos));
    linhas.push_back(r.entregas == 1 ? "1 entrega feita" : std::to_string(r.entregas) + " entregas feitas");
    char texto[96];
    // The check for a positive value keeps the percentage from dividing by zero. For example, 120
    // driven against the GPS's 100 reads +20 %, and %+ld always prints the sign.
    if (r.comprimentoGps > 0) {
        const long diferenca = std::lround((r.comprimento - r.comprimentoGps) / r.comprimentoGps * 100);
        std::snprintf(texto, sizeof texto, "Percurso: %.0f (o do GPS: %.0f, %+ld %%)", r.comprimento,
                      r.comprimentoGps, diferenca);
    } else {
        std::snprintf(texto, sizeof texto, "Percurso: %.0f (sem GPS)", r.comprimento);
    }
    linhas.push_back(texto);
    linhas.push_back(linhaMelhor(r.segundos, r.melhorAntes));
    return linhas;
}

std::string linhaMelhor(int32_t segundos, int32_t melhorAntes) {
    // A time equal to the best is not a new best, so it reads as the old best.
    if (melhorAntes < 0) return "Primeiro tempo neste mapa";
    if (segundos < melhorAntes) return "Novo melhor tempo! (antes " + tempoMinutos(melhorAntes) + ")";
    return "Melhor tempo neste mapa: " + tempoMinutos(melhorAntes);
}

// Example: "   154.00 Ana Maria 1" gives "1.º", "Ana Maria" and "2:34". The first word must parse
// wholly as a finite number, and the last word must be all digits.
LinhaRanking colunasRanking(const std::string& linha) {
    std::istringstream in(linha);
    std::vector<std::string> partes;
    for (std::string p; in >> p;) partes.push_back(p);
    if (partes.size() >= 2) {
        char* fim = nullptr;
        const double tempo = std::strtod(partes.front().c_str(), &fim);
        const bool tempoLido = fim && *fim == '\0' && std::isfinite(tempo);
        const std::string& ultima = partes.back();
        const bool posicaoLida = ultima.find_first_not_of("0123456789") == std::string::npos;
        if (tempoLido && posicaoLida) {
            std::string nome;
            // The name words are joined by single spaces, so the line's own spacing is lost.
            for (size_t i = 1; i + 1 < partes.size(); ++i) nome += (nome.empty() ? "" : " ") + partes[i];
            // With only two words, as in "154 1", no name remains and "(sem nome)" stands in the
            // name column.
            return {ultima + ".º", nome.empty() ? "(sem nome)" : nome, tempoMinutos(tempo)};
        }
    }
    // Any line that fails these checks keeps its whole text in the name column, with the position
    // and time left empty.
    return {"", linha, ""};
}

// torneio/fila_pontuacoes.h — scores the service has not answered yet, kept in the player's data folder
// until they are sent, oldest first; and the player's best time on each map, kept beside them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One score waiting to be sent. `torneio` 0: the map's open tournament, looked up when it is sent.
struct PontuacaoGuardada {
    int64_t numero = 0;  // order of arrival, never reused within one file
    int32_t utilizador = 0;
    int32_t mapa = 0;
    int32_t torneio = 0;
    double pontuacao = 0;
};

// More than this many waiting scores: the oldest go first (one console line says so).
inline constexpr size_t MAXIMO_FILA = 1000;

struct FilaLida {
    std::vector<PontuacaoGuardada> pontuacoes;  // oldest first
    std::string aviso;                          // a line for the console when part of the file was unusable
};

// Reads the queue; a missing file is an empty queue. Lines that are not a score are skipped and named in
// `aviso`.
FilaLida lerFila(const std::string& caminho);
// Writes the whole queue atomically. False with the reason in `erro`.
bool gravarFila(const std::string& caminho, const std::vector<PontuacaoGuardada>& fila, std::string& erro);
// Appends one score (its number is chosen here and returned). Nothing when the file cannot be written.
std::optional<int64_t> acrescentarFila(const std::string& caminho, PontuacaoGuardada pontuacao,
                                       std::string& erro);
// Takes the score with this number out of the queue. False only when the file cannot be written.
bool retirarFila(const std::string& caminho, int64_t numero, std::string& erro);

// The player's best time on each map (map number -> seconds).
std::map<int32_t, int32_t> lerMelhores(const std::string& caminho);
// Records a time; true when it is the map's new best (the file is then rewritten atomically).
bool registarMelhor(const std::string& caminho, int32_t mapa, int32_t segundos, std::string& erro);

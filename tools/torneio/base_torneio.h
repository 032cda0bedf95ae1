// tools/torneio/base_torneio.h — the tournament service's storage: players, tournaments and results in one
// SQLite file. Every call is safe from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

class ErroBase : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct LinhaClassificacao {
    int posicao = 0;                  // 1 for the best (lowest) time; equal times share a position
    std::optional<std::string> nome;  // absent for a player the service does not know
    double pontuacao = 0;
};

struct TorneioGuardado {
    int id = 0;
    std::string nome;
    int64_t inicio = 0, fim = 0;  // seconds since 1970
};

// The ranking shows this many best rows, plus the row just recorded when it is not among them.
inline constexpr int LINHAS_CLASSIFICACAO = 10;

class BaseTorneio {
  public:
    // Opens (creating when needed) the file, its tables and the seeded player 1 and tournament 1 (map 1).
    // Throws ErroBase with SQLite's message when the file cannot be used.
    explicit BaseTorneio(const std::string& ficheiro);
    ~BaseTorneio();
    BaseTorneio(const BaseTorneio&) = delete;
    BaseTorneio& operator=(const BaseTorneio&) = delete;

    // Records one result, committed before it returns. Its row id, or nothing (and nothing stored) when
    // the tournament does not exist. Throws ErroBase when the file refuses the write.
    std::optional<int64_t> registarResultado(int utilizador, int mapa, int torneio, double pontuacao);
    // The best rows of a map in a tournament, best first, and the row `destaque` wherever it stands.
    std::vector<LinhaClassificacao> classificacao(int mapa, int torneio, int64_t destaque);
    // The tournaments played on a map. A map with none gets an open one on this first use, named after its
    // number and open from now until 2100, so that every map has its own ranking.
    std::vector<TorneioGuardado> torneios(int mapa);
    // The id of the map's first tournament open now, opening one as torneios() does when the map has none;
    // 0 when the map has tournaments but none is open.
    int torneioAbertoDoMapa(int mapa);
    // Learns a player's name: a player not yet known is added with it; a known one is renamed only when
    // it has no password, or when `autenticado` (the request logged in with that password).
    void nomearJogador(int utilizador, const std::string& nome, bool autenticado);
    // The player's id when the player exists and `md5` is the MD5 (hex, any case) of the password set for
    // them; 0 otherwise. A player with no password set never logs in.
    int login(int utilizador, const std::string& md5);
    // Sets a player's password by its MD5 in hex; only a salted crypt(3) hash of it is stored. False when
    // the system's crypt library refuses.
    bool definirSenha(int utilizador, const std::string& md5);
    int64_t numeroResultados();

  private:
    sqlite3* bd_ = nullptr;
    std::mutex mutex_;  // one connection, one statement at a time
};

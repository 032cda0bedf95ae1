// tools/torneio/base_torneio.h — the tournament service's storage: players, tournaments and results in one
// SQLite file. Every call is safe from any thread; no SQL lives outside base_torneio.cpp.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "torneio/jogador.h"  // md5Hex: the one MD5 of a password, as the login message carries it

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
    int mapa = 0;
    bool fechado = false;  // only players with valid credentials submit; the ranking keeps each one's best
};

struct JogadorGuardado {
    int id = 0;
    std::string nome;
    bool temSenha = false;
    bool banido = false;
};

struct ResultadoGuardado {
    int64_t id = 0;
    int utilizador = 0;
    int mapa = 0;
    int torneio = 0;
    double pontuacao = 0;
    int64_t registado = 0;  // seconds since 1970
};

// The ranking shows this many best rows, plus the row just recorded when it is not among them.
inline constexpr int LINHAS_CLASSIFICACAO = 10;

// True when `md5` (hex, any case) hashed with the salt and setting of `hash` (a crypt(3) text) gives
// `hash`. Slow on purpose; callers run it outside any lock.
bool senhaConfere(const std::string& md5, const std::string& hash);

class BaseTorneio {
  public:
    // Opens (creating with mode 0600 when missing) the file. An existing file is checked (integrity, and
    // that its tables are this service's) before anything is written; the set-up then runs in one
    // transaction and seeds player 1 and the open tournament 1 (map 1). Throws ErroBase with one line
    // naming the file when it cannot be used; a refused file is left as it was.
    explicit BaseTorneio(const std::string& ficheiro);
    ~BaseTorneio();
    BaseTorneio(const BaseTorneio&) = delete;
    BaseTorneio& operator=(const BaseTorneio&) = delete;

    // Records one result, committed before it returns. Its row id, or nothing (and nothing stored) when
    // the tournament does not exist. Throws ErroBase when the file refuses the write.
    std::optional<int64_t> registarResultado(int utilizador, int mapa, int torneio, double pontuacao);
    // The best rows of a map in a tournament, best first, and the row `destaque` wherever it stands.
    // Banned players' rows are left out. With `melhorPorJogador`, each player's best row only (the one
    // of `destaqueJogador` always shown), as a closed tournament ranks.
    std::vector<LinhaClassificacao> classificacao(int mapa, int torneio, int64_t destaque,
                                                  bool melhorPorJogador = false, int destaqueJogador = 0);
    // The tournaments played on a map. A map with none gets an open one on this first use, named after its
    // number and open from now until 2100, so that every map has its own ranking.
    std::vector<TorneioGuardado> torneios(int mapa);
    // The id of the map's first tournament open now, opening one as torneios() does when the map has none;
    // 0 when the map has tournaments but none is open.
    int torneioAbertoDoMapa(int mapa);
    std::optional<TorneioGuardado> torneio(int id);
    std::optional<JogadorGuardado> jogador(int id);
    // Learns a player's name: a player not yet known is added with it; a known one is renamed only when
    // it has no password, or when `autenticado` (the request proved that password).
    void nomearJogador(int utilizador, const std::string& nome, bool autenticado);
    // The stored crypt(3) hash of a player's password; nothing for an unknown player or one without one.
    std::optional<std::string> hashSenha(int utilizador);
    // The player's id when the player exists, is not banned and `md5` is the MD5 (hex, any case) of the
    // password set for them; 0 otherwise. The hash is compared outside the storage lock.
    int login(int utilizador, const std::string& md5);
    // Sets a player's password by its MD5 in hex; only a salted crypt(3) hash of it is stored. False when
    // the player does not exist or the system's crypt library refuses.
    bool definirSenha(int utilizador, const std::string& md5);
    int64_t numeroResultados();

    // The operator's tools. Each returns false (changing nothing) when the id it names is unknown or
    // already taken.
    bool adicionarJogador(int id, const std::string& nome, const std::string& md5);
    int criarTorneio(const std::string& nome, int mapa, int64_t inicio, int64_t fim, bool fechado);
    std::vector<JogadorGuardado> jogadores();
    std::vector<TorneioGuardado> todosTorneios();
    std::vector<ResultadoGuardado> resultados(int torneio);
    bool removerResultado(int64_t id);
    bool banir(int utilizador, bool banido);

  private:
    void prepararEsquema();

    sqlite3* bd_ = nullptr;
    std::mutex mutex_;  // one connection, one statement at a time
};

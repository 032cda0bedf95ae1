// tools/torneio/base_torneio.h — the tournament service's storage: players, tournaments and results, in
// one SQLite file (base_sqlite.h) or in a PostgreSQL database shared by many service processes
// (base_postgres.h). Every call is safe from any thread; no SQL lives outside the storage sources.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "torneio/torneio.h"  // md5Hex: the one MD5 of a password, as the login message carries it

class ErroBase : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct LinhaClassificacao {
    int posicao = 0;                  // 1 for the best (lowest) time; equal times share a position
    std::optional<std::string> nome;  // absent for a player the service does not know
    double pontuacao = 0;
    bool operator==(const LinhaClassificacao&) const = default;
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

// Everything a store holds, as one store hands it to another (korva-torneio migrar).
struct ConteudoBase {
    struct Jogador {
        int id = 0;
        std::string nome;
        std::optional<std::string> hashSenha;  // the crypt(3) text, copied as it is
        bool banido = false;
    };
    std::vector<Jogador> jogadores;
    std::vector<TorneioGuardado> torneios;
    std::vector<ResultadoGuardado> resultados;
};

// The time now in whole seconds since 1970, from the precise clock: a map's open tournament starts at the
// second the database's clock read when it opened it, and time() reads a clock that may lag that one by a
// tick, so a tournament just opened could look not yet started.
int64_t segundosAgora();

// The ranking shows this many best rows, plus the row just recorded when it is not among them.
inline constexpr int LINHAS_CLASSIFICACAO = 10;
// At most this many waiting submissions are committed in one transaction.
inline constexpr size_t MAXIMO_LOTE = 256;

// True when `md5` (hex, any case) hashed with the salt and setting of `hash` (a crypt(3) text) gives
// `hash`. Slow on purpose; callers run it outside any lock.
bool senhaConfere(const std::string& md5, const std::string& hash);
// A salted crypt(3) hash of an MD5 in hex, or "" when the crypt library refuses.
std::string hashNovo(const std::string& md5);

// The score bands the stores count results in, so that a position is a sum of a few dozen kept counts and
// a count of the few rows that share the score's fine band, never a count of every better row. A band is
// a prefix of the score's IEEE bits: for scores >= 0 the bits grow with the score, so each band holds 16
// bands of the next level in order: the power of two (level 2), the coarse band (level 0, 16 per power of
// two), the middle band (level 3) and the fine band (level 1, 4096 per power of two). The rows below a
// score are those of the lower powers of two, of the lower coarse bands in its power, of the lower middle
// bands in its coarse band and of the lower fine bands in its middle band: at most 15 counts a level
// besides the powers of two. (The level numbers keep the order the levels were added in.)
struct FaixasPontuacao {
    int64_t expoente = 0;
    int64_t grossa = 0;
    int64_t media = 0;
    int64_t fina = 0;
    double inicioFina = 0;  // the lowest score of the fine band
};
FaixasPontuacao faixasDe(double pontuacao);

// Changes to the kept counts, keyed (tournament, map, level, band). A std::map keeps
// them in key order, the order every transaction updates them in, so two never wait on each other's rows.
using DeltasContagem = std::map<std::tuple<int, int, int, int64_t>, int64_t>;
void juntarDelta(DeltasContagem& deltas, int torneio, int mapa, double pontuacao, int64_t n);
// Each player's best score, keyed (tournament, map, player), in key order.
using MelhoresJogador = std::map<std::tuple<int, int, int>, double>;
void juntarMelhor(MelhoresJogador& melhores, int torneio, int mapa, int utilizador, double pontuacao);

// One result waiting to be recorded: the request's values, then what became of it.
struct RegistoPendente {
    int utilizador = 0, mapa = 0, torneio = 0;
    double pontuacao = 0;
    std::optional<int64_t> id;  // set when recorded; nothing for an unknown tournament or a banned player
    // In an open tournament, the ranking with this row highlighted, when the store answers it with the
    // write (as classificacao would give it just after the commit).
    std::optional<std::vector<LinhaClassificacao>> classificacao;
};

class BaseTorneio {
  public:
    virtual ~BaseTorneio() = default;
    BaseTorneio(const BaseTorneio&) = delete;
    BaseTorneio& operator=(const BaseTorneio&) = delete;

    // Records one result, committed before it returns: submissions that arrive while a transaction is
    // being written wait and go together in the next one. Its row id, or nothing (and nothing stored)
    // when the tournament does not exist or the player is banned (checked in the same transaction, so
    // a ban and a submission never cross). Throws ErroBase when the store refuses the write.
    std::optional<int64_t> registarResultado(int utilizador, int mapa, int torneio, double pontuacao);
    // Records one result as registarResultado does and gives it back with its ranking, as classificacao
    // gives it (each player's best in a closed tournament): answered by the write itself when the store
    // can, else read after the commit.
    struct Registado {
        int64_t id = 0;
        std::vector<LinhaClassificacao> classificacao;
    };
    std::optional<Registado> registarEClassificar(int utilizador, int mapa, int torneio, bool fechado,
                                                  double pontuacao);
    // The best rows of a map in a tournament, best first, and the row `destaque` wherever it stands.
    // Banned players' rows are left out. With `melhorPorJogador`, each player's best row only (the one
    // of `destaqueJogador` always shown), as a closed tournament ranks (the bests are kept for closed
    // tournaments only). Read from indexes and kept
    // counts: the cost does not grow with the number of results.
    virtual std::vector<LinhaClassificacao> classificacao(int mapa, int torneio, int64_t destaque,
                                                          bool melhorPorJogador = false,
                                                          int destaqueJogador = 0);
    // The player's id when the player exists, is not banned and `md5` is the MD5 (hex, any case) of the
    // password set for them; 0 otherwise. The hash is compared outside any lock.
    int login(int utilizador, const std::string& md5);
    // Sets a player's password by its MD5 in hex; only a salted crypt(3) hash of it is stored. False when
    // the player does not exist or the system's crypt library refuses.
    bool definirSenha(int utilizador, const std::string& md5);
    bool adicionarJogador(int id, const std::string& nome, const std::string& md5);

    // The tournaments played on a map. A map with none gets an open one on this first use, named after its
    // number and open from now until 2100, so that every map has its own ranking (one, also when several
    // processes ask at once).
    virtual std::vector<TorneioGuardado> torneios(int mapa) = 0;
    // The id of the map's first tournament open now, opening one as torneios() does when the map has none;
    // 0 when the map has tournaments but none is open.
    int torneioAbertoDoMapa(int mapa);
    // Learns a player's name: a player not yet known is added with it; a known one that is not banned is
    // renamed only when it has no password, or when `autenticado` (the request proved that password).
    virtual void nomearJogador(int utilizador, const std::string& nome, bool autenticado) = 0;
    virtual std::optional<TorneioGuardado> torneio(int id) = 0;
    virtual std::optional<JogadorGuardado> jogador(int id) = 0;
    // The stored crypt(3) hash of a player's password; nothing for an unknown or banned player or one
    // without one.
    virtual std::optional<std::string> hashSenha(int utilizador) = 0;
    virtual int64_t numeroResultados() = 0;

    // The operator's tools. Each returns false (changing nothing) when the id it names is unknown or
    // already taken.
    virtual int criarTorneio(const std::string& nome, int mapa, int64_t inicio, int64_t fim,
                             bool fechado) = 0;
    virtual std::vector<JogadorGuardado> jogadores() = 0;
    virtual std::vector<TorneioGuardado> todosTorneios() = 0;
    virtual std::vector<ResultadoGuardado> resultados(int torneio) = 0;
    virtual bool removerResultado(int64_t id) = 0;
    virtual bool banir(int utilizador, bool banido) = 0;

    // Every player (with the password hash), tournament and result.
    virtual ConteudoBase exportar() = 0;
    // Copies `conteudo` in one transaction: players and tournaments replace those with the same id,
    // results keep their ids. Throws ErroBase (nothing copied) when the store already holds results.
    virtual void importar(const ConteudoBase& conteudo) = 0;
    // Where the data lives, fit to print: the file, or the URI without its password.
    virtual std::string descricao() const = 0;

  protected:
    BaseTorneio() = default;

    // One transaction for the whole batch: each entry's id is set, or left empty for an unknown
    // tournament or a banned player. Throws ErroBase when nothing was committed.
    virtual void gravarLote(std::vector<RegistoPendente>& lote) = 0;
    virtual bool gravarHashSenha(int utilizador, const std::string& hash) = 0;
    virtual bool inserirJogador(int id, const std::string& nome, const std::string& hash) = 0;

    // What the ranking is made of, each from an index or a kept count.
    struct LinhaOrdenada {
        int64_t chave = 0;  // the result's id, or the player's id when ranking each player's best
        std::optional<std::string> nome;
        double pontuacao = 0;
    };
    // The best `limite` rows (or players' bests) of banned-free players, by score then key.
    virtual std::vector<LinhaOrdenada> melhores(int mapa, int torneio, bool porJogador, int limite) = 0;
    // How many rows (or players' bests) of players not banned score less than `pontuacao`.
    virtual int64_t contarAbaixo(int mapa, int torneio, bool porJogador, double pontuacao) = 0;
    // The row `chave` (a result's id, or a player's best) with its player's name.
    virtual std::optional<LinhaOrdenada> linha(int mapa, int torneio, bool porJogador, int64_t chave) = 0;
    // The best rows (ordered, at most LINHAS_CLASSIFICACAO) with their positions, equal scores sharing
    // one; `chaveVista` tells whether the row `chave` is among them.
    static std::vector<LinhaClassificacao> comPosicoes(const std::vector<LinhaOrdenada>& topo, int64_t chave,
                                                       bool& chaveVista);

  private:
    struct Espera;
    RegistoPendente registar(int utilizador, int mapa, int torneio, double pontuacao);
    // Group commit: the first caller to find no batch being written writes every waiting one (its own
    // included) in one transaction; the others wait for it, or for the next batch.
    std::mutex loteMutex_;
    std::condition_variable loteFeito_;
    std::vector<Espera*> fila_;
    bool aEscrever_ = false;
};

// Opens the store a text names: a postgresql:// (or postgres://) URI is a PostgreSQL database, anything
// else a SQLite file. Throws ErroBase with one line (never holding a password) when it cannot be used.
std::unique_ptr<BaseTorneio> abrirBase(const std::string& destino);
bool eUriPostgres(const std::string& destino);
// A connection URI with any password (user:password@ or password=...) taken out.
std::string uriSemSenha(const std::string& uri);

// tools/torneio/base_sqlite.cpp — SQLite storage. Every value from a request is bound as a parameter,
// never written into the SQL text.
#include "base_sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <unordered_map>

namespace {

// Marks a file as this service's (SQLite's application id, "KRVT").
constexpr int ID_APLICACAO = 0x4B525654;
// 4: the counts gained two levels (files before it have their counts made again).
constexpr int VERSAO_ESQUEMA = 4;
// How long a connection waits for another process's lock on the file.
constexpr int ESPERA_OCUPADA_MS = 5000;

const char* const ESQUEMA = R"sql(
CREATE TABLE IF NOT EXISTS jogadores (
    id INTEGER PRIMARY KEY,
    nome TEXT NOT NULL,
    senha TEXT,
    banido INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS torneios (
    id INTEGER PRIMARY KEY,
    nome TEXT NOT NULL,
    mapa INTEGER NOT NULL,
    inicio INTEGER NOT NULL,
    fim INTEGER NOT NULL,
    fechado INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS resultados (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    utilizador INTEGER NOT NULL,
    mapa INTEGER NOT NULL,
    torneio INTEGER NOT NULL REFERENCES torneios(id),
    pontuacao REAL NOT NULL,
    registado INTEGER NOT NULL DEFAULT (strftime('%s', 'now')));
-- The best ten: an ordered scan of this index (the row id is its last column).
CREATE INDEX IF NOT EXISTS resultados_por_torneio ON resultados(torneio, mapa, pontuacao);
-- Rows of players not banned, counted per score band (see faixasDe): a position is a sum of these.
CREATE TABLE IF NOT EXISTS contagens (
    torneio INTEGER NOT NULL,
    mapa INTEGER NOT NULL,
    nivel INTEGER NOT NULL,
    faixa INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (torneio, mapa, nivel, faixa)) WITHOUT ROWID;
-- Each player's best score, as a closed tournament ranks.
CREATE TABLE IF NOT EXISTS melhores (
    torneio INTEGER NOT NULL,
    mapa INTEGER NOT NULL,
    utilizador INTEGER NOT NULL,
    pontuacao REAL NOT NULL,
    PRIMARY KEY (torneio, mapa, utilizador)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS melhores_por_pontuacao ON melhores(torneio, mapa, pontuacao, utilizador);
-- The game submits as player 1 on map 1 in tournament 1 (2026-01-01 to 2100-01-01).
INSERT OR IGNORE INTO jogadores(id, nome) VALUES (1, 'Jogador');
INSERT OR IGNORE INTO torneios(id, nome, mapa, inicio, fim) VALUES (1, 'Torneio Korva', 1, 1767225600, 4102444800);
PRAGMA application_id = 1263687252;
)sql";
static_assert(ID_APLICACAO == 1263687252, "the PRAGMA above repeats it");

// The columns every version of this service's tables has; a file with other tables or fewer columns is
// someone else's. The kept counts came with the third version.
struct TabelaEsperada {
    const char* nome;
    std::vector<std::string> colunas;
};
const TabelaEsperada TABELAS[] = {
    {"jogadores", {"id", "nome", "senha"}},
    {"torneios", {"id", "nome", "mapa", "inicio", "fim"}},
    {"resultados", {"id", "utilizador", "mapa", "torneio", "pontuacao", "registado"}},
};
const TabelaEsperada TABELAS_V3[] = {
    {"contagens", {"torneio", "mapa", "nivel", "faixa", "n"}},
    {"melhores", {"torneio", "mapa", "utilizador", "pontuacao"}},
};

}  // namespace

// The statements of one connection, each prepared on first use and kept until the connection closes.
class InstrucoesSqlite {
  public:
    // Wraps one connection's statement cache, keyed by SQL text. It does not own the connection:
    // the owner finalises every cached statement, by destroying this object, before it closes the
    // connection.
    explicit InstrucoesSqlite(sqlite3* bd) : bd_(bd) {}
    ~InstrucoesSqlite() {
        // Each cached statement is finalised once, here; the connection must still be open at this
        // point.
        for (auto& [texto, st] : preparadas_) sqlite3_finalize(st);
    }
    InstrucoesSqlite(const InstrucoesSqlite&) = delete;
    InstrucoesSqlite& operator=(const InstrucoesSqlite&) = delete;
    sqlite3* bd() const { return bd_; }
    // The statement for `sql`, reset and without values. Throws ErroBase when it does not prepare.
    sqlite3_stmt* obter(const char* sql) {
        const auto i = preparadas_.find(sql);
        if (i != preparadas_.end()) return i->second;
        sqlite3_stmt* st = nullptr;
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused for a long
        // time. On failure nothing is added to the cache, so the next call tries to prepare it
        // again.
        if (sqlite3_prepare_v3(bd_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw ErroBase(sqlite3_errmsg(bd_));
        preparadas_.emplace(sql, st);
        return st;
    }

  private:
    sqlite3* bd_;
    std::unordered_map<std::string, sqlite3_stmt*> preparadas_;
};

namespace {

// A statement: prepared here and finalised on every path, or borrowed from the connection's kept ones
// and reset (its values cleared) on every path. A borrowed statement is used by one Instrucao at a time.
class Instrucao {
  public:
    // Owned mode: prepares a statement for this call only, and finalises it in the destructor. If
    // preparing fails the constructor throws, so the destructor never runs on a half-made object.
    Instrucao(sqlite3* bd, const char* sql) : bd_(bd) {
        if (sqlite3_prepare_v2(bd, sql, -1, &st_, nullptr) != SQLITE_OK) falhar();
    }
    // Borrowed mode: takes the cached statement and marks it so the destructor resets it instead
    // of finalising it. Two live Instrucao objects on the same SQL text would share one statement.
    Instrucao(InstrucoesSqlite& preparadas, const char* sql)
        : bd_(preparadas.bd()), st_(preparadas.obter(sql)), emprestada_(true) {}
    Instrucao(InstrucoesSqlite& preparadas, const std::string& sql) : Instrucao(preparadas, sql.c_str()) {}
    // Resetting and clearing values leaves a borrowed statement ready for the next borrower, and
    // it also ends any read it left open. Finalising applies only to a statement this object
    // prepared.
    ~Instrucao() {
        if (emprestada_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        } else {
            sqlite3_finalize(st_);
        }
    }
    Instrucao(const Instrucao&) = delete;
    Instrucao& operator=(const Instrucao&) = delete;

    // Each ligar returns *this so values can be chained. Indexes are SQLite's 1-based parameter
    // numbers, matching ?1, ?2 in the SQL. The return code of each bind is not checked.
    Instrucao& ligar(int i, int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Instrucao& ligar(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    Instrucao& ligar(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string, as in nomearJogador,
        // may die before passo runs.
        sqlite3_bind_text(st_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An empty optional binds SQL NULL. In importar this is how a player without a password keeps
    // senha NULL.
    Instrucao& ligar(int i, const std::optional<std::string>& v) {
        if (v) return ligar(i, *v);
        sqlite3_bind_null(st_, i);
        return *this;
    }
    // True while there is a row; throws on an error.
    bool passo() {
        // SQLITE_ROW means a row is ready to read and SQLITE_DONE means the statement finished.
        // Any other code is an error and throws with the connection's message.
        const int r = sqlite3_step(st_);
        if (r == SQLITE_ROW) return true;
        if (r != SQLITE_DONE) falhar();
        return false;
    }
    // Ready to run again with new values.
    void recomecar() {
        // Needed between rows of a loop, as in aplicarDeltas, because a statement that reached
        // SQLITE_DONE cannot take new values until it is reset.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    int64_t inteiro(int c) { return sqlite3_column_int64(st_, c); }
    double real(int c) { return sqlite3_column_double(st_, c); }
    std::optional<std::string> texto(int c) {
        // A NULL column gives a null pointer and so nullopt. sqlite3_column_bytes is read after
        // sqlite3_column_text, so the length is that of the text form, and any embedded zero bytes
        // are kept.
        const unsigned char* t = sqlite3_column_text(st_, c);
        if (!t) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(st_, c)));
    }

  private:
    // Reads the message from the connection, so it reports the most recent failure on that
    // connection.
    [[noreturn]] void falhar() { throw ErroBase(sqlite3_errmsg(bd_)); }
    sqlite3* bd_;
    sqlite3_stmt* st_ = nullptr;
    bool emprestada_ = false;
};

// sqlite3_exec runs every statement in the text in order, which is how ESQUEMA and the two DELETEs
// in refazerContagens run in one call. It prefers exec's own message and falls back to the
// connection's message when exec gives none.
void executar(sqlite3* bd, const char* sql) {
    char* erro = nullptr;
    if (sqlite3_exec(bd, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string mensagem = erro ? erro : sqlite3_errmsg(bd);
        sqlite3_free(erro);
        throw ErroBase(mensagem);
    }
}

// BEGIN IMMEDIATE now, ROLLBACK unless commit() was reached.
class Transaccao {
  public:
    // BEGIN IMMEDIATE takes the file's write lock at once instead of at the first write. A read
    // followed by a write inside it, as in torneios or banir, therefore sees no other process's
    // writes in between. The lock waits up to the busy timeout.
    explicit Transaccao(sqlite3* bd) : bd_(bd) { executar(bd_, "BEGIN IMMEDIATE"); }
    // The same transaction, but BEGIN and COMMIT run through the connection's cached statements,
    // which is the form used by the hot paths gravarLote and torneios.
    explicit Transaccao(InstrucoesSqlite& preparadas) : bd_(preparadas.bd()), preparadas_(&preparadas) {
        Instrucao(preparadas, "BEGIN IMMEDIATE").passo();
    }
    ~Transaccao() {
        // The result of ROLLBACK is ignored, because a destructor cannot throw. This runs on every
        // early return and every exception before commit, for example when removerResultado finds
        // no row.
        if (!feita_) sqlite3_exec(bd_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // feita_ is set only after COMMIT returns. If COMMIT throws, the destructor still rolls back.
    void commit() {
        if (preparadas_)
            Instrucao(*preparadas_, "COMMIT").passo();
        else
            executar(bd_, "COMMIT");
        feita_ = true;
    }

  private:
    sqlite3* bd_;
    InstrucoesSqlite* preparadas_ = nullptr;
    bool feita_ = false;
};

// Creates a missing file with mode 0600 before SQLite opens it: SQLite gives the -wal and -shm files the
// mode of the database, so none of them is readable by other users.
void criarPrivado(const std::string& ficheiro) {
    // O_EXCL creates the file only when it is absent, so an existing file keeps its own mode.
    // O_NOFOLLOW refuses a symbolic link as the last path part. The file stays empty, which
    // classificarFicheiro reads as a new database.
    const int fd = ::open(ficheiro.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    // EEXIST is the normal case of a file that already exists. Any other error, such as a missing
    // directory, becomes an ErroBase with the system's text.
    if (errno != EEXIST) throw ErroBase(std::strerror(errno));
}

std::vector<std::string> colunas(sqlite3* bd, const char* tabela) {
    Instrucao consulta(bd, "SELECT name FROM pragma_table_info(?1)");
    consulta.ligar(1, std::string(tabela));
    std::vector<std::string> nomes;
    while (consulta.passo()) nomes.push_back(consulta.texto(0).value_or(""));
    return nomes;
}

int64_t pragmaInteiro(sqlite3* bd, const char* sql) {
    Instrucao consulta(bd, sql);
    return consulta.passo() ? consulta.inteiro(0) : 0;
}

// vazio is a file with no tables and no application id, nosso matches this service's tables, and
// alheio is anything else. An alheio file is never written to.
enum class TipoFicheiro { vazio, nosso, alheio };

// Only checks that each expected column is present. Extra columns, such as banido or fechado, do
// not make a table foreign.
bool temColunas(sqlite3* bd, const TabelaEsperada& t) {
    const std::vector<std::string> tem = colunas(bd, t.nome);
    for (const std::string& c : t.colunas)
        if (std::find(tem.begin(), tem.end(), c) == tem.end()) return false;
    return true;
}

// A nonzero id other than ours is foreign at once. With id 0 and no tables the file is new. The
// AUTOINCREMENT bookkeeping table sqlite_sequence is set aside. The three base tables must all
// exist, the two counting tables are checked only if present, and any table left over makes the
// file foreign. Traced: a file carrying our id but no tables falls through to the first base table
// and is classed alheio.
TipoFicheiro classificarFicheiro(sqlite3* bd) {
    const int64_t aplicacao = pragmaInteiro(bd, "PRAGMA application_id");
    if (aplicacao != 0 && aplicacao != ID_APLICACAO) return TipoFicheiro::alheio;
    std::set<std::string> tabelas;
    {
        Instrucao consulta(bd, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (consulta.passo()) tabelas.insert(consulta.texto(0).value_or(""));
    }
    if (tabelas.empty() && aplicacao == 0) return TipoFicheiro::vazio;
    tabelas.erase("sqlite_sequence");
    for (const TabelaEsperada& t : TABELAS) {
        if (!tabelas.count(t.nome) || !temColunas(bd, t)) return TipoFicheiro::alheio;
        tabelas.erase(t.nome);
    }
    for (const TabelaEsperada& t : TABELAS_V3) {
        if (tabelas.count(t.nome) && !temColunas(bd, t)) return TipoFicheiro::alheio;
        tabelas.erase(t.nome);
    }
    return tabelas.empty() ? TipoFicheiro::nosso : TipoFicheiro::alheio;
}

// Runs in two passes over one batch of band changes. The first adds each nonzero change to its
// band's count, creating the band row when it is new. The second deletes the bands that may have
// reached zero, so a band with no rows has no row in contagens.
void aplicarDeltas(InstrucoesSqlite& preparadas, const DeltasContagem& deltas) {
    {
        Instrucao somar(preparadas,
                        "INSERT INTO contagens(torneio, mapa, nivel, faixa, n) VALUES (?1, ?2, ?3, ?4, ?5) "
                        "ON CONFLICT(torneio, mapa, nivel, faixa) DO UPDATE SET n = n + excluded.n");
        for (const auto& [chave, n] : deltas) {
            // A zero change, for example +1 and -1 on the same band within one batch, would only
            // write an unchanged count, so it is skipped.
            if (n == 0) continue;
            const auto& [torneio, mapa, nivel, faixa] = chave;
            somar.ligar(1, int64_t{torneio}).ligar(2, int64_t{mapa}).ligar(3, int64_t{nivel}).ligar(4, faixa);
            somar.ligar(5, n).passo();
            somar.recomecar();
        }
    }
    // A band only empties when rows leave it: only those bands are looked at (not the whole table).
    Instrucao vazia(preparadas,
                    "DELETE FROM contagens WHERE torneio = ?1 AND mapa = ?2 AND nivel = ?3 AND faixa = ?4 "
                    "AND n <= 0");
    for (const auto& [chave, n] : deltas) {
        // Only a band that lost rows can have dropped to zero or below, so only bands with a
        // negative change are checked.
        if (n >= 0) continue;
        const auto& [torneio, mapa, nivel, faixa] = chave;
        vazia.ligar(1, int64_t{torneio}).ligar(2, int64_t{mapa}).ligar(3, int64_t{nivel}).ligar(4, faixa);
        vazia.passo();
        vazia.recomecar();
    }
}

// Keeps the lower of the stored and the new score for each player. A lower score ranks higher
// here, because every ranking query orders by pontuacao ascending.
void aplicarMelhores(InstrucoesSqlite& preparadas, const MelhoresJogador& melhores) {
    Instrucao guardar(preparadas,
                      "INSERT INTO melhores(torneio, mapa, utilizador, pontuacao) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT(torneio, mapa, utilizador) DO UPDATE SET pontuacao = "
                      "min(pontuacao, excluded.pontuacao)");
    for (const auto& [chave, pontuacao] : melhores) {
        const auto& [torneio, mapa, utilizador] = chave;
        guardar.ligar(1, int64_t{torneio}).ligar(2, int64_t{mapa}).ligar(3, int64_t{utilizador});
        guardar.ligar(4, pontuacao).passo();
        guardar.recomecar();
    }
}

// Reads columns in the order that COLUNAS_TORNEIO lists them: id, nome, inicio, fim, mapa,
// fechado. Any query passed here must start with that text.
TorneioGuardado lerTorneio(Instrucao& c) {
    return {static_cast<int>(c.inteiro(0)), c.texto(1).value_or(""), c.inteiro(2), c.inteiro(3),
            static_cast<int>(c.inteiro(4)), c.inteiro(5) != 0};
}

// The trailing space lets a WHERE or ORDER BY clause be appended directly to this text.
const char* const COLUNAS_TORNEIO = "SELECT id, nome, inicio, fim, mapa, fechado FROM torneios ";

// The third field is whether the player has a password: a NULL or an empty senha both count as
// none.
JogadorGuardado lerJogador(Instrucao& c) {
    return {static_cast<int>(c.inteiro(0)), c.texto(1).value_or(""), !c.texto(2).value_or("").empty(),
            c.inteiro(3) != 0};
}

}  // namespace

// criarPrivado runs before sqlite3_open_v2, whose flags leave out SQLITE_OPEN_CREATE, so SQLite
// only ever opens a file already made with mode 0600.
BaseSqlite::BaseSqlite(const std::string& ficheiro) : ficheiro_(ficheiro) {
    try {
        criarPrivado(ficheiro);
    } catch (const ErroBase& e) {
        throw ErroBase(ficheiro + ": " + e.what());
    }
    // With SQLITE_OPEN_NOMUTEX SQLite does not serialise use of this connection; every method
    // takes mutex_ for that instead.
    if (sqlite3_open_v2(ficheiro.c_str(), &bd_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // bd_ stays null only when SQLite could not allocate a handle. Otherwise the handle exists
        // even on failure and must be closed, and sqlite3_close accepts a null handle.
        const std::string mensagem = bd_ ? sqlite3_errmsg(bd_) : "sem memória";
        sqlite3_close(bd_);
        throw ErroBase(ficheiro + ": " + mensagem);
    }
    try {
        sqlite3_busy_timeout(bd_, ESPERA_OCUPADA_MS);  // another process on the same file waits its turn
        preparadas_ = std::make_unique<InstrucoesSqlite>(bd_);
        prepararEsquema();
    } catch (const ErroBase& e) {
        // Cached statements are finalised before the connection closes, the same order the
        // destructor keeps.
        preparadas_.reset();
        sqlite3_close(bd_);
        throw ErroBase(ficheiro + ": " + e.what());
    }
}

void BaseSqlite::prepararEsquema() {
    // Read-only checks first: a damaged or foreign file is refused before anything is written to it.
    {
        // quick_check only reads. Its first row is "ok" for a sound file; otherwise it names the
        // problem, sometimes behind a header line naming the database, which is stripped here.
        Instrucao verificar(bd_, "PRAGMA quick_check");
        std::string resultado = verificar.passo() ? verificar.texto(0).value_or("") : "";
        const std::string cabecalho = "*** in database main ***\n";
        if (resultado.rfind(cabecalho, 0) == 0) resultado.erase(0, cabecalho.size());
        if (resultado != "ok")
            throw ErroBase("ficheiro danificado (" +
                           resultado.substr(0, std::min(resultado.find('\n'), size_t{120})) +
                           "); não foi alterado");
    }
    // This first classification runs outside any transaction and only rejects. The check that
    // decides what to write is repeated under the write lock below.
    if (classificarFicheiro(bd_) == TipoFicheiro::alheio)
        throw ErroBase("não é uma base de dados do korva-torneio; não foi alterado");
    // One transaction: the check again (another process may have set the file up meanwhile), then the
    // tables, the columns and counts added since the first version and the seeds, or nothing at all.
    {
        // Under BEGIN IMMEDIATE no other process can change the file between this classification
        // and the writes below.
        Transaccao t(bd_);
        const TipoFicheiro tipo = classificarFicheiro(bd_);
        if (tipo == TipoFicheiro::alheio)
            throw ErroBase("não é uma base de dados do korva-torneio; não foi alterado");
        const int64_t versao = pragmaInteiro(bd_, "PRAGMA user_version");
        // CREATE TABLE IF NOT EXISTS leaves an existing table's columns as they are, so a file
        // made before banido or fechado existed gets those columns here.
        if (tipo == TipoFicheiro::nosso) {
            const std::vector<std::string> deJogadores = colunas(bd_, "jogadores");
            if (std::find(deJogadores.begin(), deJogadores.end(), "banido") == deJogadores.end())
                executar(bd_, "ALTER TABLE jogadores ADD COLUMN banido INTEGER NOT NULL DEFAULT 0");
            const std::vector<std::string> deTorneios = colunas(bd_, "torneios");
            if (std::find(deTorneios.begin(), deTorneios.end(), "fechado") == deTorneios.end())
                executar(bd_, "ALTER TABLE torneios ADD COLUMN fechado INTEGER NOT NULL DEFAULT 0");
        }
        // Every statement in ESQUEMA is guarded (IF NOT EXISTS, OR IGNORE), so on a file already
        // set up this only adds what is missing and sets the application id.
        executar(bd_, ESQUEMA);
        // A new file has no results to count, so only an existing file whose stored version is
        // older rebuilds its counts. The version is written only after the counts are correct,
        // inside the same transaction.
        if (tipo == TipoFicheiro::nosso && versao < VERSAO_ESQUEMA) refazerContagens();
        executar(bd_, ("PRAGMA user_version = " + std::to_string(VERSAO_ESQUEMA)).c_str());
        t.commit();
    }
    // WAL: a commit appends its pages to one log; FULL syncs that log at every commit, so an answered
    // submission survives a crash. Switching to WAL takes the file's exclusive lock; when another
    // opener is setting the file up at that moment, SQLite refuses at once (waiting could deadlock with
    // its commit), so the switch is tried again, holding no lock in between, for as long as a busy wait.
    for (const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ESPERA_OCUPADA_MS);
         ;) {
        char* erro = nullptr;
        const int r = sqlite3_exec(bd_, "PRAGMA journal_mode = WAL", nullptr, nullptr, &erro);
        const std::string mensagem = erro ? erro : sqlite3_errmsg(bd_);
        sqlite3_free(erro);
        if (r == SQLITE_OK) break;
        // (r & 0xff) reduces an extended result code to its primary code, so any variant of
        // SQLITE_BUSY is retried. Any other error, or a busy state that outlasts the limit,
        // throws.
        if ((r & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > limite) throw ErroBase(mensagem);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Applies to this connection only, so each process sets it when it opens the file.
    executar(bd_, "PRAGMA synchronous = FULL");
}

BaseSqlite::~BaseSqlite() {
    preparadas_.reset();  // every statement finalised before the connection closes
    sqlite3_close(bd_);
}

// Rebuilds both derived tables from resultados inside the caller's transaction. Every row goes
// into melhores, but only rows of players who are not banned go into the counts. A result whose
// player has no jogadores row counts as not banned, through the LEFT JOIN and coalesce.
void BaseSqlite::refazerContagens() {
    executar(bd_, "DELETE FROM contagens; DELETE FROM melhores;");
    DeltasContagem deltas;
    MelhoresJogador melhores;
    Instrucao consulta(bd_,
                       "SELECT r.torneio, r.mapa, r.utilizador, r.pontuacao, coalesce(j.banido, 0) "
                       "FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador");
    while (consulta.passo()) {
        const int torneio = static_cast<int>(consulta.inteiro(0)),
                  mapa = static_cast<int>(consulta.inteiro(1));
        const double pontuacao = consulta.real(3);
        juntarMelhor(melhores, torneio, mapa, static_cast<int>(consulta.inteiro(2)), pontuacao);
        if (consulta.inteiro(4) == 0) juntarDelta(deltas, torneio, mapa, pontuacao, 1);
    }
    aplicarDeltas(*preparadas_, deltas);
    aplicarMelhores(*preparadas_, melhores);
}

void BaseSqlite::gravarLote(std::vector<RegistoPendente>& lote) {
    // Serialises every use of the single connection and its statement cache among this process's
    // threads. The transaction below handles other processes.
    std::lock_guard<std::mutex> trinco(mutex_);
    // A request is skipped, and its id left as it was, when the player is banned or the tournament
    // does not exist. Rows, counts and bests commit together, so a reader never sees a row without
    // its count.
    Transaccao t(*preparadas_);
    DeltasContagem deltas;
    MelhoresJogador melhores;
    {
        Instrucao inserir(*preparadas_,
                          "INSERT INTO resultados(utilizador, mapa, torneio, pontuacao) "
                          "SELECT ?1, ?2, ?3, ?4 WHERE EXISTS (SELECT 1 FROM torneios WHERE id = ?3)");
        Instrucao banido(*preparadas_, "SELECT 1 FROM jogadores WHERE id = ?1 AND banido <> 0");
        for (RegistoPendente& r : lote) {
            // passo is true when a row comes back, that is, when the player exists and is banned.
            // An unknown player is not banned.
            const bool fora = banido.ligar(1, int64_t{r.utilizador}).passo();
            banido.recomecar();
            if (fora) continue;
            inserir.ligar(1, int64_t{r.utilizador})
                .ligar(2, int64_t{r.mapa})
                .ligar(3, int64_t{r.torneio})
                .ligar(4, r.pontuacao)
                .passo();
            inserir.recomecar();
            // 0 changes means the tournament was missing; such a request contributes nothing to
            // counts or bests.
            if (sqlite3_changes(bd_) != 1) continue;
            r.id = sqlite3_last_insert_rowid(bd_);
            juntarMelhor(melhores, r.torneio, r.mapa, r.utilizador, r.pontuacao);
            juntarDelta(deltas, r.torneio, r.mapa, r.pontuacao, 1);
        }
    }
    aplicarDeltas(*preparadas_, deltas);
    aplicarMelhores(*preparadas_, melhores);
    t.commit();
}

// The first limite rows in ranking order. With porJogador each player's best from melhores, keyed
// by player id; otherwise every result, keyed by result id. Equal scores are ordered by key, so
// the order is the same on every call.
std::vector<BaseTorneio::LinhaOrdenada> BaseSqlite::melhores(int mapa, int torneio, bool porJogador,
                                                             int limite) {
    std::lock_guard<std::mutex> trinco(mutex_);
    // Ordered index scans with a limit; banned players' rows are skipped on the way.
    Instrucao consulta(*preparadas_, porJogador ? R"sql(
        SELECT m.utilizador, j.nome, m.pontuacao
        FROM melhores m LEFT JOIN jogadores j ON j.id = m.utilizador
        WHERE m.torneio = ?2 AND m.mapa = ?1 AND coalesce(j.banido, 0) = 0
        ORDER BY m.pontuacao, m.utilizador LIMIT ?3)sql"
                                                : R"sql(
        SELECT r.id, j.nome, r.pontuacao
        FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador
        WHERE r.torneio = ?2 AND r.mapa = ?1 AND coalesce(j.banido, 0) = 0
        ORDER BY r.pontuacao, r.id LIMIT ?3)sql");
    // ?1 is the map, ?2 the tournament and ?3 the limit, matching both SQL texts above.
    consulta.ligar(1, int64_t{mapa}).ligar(2, int64_t{torneio}).ligar(3, int64_t{limite});
    std::vector<LinhaOrdenada> linhas;
    while (consulta.passo()) linhas.push_back({consulta.inteiro(0), consulta.texto(1), consulta.real(2)});
    return linhas;
}

// Gives how many ranked rows score strictly below pontuacao, excluding banned players; rows with
// an equal score are not counted. The caller turns this into a position.
int64_t BaseSqlite::contarAbaixo(int mapa, int torneio, bool porJogador, double pontuacao) {
    std::lock_guard<std::mutex> trinco(mutex_);
    if (porJogador) {
        // One row per player: an index range of the players, not of the results.
        Instrucao consulta(*preparadas_, R"sql(
            SELECT count(*) FROM melhores m LEFT JOIN jogadores j ON j.id = m.utilizador
            WHERE m.torneio = ?2 AND m.mapa = ?1 AND m.pontuacao < ?3 AND coalesce(j.banido, 0) = 0)sql");
        consulta.ligar(1, int64_t{mapa}).ligar(2, int64_t{torneio}).ligar(3, pontuacao).passo();
        return consulta.inteiro(0);
    }
    // The per-row path adds up stored band counts from coarse to fine, then counts individual
    // results only within the last, finest range. Per the query, the bands of each finer level
    // under band b begin at b*16. For example, with expoente 3 and grossa 50, it sums level 2
    // bands 0 to 2, then level 0 bands 48 and 49.
    const FaixasPontuacao f = faixasDe(pontuacao);
    Instrucao consulta(*preparadas_, R"sql(
        SELECT (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = ?2 AND mapa = ?1 AND nivel = 2 AND faixa < ?3)
             + (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = ?2 AND mapa = ?1 AND nivel = 0 AND faixa >= ?3 * 16 AND faixa < ?4)
             + (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = ?2 AND mapa = ?1 AND nivel = 3 AND faixa >= ?4 * 16 AND faixa < ?5)
             + (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = ?2 AND mapa = ?1 AND nivel = 1 AND faixa >= ?5 * 16 AND faixa < ?6)
             + (SELECT count(*) FROM resultados r
                WHERE r.torneio = ?2 AND r.mapa = ?1 AND r.pontuacao >= ?7 AND r.pontuacao < ?8
                  AND NOT EXISTS (SELECT 1 FROM jogadores j WHERE j.id = r.utilizador AND j.banido <> 0)))sql");
    consulta.ligar(1, int64_t{mapa}).ligar(2, int64_t{torneio}).ligar(3, f.expoente).ligar(4, f.grossa);
    consulta.ligar(5, f.media).ligar(6, f.fina).ligar(7, f.inicioFina).ligar(8, pontuacao).passo();
    return consulta.inteiro(0);
}

// Looks up one row by its key, player id or result id as in melhores. It gives nullopt when the
// key is in another tournament or map, or when the player is banned.
std::optional<BaseTorneio::LinhaOrdenada> BaseSqlite::linha(int mapa, int torneio, bool porJogador,
                                                            int64_t chave) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(*preparadas_, porJogador ? R"sql(
        SELECT m.utilizador, j.nome, m.pontuacao FROM melhores m LEFT JOIN jogadores j ON j.id = m.utilizador
        WHERE m.torneio = ?2 AND m.mapa = ?1 AND m.utilizador = ?3 AND coalesce(j.banido, 0) = 0)sql"
                                                : R"sql(
        SELECT r.id, j.nome, r.pontuacao FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador
        WHERE r.id = ?3 AND r.torneio = ?2 AND r.mapa = ?1 AND coalesce(j.banido, 0) = 0)sql");
    consulta.ligar(1, int64_t{mapa}).ligar(2, int64_t{torneio}).ligar(3, chave);
    if (!consulta.passo()) return std::nullopt;
    return LinhaOrdenada{consulta.inteiro(0), consulta.texto(1), consulta.real(2)};
}

// Gives the map's tournaments in id order. The first read runs without a transaction, so the usual
// case takes no write lock.
std::vector<TorneioGuardado> BaseSqlite::torneios(int mapa) {
    std::lock_guard<std::mutex> trinco(mutex_);
    const auto ler = [&] {
        Instrucao consulta(*preparadas_,
                           (std::string(COLUNAS_TORNEIO) + "WHERE mapa = ?1 ORDER BY id").c_str());
        consulta.ligar(1, int64_t{mapa});
        std::vector<TorneioGuardado> lista;
        while (consulta.passo()) lista.push_back(lerTorneio(consulta));
        return lista;
    };
    std::vector<TorneioGuardado> lista = ler();
    if (!lista.empty()) return lista;
    // The map's first use: read again under the write lock (another process may have opened it), then open.
    Transaccao t(*preparadas_);
    lista = ler();
    if (lista.empty()) {
        // The open tournament starts at the current time in seconds. The list is read again so the
        // caller gets its new id.
        Instrucao criar(*preparadas_,
                        "INSERT INTO torneios(nome, mapa, inicio, fim) "
                        "VALUES (?1, ?2, strftime('%s', 'now'), 4102444800)");
        criar.ligar(1, "Torneio aberto do mapa " + std::to_string(mapa)).ligar(2, int64_t{mapa}).passo();
        lista = ler();
    }
    t.commit();
    return lista;
}

// Creates the player with this name, or renames it. A player with a password is renamed only when
// autenticado is true. A banned player is never renamed, and an identical name writes nothing.
void BaseSqlite::nomearJogador(int utilizador, const std::string& nome, bool autenticado) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao mudar(*preparadas_, R"sql(
        INSERT INTO jogadores(id, nome) VALUES (?1, ?2)
        ON CONFLICT(id) DO UPDATE SET nome = excluded.nome
        WHERE (senha IS NULL OR senha = '' OR ?3) AND banido = 0 AND nome IS NOT excluded.nome)sql");
    // The flag is bound as 0 or 1 and used directly as the SQL condition ?3.
    mudar.ligar(1, int64_t{utilizador}).ligar(2, nome).ligar(3, int64_t{autenticado ? 1 : 0}).passo();
}

std::vector<TorneioGuardado> BaseSqlite::todosTorneios() {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(*preparadas_, (std::string(COLUNAS_TORNEIO) + "ORDER BY id").c_str());
    std::vector<TorneioGuardado> lista;
    while (consulta.passo()) lista.push_back(lerTorneio(consulta));
    return lista;
}

std::optional<TorneioGuardado> BaseSqlite::torneio(int id) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(*preparadas_, (std::string(COLUNAS_TORNEIO) + "WHERE id = ?1").c_str());
    if (!consulta.ligar(1, int64_t{id}).passo()) return std::nullopt;
    return lerTorneio(consulta);
}

std::optional<JogadorGuardado> BaseSqlite::jogador(int id) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(*preparadas_, "SELECT id, nome, senha, banido FROM jogadores WHERE id = ?1");
    if (!consulta.ligar(1, int64_t{id}).passo()) return std::nullopt;
    return lerJogador(consulta);
}

std::vector<JogadorGuardado> BaseSqlite::jogadores() {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(*preparadas_, "SELECT id, nome, senha, banido FROM jogadores ORDER BY id");
    std::vector<JogadorGuardado> lista;
    while (consulta.passo()) lista.push_back(lerJogador(consulta));
    return lista;
}

// nullopt covers an unknown player, a banned player, and a NULL or empty senha, so a caller cannot
// tell these apart.
std::optional<std::string> BaseSqlite::hashSenha(int utilizador) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(*preparadas_, "SELECT senha FROM jogadores WHERE id = ?1 AND banido = 0");
    if (!consulta.ligar(1, int64_t{utilizador}).passo()) return std::nullopt;
    std::optional<std::string> guardado = consulta.texto(0);
    if (!guardado || guardado->empty()) return std::nullopt;
    return guardado;
}

// True only when a player with that id exists, because UPDATE changes no row otherwise.
bool BaseSqlite::gravarHashSenha(int utilizador, const std::string& hash) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao mudar(bd_, "UPDATE jogadores SET senha = ?2 WHERE id = ?1");
    mudar.ligar(1, int64_t{utilizador}).ligar(2, hash).passo();
    return sqlite3_changes(bd_) == 1;
}

// OR IGNORE leaves an existing player untouched, so false means the id was already taken.
bool BaseSqlite::inserirJogador(int id, const std::string& nome, const std::string& hash) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao inserir(bd_, "INSERT OR IGNORE INTO jogadores(id, nome, senha) VALUES (?1, ?2, ?3)");
    inserir.ligar(1, int64_t{id}).ligar(2, nome).ligar(3, hash).passo();
    return sqlite3_changes(bd_) == 1;
}

// The new id is read from the connection right after the insert, while mutex_ is still held, so no
// other insert on this connection can come between.
int BaseSqlite::criarTorneio(const std::string& nome, int mapa, int64_t inicio, int64_t fim, bool fechado) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao inserir(bd_,
                      "INSERT INTO torneios(nome, mapa, inicio, fim, fechado) VALUES (?1, ?2, ?3, ?4, ?5)");
    inserir.ligar(1, nome)
        .ligar(2, int64_t{mapa})
        .ligar(3, inicio)
        .ligar(4, fim)
        .ligar(5, int64_t{fechado ? 1 : 0});
    inserir.passo();
    return static_cast<int>(sqlite3_last_insert_rowid(bd_));
}

// Ordered by map, then by ranking order (score, then id), for one tournament.
std::vector<ResultadoGuardado> BaseSqlite::resultados(int torneio) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_,
                       "SELECT id, utilizador, mapa, torneio, pontuacao, registado FROM resultados "
                       "WHERE torneio = ?1 ORDER BY mapa, pontuacao, id");
    consulta.ligar(1, int64_t{torneio});
    std::vector<ResultadoGuardado> lista;
    while (consulta.passo())
        lista.push_back({consulta.inteiro(0), static_cast<int>(consulta.inteiro(1)),
                         static_cast<int>(consulta.inteiro(2)), static_cast<int>(consulta.inteiro(3)),
                         consulta.real(4), consulta.inteiro(5)});
    return lista;
}

// Deletes one result and keeps both derived tables consistent in one transaction. It gives false,
// with the transaction rolled back, when the id is unknown.
bool BaseSqlite::removerResultado(int64_t id) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Transaccao t(bd_);
    int torneio = 0, mapa = 0, utilizador = 0;
    double pontuacao = 0;
    bool banido = false;
    {
        Instrucao consulta(bd_,
                           "SELECT r.torneio, r.mapa, r.utilizador, r.pontuacao, coalesce(j.banido, 0) "
                           "FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador WHERE r.id = ?1");
        if (!consulta.ligar(1, id).passo()) return false;
        torneio = static_cast<int>(consulta.inteiro(0));
        mapa = static_cast<int>(consulta.inteiro(1));
        utilizador = static_cast<int>(consulta.inteiro(2));
        pontuacao = consulta.real(3);
        banido = consulta.inteiro(4) != 0;
    }
    Instrucao(bd_, "DELETE FROM resultados WHERE id = ?1").ligar(1, id).passo();
    // A banned player's rows are not in contagens, so decrementing them would count them twice.
    if (!banido) {
        DeltasContagem deltas;
        juntarDelta(deltas, torneio, mapa, pontuacao, -1);
        aplicarDeltas(*preparadas_, deltas);
    }
    // The player's best, from what remains.
    Instrucao(bd_, "DELETE FROM melhores WHERE torneio = ?1 AND mapa = ?2 AND utilizador = ?3")
        .ligar(1, int64_t{torneio})
        .ligar(2, int64_t{mapa})
        .ligar(3, int64_t{utilizador})
        .passo();
    // The best is recomputed as the minimum of the player's remaining results. With none left,
    // GROUP BY gives no group and the player has no melhores row.
    Instrucao(bd_,
              "INSERT INTO melhores(torneio, mapa, utilizador, pontuacao) SELECT torneio, mapa, utilizador, "
              "min(pontuacao) FROM resultados WHERE torneio = ?1 AND mapa = ?2 AND utilizador = ?3 "
              "GROUP BY torneio, mapa, utilizador")
        .ligar(1, int64_t{torneio})
        .ligar(2, int64_t{mapa})
        .ligar(3, int64_t{utilizador})
        .passo();
    t.commit();
    return true;
}

// False when the player does not exist. Counts change only when the state actually changes, so
// banning twice subtracts once. melhores is left as it is, because the ranking queries filter
// banned players as they read.
bool BaseSqlite::banir(int utilizador, bool banido) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Transaccao t(bd_);
    bool eraBanido = false;
    {
        Instrucao estado(bd_, "SELECT banido FROM jogadores WHERE id = ?1");
        if (!estado.ligar(1, int64_t{utilizador}).passo()) return false;
        eraBanido = estado.inteiro(0) != 0;
    }
    if (eraBanido != banido) {
        Instrucao(bd_, "UPDATE jogadores SET banido = ?2 WHERE id = ?1")
            .ligar(1, int64_t{utilizador})
            .ligar(2, int64_t{banido ? 1 : 0})
            .passo();
        // The player's rows leave the counts, or come back to them.
        DeltasContagem deltas;
        Instrucao linhas(bd_, "SELECT torneio, mapa, pontuacao FROM resultados WHERE utilizador = ?1");
        linhas.ligar(1, int64_t{utilizador});
        // Each of the player's results in every tournament and map adds -1 (ban) or +1 (unban) to
        // its band.
        while (linhas.passo())
            juntarDelta(deltas, static_cast<int>(linhas.inteiro(0)), static_cast<int>(linhas.inteiro(1)),
                        linhas.real(2), banido ? -1 : 1);
        aplicarDeltas(*preparadas_, deltas);
    }
    t.commit();
    return true;
}

int64_t BaseSqlite::numeroResultados() {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, "SELECT count(*) FROM resultados");
    consulta.passo();
    return consulta.inteiro(0);
}

ConteudoBase BaseSqlite::exportar() {
    std::lock_guard<std::mutex> trinco(mutex_);
    ConteudoBase c;
    // A plain BEGIN takes no write lock. The first read fixes the snapshot, so all three lists
    // come from the same state of the file.
    executar(bd_, "BEGIN");  // one snapshot of all three tables
    try {
        {
            Instrucao q(bd_, "SELECT id, nome, senha, banido FROM jogadores ORDER BY id");
            while (q.passo())
                c.jogadores.push_back(
                    {static_cast<int>(q.inteiro(0)), q.texto(1).value_or(""), q.texto(2), q.inteiro(3) != 0});
        }
        {
            Instrucao q(bd_, (std::string(COLUNAS_TORNEIO) + "ORDER BY id").c_str());
            while (q.passo()) c.torneios.push_back(lerTorneio(q));
        }
        Instrucao q(bd_,
                    "SELECT id, utilizador, mapa, torneio, pontuacao, registado FROM resultados ORDER BY id");
        while (q.passo())
            c.resultados.push_back({q.inteiro(0), static_cast<int>(q.inteiro(1)),
                                    static_cast<int>(q.inteiro(2)), static_cast<int>(q.inteiro(3)), q.real(4),
                                    q.inteiro(5)});
    } catch (...) {
        sqlite3_exec(bd_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    executar(bd_, "COMMIT");
    return c;
}

// Copies a whole export into a database with no results, as one transaction. OR REPLACE lets
// imported players and tournaments overwrite rows with the same id, including the seeds from
// ESQUEMA. Results keep their ids and use a plain INSERT, so a repeated id aborts and rolls back
// the whole import.
void BaseSqlite::importar(const ConteudoBase& c) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Transaccao t(bd_);
    if (Instrucao(bd_, "SELECT 1 FROM resultados LIMIT 1").passo())
        throw ErroBase(ficheiro_ + ": já tem resultados; nada foi copiado");
    {
        Instrucao q(bd_, "INSERT OR REPLACE INTO jogadores(id, nome, senha, banido) VALUES (?1, ?2, ?3, ?4)");
        for (const auto& j : c.jogadores) {
            q.ligar(1, int64_t{j.id})
                .ligar(2, j.nome)
                .ligar(3, j.hashSenha)
                .ligar(4, int64_t{j.banido})
                .passo();
            q.recomecar();
        }
    }
    {
        Instrucao q(bd_,
                    "INSERT OR REPLACE INTO torneios(id, nome, mapa, inicio, fim, fechado) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const auto& x : c.torneios) {
            q.ligar(1, int64_t{x.id}).ligar(2, x.nome).ligar(3, int64_t{x.mapa}).ligar(4, x.inicio);
            q.ligar(5, x.fim).ligar(6, int64_t{x.fechado}).passo();
            q.recomecar();
        }
    }
    {
        Instrucao q(bd_,
                    "INSERT INTO resultados(id, utilizador, mapa, torneio, pontuacao, registado) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const auto& r : c.resultados) {
            q.ligar(1, r.id).ligar(2, int64_t{r.utilizador}).ligar(3, int64_t{r.mapa});
            q.ligar(4, int64_t{r.torneio}).ligar(5, r.pontuacao).ligar(6, r.registado).passo();
            q.recomecar();
        }
    }
    // Counts and bests are rebuilt from all imported rows, using each player's imported banned
    // state, before the commit.
    refazerContagens();
    t.commit();
}

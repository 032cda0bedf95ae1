// tools/torneio/base_torneio.cpp — SQLite storage. Every value from a request is bound as a parameter,
// never written into the SQL text.
#include "base_torneio.h"

#include <crypt.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace {

const char* const ESQUEMA = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = FULL;
CREATE TABLE IF NOT EXISTS jogadores (
    id INTEGER PRIMARY KEY,
    nome TEXT NOT NULL,
    senha TEXT);
CREATE TABLE IF NOT EXISTS torneios (
    id INTEGER PRIMARY KEY,
    nome TEXT NOT NULL,
    mapa INTEGER NOT NULL,
    inicio INTEGER NOT NULL,
    fim INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS resultados (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    utilizador INTEGER NOT NULL,
    mapa INTEGER NOT NULL,
    torneio INTEGER NOT NULL REFERENCES torneios(id),
    pontuacao REAL NOT NULL,
    registado INTEGER NOT NULL DEFAULT (strftime('%s', 'now')));
CREATE INDEX IF NOT EXISTS resultados_por_torneio ON resultados(torneio, mapa, pontuacao);
-- The game submits as player 1 on map 1 in tournament 1 (2026-01-01 to 2100-01-01).
INSERT OR IGNORE INTO jogadores(id, nome) VALUES (1, 'Jogador');
INSERT OR IGNORE INTO torneios(id, nome, mapa, inicio, fim) VALUES (1, 'Torneio Korva', 1, 1767225600, 4102444800);
)sql";

// Compares two texts without stopping at the first difference, so the time taken tells nothing of a hash.
bool iguaisEmTempoConstante(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diferenca = 0;
    for (size_t i = 0; i < a.size(); ++i) diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}

// A prepared statement, finalised on every path.
class Instrucao {
  public:
    Instrucao(sqlite3* bd, const char* sql) : bd_(bd) {
        if (sqlite3_prepare_v2(bd, sql, -1, &st_, nullptr) != SQLITE_OK) falhar();
    }
    ~Instrucao() { sqlite3_finalize(st_); }
    Instrucao(const Instrucao&) = delete;
    Instrucao& operator=(const Instrucao&) = delete;

    Instrucao& ligar(int i, int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Instrucao& ligar(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    Instrucao& ligar(int i, const std::string& v) {
        sqlite3_bind_text(st_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row; throws on an error.
    bool passo() {
        const int r = sqlite3_step(st_);
        if (r == SQLITE_ROW) return true;
        if (r != SQLITE_DONE) falhar();
        return false;
    }
    int64_t inteiro(int c) { return sqlite3_column_int64(st_, c); }
    double real(int c) { return sqlite3_column_double(st_, c); }
    std::optional<std::string> texto(int c) {
        const unsigned char* t = sqlite3_column_text(st_, c);
        if (!t) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(st_, c)));
    }

  private:
    [[noreturn]] void falhar() { throw ErroBase(sqlite3_errmsg(bd_)); }
    sqlite3* bd_;
    sqlite3_stmt* st_ = nullptr;
};

void executar(sqlite3* bd, const char* sql) {
    char* erro = nullptr;
    if (sqlite3_exec(bd, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string mensagem = erro ? erro : sqlite3_errmsg(bd);
        sqlite3_free(erro);
        throw ErroBase(mensagem);
    }
}

std::string minusculas(std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t;
}

}  // namespace

BaseTorneio::BaseTorneio(const std::string& ficheiro) {
    if (sqlite3_open_v2(ficheiro.c_str(), &bd_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string mensagem = bd_ ? sqlite3_errmsg(bd_) : "sem memória";
        sqlite3_close(bd_);
        throw ErroBase(ficheiro + ": " + mensagem);
    }
    try {
        sqlite3_busy_timeout(bd_, 5000);  // another process on the same file waits its turn
        executar(bd_, ESQUEMA);
    } catch (const ErroBase& e) {
        sqlite3_close(bd_);
        throw ErroBase(ficheiro + ": " + e.what());
    }
}

BaseTorneio::~BaseTorneio() {
    sqlite3_close(bd_);
}

std::optional<int64_t> BaseTorneio::registarResultado(int utilizador, int mapa, int torneio,
                                                      double pontuacao) {
    std::lock_guard<std::mutex> trinco(mutex_);
    executar(bd_, "BEGIN IMMEDIATE");
    try {
        bool existe;
        {
            Instrucao consulta(bd_, "SELECT 1 FROM torneios WHERE id = ?1");
            existe = consulta.ligar(1, int64_t{torneio}).passo();
        }
        if (!existe) {
            executar(bd_, "ROLLBACK");
            return std::nullopt;
        }
        {
            Instrucao inserir(
                bd_, "INSERT INTO resultados(utilizador, mapa, torneio, pontuacao) VALUES (?1, ?2, ?3, ?4)");
            inserir.ligar(1, int64_t{utilizador})
                .ligar(2, int64_t{mapa})
                .ligar(3, int64_t{torneio})
                .ligar(4, pontuacao);
            inserir.passo();
        }
        const int64_t id = sqlite3_last_insert_rowid(bd_);
        executar(bd_, "COMMIT");
        return id;
    } catch (...) {
        sqlite3_exec(bd_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<LinhaClassificacao> BaseTorneio::classificacao(int mapa, int torneio, int64_t destaque) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, R"sql(
        WITH ordenados AS (
            SELECT id, utilizador, pontuacao,
                   RANK() OVER (ORDER BY pontuacao) AS posicao,
                   ROW_NUMBER() OVER (ORDER BY pontuacao, id) AS ordem
            FROM resultados WHERE mapa = ?1 AND torneio = ?2)
        SELECT o.posicao, j.nome, o.pontuacao
        FROM ordenados o LEFT JOIN jogadores j ON j.id = o.utilizador
        WHERE o.ordem <= ?3 OR o.id = ?4
        ORDER BY o.ordem)sql");
    consulta.ligar(1, int64_t{mapa})
        .ligar(2, int64_t{torneio})
        .ligar(3, int64_t{LINHAS_CLASSIFICACAO})
        .ligar(4, destaque);
    std::vector<LinhaClassificacao> linhas;
    while (consulta.passo())
        linhas.push_back({static_cast<int>(consulta.inteiro(0)), consulta.texto(1), consulta.real(2)});
    return linhas;
}

std::vector<TorneioGuardado> BaseTorneio::torneios(int mapa) {
    std::lock_guard<std::mutex> trinco(mutex_);
    executar(bd_, "BEGIN IMMEDIATE");
    try {
        std::vector<TorneioGuardado> lista;
        auto ler = [&] {
            Instrucao consulta(bd_, "SELECT id, nome, inicio, fim FROM torneios WHERE mapa = ?1 ORDER BY id");
            consulta.ligar(1, int64_t{mapa});
            while (consulta.passo())
                lista.push_back({static_cast<int>(consulta.inteiro(0)), consulta.texto(1).value_or(""),
                                 consulta.inteiro(2), consulta.inteiro(3)});
        };
        ler();
        if (lista.empty()) {
            Instrucao criar(bd_,
                            "INSERT INTO torneios(nome, mapa, inicio, fim) "
                            "VALUES (?1, ?2, strftime('%s', 'now'), 4102444800)");
            criar.ligar(1, "Torneio aberto do mapa " + std::to_string(mapa)).ligar(2, int64_t{mapa}).passo();
            ler();
        }
        executar(bd_, "COMMIT");
        return lista;
    } catch (...) {
        sqlite3_exec(bd_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int BaseTorneio::torneioAbertoDoMapa(int mapa) {
    const int64_t agora = static_cast<int64_t>(std::time(nullptr));
    for (const TorneioGuardado& t : torneios(mapa))
        if (t.inicio <= agora && agora < t.fim) return t.id;
    return 0;
}

void BaseTorneio::nomearJogador(int utilizador, const std::string& nome, bool autenticado) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao mudar(bd_, R"sql(
        INSERT INTO jogadores(id, nome) VALUES (?1, ?2)
        ON CONFLICT(id) DO UPDATE SET nome = excluded.nome WHERE senha IS NULL OR senha = '' OR ?3)sql");
    mudar.ligar(1, int64_t{utilizador}).ligar(2, nome).ligar(3, int64_t{autenticado ? 1 : 0}).passo();
}

int BaseTorneio::login(int utilizador, const std::string& md5) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, "SELECT senha FROM jogadores WHERE id = ?1");
    if (!consulta.ligar(1, int64_t{utilizador}).passo()) return 0;
    const std::optional<std::string> guardado = consulta.texto(0);
    if (!guardado || guardado->empty()) return 0;
    // The stored text is a crypt(3) hash of the MD5 the client sends: hashing it again with the stored
    // salt and setting must give the same text.
    crypt_data area{};
    const char* calculado = crypt_r(minusculas(md5).c_str(), guardado->c_str(), &area);
    return calculado && *calculado != '*' && iguaisEmTempoConstante(calculado, *guardado) ? utilizador : 0;
}

bool BaseTorneio::definirSenha(int utilizador, const std::string& md5) {
    // The MD5 works as the password itself, so only a salted slow hash of it is kept.
    char sal[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, sal, sizeof sal)) return false;
    crypt_data area{};
    const char* cifrada = crypt_r(minusculas(md5).c_str(), sal, &area);
    if (!cifrada || *cifrada == '*') return false;
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao mudar(bd_, "UPDATE jogadores SET senha = ?2 WHERE id = ?1");
    mudar.ligar(1, int64_t{utilizador}).ligar(2, std::string(cifrada)).passo();
    return true;
}

int64_t BaseTorneio::numeroResultados() {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, "SELECT count(*) FROM resultados");
    consulta.passo();
    return consulta.inteiro(0);
}

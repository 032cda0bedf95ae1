// tools/torneio/base_torneio.cpp — SQLite storage. Every value from a request is bound as a parameter,
// never written into the SQL text.
#include "base_torneio.h"

#include <crypt.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

namespace {

// Marks a file as this service's (SQLite's application id, "KRVT").
constexpr int ID_APLICACAO = 0x4B525654;
constexpr int VERSAO_ESQUEMA = 2;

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
CREATE INDEX IF NOT EXISTS resultados_por_torneio ON resultados(torneio, mapa, pontuacao);
-- The game submits as player 1 on map 1 in tournament 1 (2026-01-01 to 2100-01-01).
INSERT OR IGNORE INTO jogadores(id, nome) VALUES (1, 'Jogador');
INSERT OR IGNORE INTO torneios(id, nome, mapa, inicio, fim) VALUES (1, 'Torneio Korva', 1, 1767225600, 4102444800);
PRAGMA application_id = 1263687252;
PRAGMA user_version = 2;
)sql";
static_assert(ID_APLICACAO == 1263687252 && VERSAO_ESQUEMA == 2, "the PRAGMAs above repeat these");

// The columns every version of this service's tables has; a file with other tables or fewer columns is
// someone else's.
struct TabelaEsperada {
    const char* nome;
    std::vector<std::string> colunas;
};
const TabelaEsperada TABELAS[] = {
    {"jogadores", {"id", "nome", "senha"}},
    {"torneios", {"id", "nome", "mapa", "inicio", "fim"}},
    {"resultados", {"id", "utilizador", "mapa", "torneio", "pontuacao", "registado"}},
};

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

// Creates a missing file with mode 0600 before SQLite opens it: SQLite gives the -wal and -shm files the
// mode of the database, so none of them is readable by other users.
void criarPrivado(const std::string& ficheiro) {
    const int fd = ::open(ficheiro.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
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

enum class TipoFicheiro { vazio, nosso, alheio };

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
    if (tabelas.size() != std::size(TABELAS)) return TipoFicheiro::alheio;
    for (const TabelaEsperada& t : TABELAS) {
        if (!tabelas.count(t.nome)) return TipoFicheiro::alheio;
        const std::vector<std::string> tem = colunas(bd, t.nome);
        for (const std::string& c : t.colunas)
            if (std::find(tem.begin(), tem.end(), c) == tem.end()) return TipoFicheiro::alheio;
    }
    return TipoFicheiro::nosso;
}

}  // namespace

bool senhaConfere(const std::string& md5, const std::string& hash) {
    if (hash.empty()) return false;
    // The stored text is a crypt(3) hash of the MD5 the client sends: hashing it again with the stored
    // salt and setting must give the same text.
    crypt_data area{};
    const char* calculado = crypt_r(minusculas(md5).c_str(), hash.c_str(), &area);
    return calculado && *calculado != '*' && iguaisEmTempoConstante(calculado, hash);
}

BaseTorneio::BaseTorneio(const std::string& ficheiro) {
    try {
        criarPrivado(ficheiro);
    } catch (const ErroBase& e) {
        throw ErroBase(ficheiro + ": " + e.what());
    }
    if (sqlite3_open_v2(ficheiro.c_str(), &bd_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string mensagem = bd_ ? sqlite3_errmsg(bd_) : "sem memória";
        sqlite3_close(bd_);
        throw ErroBase(ficheiro + ": " + mensagem);
    }
    try {
        sqlite3_busy_timeout(bd_, 5000);  // another process on the same file waits its turn
        prepararEsquema();
    } catch (const ErroBase& e) {
        sqlite3_close(bd_);
        throw ErroBase(ficheiro + ": " + e.what());
    }
}

void BaseTorneio::prepararEsquema() {
    // Read-only checks first: a damaged or foreign file is refused before anything is written to it.
    {
        Instrucao verificar(bd_, "PRAGMA quick_check");
        std::string resultado = verificar.passo() ? verificar.texto(0).value_or("") : "";
        const std::string cabecalho = "*** in database main ***\n";
        if (resultado.rfind(cabecalho, 0) == 0) resultado.erase(0, cabecalho.size());
        if (resultado != "ok")
            throw ErroBase("ficheiro danificado (" +
                           resultado.substr(0, std::min(resultado.find('\n'), size_t{120})) +
                           "); não foi alterado");
    }
    if (classificarFicheiro(bd_) == TipoFicheiro::alheio)
        throw ErroBase("não é uma base de dados do korva-torneio; não foi alterado");
    // One transaction: the check again (another process may have set the file up meanwhile), then the
    // tables, the columns added since the first version and the seeds, or nothing at all.
    executar(bd_, "BEGIN IMMEDIATE");
    try {
        const TipoFicheiro tipo = classificarFicheiro(bd_);
        if (tipo == TipoFicheiro::alheio)
            throw ErroBase("não é uma base de dados do korva-torneio; não foi alterado");
        if (tipo == TipoFicheiro::nosso) {
            const std::vector<std::string> deJogadores = colunas(bd_, "jogadores");
            if (std::find(deJogadores.begin(), deJogadores.end(), "banido") == deJogadores.end())
                executar(bd_, "ALTER TABLE jogadores ADD COLUMN banido INTEGER NOT NULL DEFAULT 0");
            const std::vector<std::string> deTorneios = colunas(bd_, "torneios");
            if (std::find(deTorneios.begin(), deTorneios.end(), "fechado") == deTorneios.end())
                executar(bd_, "ALTER TABLE torneios ADD COLUMN fechado INTEGER NOT NULL DEFAULT 0");
        }
        executar(bd_, ESQUEMA);
        executar(bd_, "COMMIT");
    } catch (...) {
        sqlite3_exec(bd_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    executar(bd_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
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

std::vector<LinhaClassificacao> BaseTorneio::classificacao(int mapa, int torneio, int64_t destaque,
                                                           bool melhorPorJogador, int destaqueJogador) {
    std::lock_guard<std::mutex> trinco(mutex_);
    // Rows of banned players are left out; a player the service does not know has no ban.
    Instrucao consulta(bd_, melhorPorJogador ? R"sql(
        WITH melhores AS (
            SELECT r.utilizador, MIN(r.pontuacao) AS pontuacao
            FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador
            WHERE r.mapa = ?1 AND r.torneio = ?2 AND coalesce(j.banido, 0) = 0
            GROUP BY r.utilizador),
        ordenados AS (
            SELECT utilizador, pontuacao,
                   RANK() OVER (ORDER BY pontuacao) AS posicao,
                   ROW_NUMBER() OVER (ORDER BY pontuacao, utilizador) AS ordem
            FROM melhores)
        SELECT o.posicao, j.nome, o.pontuacao
        FROM ordenados o LEFT JOIN jogadores j ON j.id = o.utilizador
        WHERE o.ordem <= ?3 OR o.utilizador = ?5
        ORDER BY o.ordem)sql"
                                             : R"sql(
        WITH ordenados AS (
            SELECT r.id, r.utilizador, r.pontuacao,
                   RANK() OVER (ORDER BY r.pontuacao) AS posicao,
                   ROW_NUMBER() OVER (ORDER BY r.pontuacao, r.id) AS ordem
            FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador
            WHERE r.mapa = ?1 AND r.torneio = ?2 AND coalesce(j.banido, 0) = 0)
        SELECT o.posicao, j.nome, o.pontuacao
        FROM ordenados o LEFT JOIN jogadores j ON j.id = o.utilizador
        WHERE o.ordem <= ?3 OR o.id = ?4
        ORDER BY o.ordem)sql");
    consulta.ligar(1, int64_t{mapa})
        .ligar(2, int64_t{torneio})
        .ligar(3, int64_t{LINHAS_CLASSIFICACAO})
        .ligar(4, destaque)
        .ligar(5, int64_t{destaqueJogador});
    std::vector<LinhaClassificacao> linhas;
    while (consulta.passo())
        linhas.push_back({static_cast<int>(consulta.inteiro(0)), consulta.texto(1), consulta.real(2)});
    return linhas;
}

namespace {

TorneioGuardado lerTorneio(Instrucao& c) {
    return {static_cast<int>(c.inteiro(0)), c.texto(1).value_or(""), c.inteiro(2), c.inteiro(3),
            static_cast<int>(c.inteiro(4)), c.inteiro(5) != 0};
}

const char* const COLUNAS_TORNEIO = "SELECT id, nome, inicio, fim, mapa, fechado FROM torneios ";

}  // namespace

std::vector<TorneioGuardado> BaseTorneio::torneios(int mapa) {
    std::lock_guard<std::mutex> trinco(mutex_);
    executar(bd_, "BEGIN IMMEDIATE");
    try {
        std::vector<TorneioGuardado> lista;
        auto ler = [&] {
            Instrucao consulta(bd_, (std::string(COLUNAS_TORNEIO) + "WHERE mapa = ?1 ORDER BY id").c_str());
            consulta.ligar(1, int64_t{mapa});
            while (consulta.passo()) lista.push_back(lerTorneio(consulta));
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
        if (!t.fechado && t.inicio <= agora && agora < t.fim) return t.id;
    return 0;
}

void BaseTorneio::nomearJogador(int utilizador, const std::string& nome, bool autenticado) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao mudar(bd_, R"sql(
        INSERT INTO jogadores(id, nome) VALUES (?1, ?2)
        ON CONFLICT(id) DO UPDATE SET nome = excluded.nome WHERE senha IS NULL OR senha = '' OR ?3)sql");
    mudar.ligar(1, int64_t{utilizador}).ligar(2, nome).ligar(3, int64_t{autenticado ? 1 : 0}).passo();
}

std::vector<TorneioGuardado> BaseTorneio::todosTorneios() {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, (std::string(COLUNAS_TORNEIO) + "ORDER BY id").c_str());
    std::vector<TorneioGuardado> lista;
    while (consulta.passo()) lista.push_back(lerTorneio(consulta));
    return lista;
}

std::optional<TorneioGuardado> BaseTorneio::torneio(int id) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, (std::string(COLUNAS_TORNEIO) + "WHERE id = ?1").c_str());
    if (!consulta.ligar(1, int64_t{id}).passo()) return std::nullopt;
    return lerTorneio(consulta);
}

namespace {

JogadorGuardado lerJogador(Instrucao& c) {
    return {static_cast<int>(c.inteiro(0)), c.texto(1).value_or(""), !c.texto(2).value_or("").empty(),
            c.inteiro(3) != 0};
}

}  // namespace

std::optional<JogadorGuardado> BaseTorneio::jogador(int id) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, "SELECT id, nome, senha, banido FROM jogadores WHERE id = ?1");
    if (!consulta.ligar(1, int64_t{id}).passo()) return std::nullopt;
    return lerJogador(consulta);
}

std::vector<JogadorGuardado> BaseTorneio::jogadores() {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, "SELECT id, nome, senha, banido FROM jogadores ORDER BY id");
    std::vector<JogadorGuardado> lista;
    while (consulta.passo()) lista.push_back(lerJogador(consulta));
    return lista;
}

std::optional<std::string> BaseTorneio::hashSenha(int utilizador) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, "SELECT senha FROM jogadores WHERE id = ?1 AND banido = 0");
    if (!consulta.ligar(1, int64_t{utilizador}).passo()) return std::nullopt;
    std::optional<std::string> guardado = consulta.texto(0);
    if (!guardado || guardado->empty()) return std::nullopt;
    return guardado;
}

int BaseTorneio::login(int utilizador, const std::string& md5) {
    const std::optional<std::string> hash = hashSenha(utilizador);  // the lock is released here
    return hash && senhaConfere(md5, *hash) ? utilizador : 0;
}

namespace {

// A salted crypt(3) hash of the MD5, or "" when the crypt library refuses.
std::string hashNovo(const std::string& md5) {
    char sal[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, sal, sizeof sal)) return "";
    crypt_data area{};
    const char* cifrada = crypt_r(minusculas(md5).c_str(), sal, &area);
    if (!cifrada || *cifrada == '*') return "";
    return cifrada;
}

}  // namespace

bool BaseTorneio::definirSenha(int utilizador, const std::string& md5) {
    // The MD5 works as the password itself, so only a salted slow hash of it is kept.
    const std::string cifrada = hashNovo(md5);
    if (cifrada.empty()) return false;
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao mudar(bd_, "UPDATE jogadores SET senha = ?2 WHERE id = ?1");
    mudar.ligar(1, int64_t{utilizador}).ligar(2, cifrada).passo();
    return sqlite3_changes(bd_) == 1;
}

bool BaseTorneio::adicionarJogador(int id, const std::string& nome, const std::string& md5) {
    const std::string cifrada = hashNovo(md5);
    if (cifrada.empty()) return false;
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao inserir(bd_, "INSERT OR IGNORE INTO jogadores(id, nome, senha) VALUES (?1, ?2, ?3)");
    inserir.ligar(1, int64_t{id}).ligar(2, nome).ligar(3, cifrada).passo();
    return sqlite3_changes(bd_) == 1;
}

int BaseTorneio::criarTorneio(const std::string& nome, int mapa, int64_t inicio, int64_t fim, bool fechado) {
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

std::vector<ResultadoGuardado> BaseTorneio::resultados(int torneio) {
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

bool BaseTorneio::removerResultado(int64_t id) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao apagar(bd_, "DELETE FROM resultados WHERE id = ?1");
    apagar.ligar(1, id).passo();
    return sqlite3_changes(bd_) == 1;
}

bool BaseTorneio::banir(int utilizador, bool banido) {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao mudar(bd_, "UPDATE jogadores SET banido = ?2 WHERE id = ?1");
    mudar.ligar(1, int64_t{utilizador}).ligar(2, int64_t{banido ? 1 : 0}).passo();
    return sqlite3_changes(bd_) == 1;
}

int64_t BaseTorneio::numeroResultados() {
    std::lock_guard<std::mutex> trinco(mutex_);
    Instrucao consulta(bd_, "SELECT count(*) FROM resultados");
    consulta.passo();
    return consulta.inteiro(0);
}

// tools/torneio/base_postgres.cpp — PostgreSQL storage through libpq. Every value from a request travels
// as a query parameter, never in the SQL text; statements are prepared once per connection.
#include "base_postgres.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

// One query's result, cleared on every path.
class ResultadoPg {
  public:
    explicit ResultadoPg(PGresult* r) : r_(r) {}
    ~ResultadoPg() { PQclear(r_); }
    ResultadoPg(ResultadoPg&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    ResultadoPg(const ResultadoPg&) = delete;
    ResultadoPg& operator=(const ResultadoPg&) = delete;
    int linhas() const { return PQntuples(r_); }
    bool nulo(int l, int c) const { return PQgetisnull(r_, l, c); }
    std::string texto(int l, int c) const { return PQgetvalue(r_, l, c); }
    std::optional<std::string> textoOpcional(int l, int c) const {
        if (nulo(l, c)) return std::nullopt;
        return texto(l, c);
    }
    int64_t inteiro(int l, int c) const { return std::strtoll(PQgetvalue(r_, l, c), nullptr, 10); }
    double real(int l, int c) const { return std::strtod(PQgetvalue(r_, l, c), nullptr); }
    int64_t alteradas() const { return std::strtoll(PQcmdTuples(r_), nullptr, 10); }

  private:
    PGresult* r_;
};

using Resultado = ResultadoPg;

namespace {

// At most this many connections per process; the callers beyond wait for one to come back.
constexpr int MAXIMO_LIGACOES = 8;
// A batch that meets a deadlock or a serialization failure is tried again this many times.
constexpr int TENTATIVAS_LOTE = 5;
// The advisory lock that serialises schema set-up and migration ("KRVT").
constexpr const char* TRINCO_ESQUEMA = "1263687252";

const char* const ESQUEMA = R"sql(
CREATE TABLE IF NOT EXISTS jogadores (
    id integer PRIMARY KEY,
    nome text NOT NULL,
    senha text,
    banido integer NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS torneios (
    id serial PRIMARY KEY,
    nome text NOT NULL,
    mapa integer NOT NULL,
    inicio bigint NOT NULL,
    fim bigint NOT NULL,
    fechado integer NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS resultados (
    id bigserial PRIMARY KEY,
    utilizador integer NOT NULL,
    mapa integer NOT NULL,
    torneio integer NOT NULL REFERENCES torneios(id),
    pontuacao double precision NOT NULL,
    registado bigint NOT NULL DEFAULT floor(extract(epoch FROM now()))::bigint);
-- The best ten: an ordered scan of this index with a limit.
CREATE INDEX IF NOT EXISTS resultados_por_torneio ON resultados(torneio, mapa, pontuacao, id);
CREATE INDEX IF NOT EXISTS resultados_por_jogador ON resultados(utilizador);
-- Rows of players not banned, counted per score band: a position is a sum of these.
CREATE TABLE IF NOT EXISTS contagens (
    torneio integer NOT NULL,
    mapa integer NOT NULL,
    nivel integer NOT NULL,
    faixa bigint NOT NULL,
    n bigint NOT NULL,
    PRIMARY KEY (torneio, mapa, nivel, faixa));
-- Each player's best score, as a closed tournament ranks.
CREATE TABLE IF NOT EXISTS melhores (
    torneio integer NOT NULL,
    mapa integer NOT NULL,
    utilizador integer NOT NULL,
    pontuacao double precision NOT NULL,
    PRIMARY KEY (torneio, mapa, utilizador));
CREATE INDEX IF NOT EXISTS melhores_por_pontuacao ON melhores(torneio, mapa, pontuacao, utilizador);
-- The game submits as player 1 on map 1 in tournament 1 (2026-01-01 to 2100-01-01).
INSERT INTO jogadores(id, nome) VALUES (1, 'Jogador') ON CONFLICT DO NOTHING;
INSERT INTO torneios(id, nome, mapa, inicio, fim) VALUES (1, 'Torneio Korva', 1, 1767225600, 4102444800)
    ON CONFLICT DO NOTHING;
)sql";

// A database set up before the counts had their power-of-two and middle levels gets them from the coarse
// and fine ones (each band of a level is the sum of its 16 bands of the level below).
const char* const NIVEIS_EM_FALTA = R"sql(
INSERT INTO contagens(torneio, mapa, nivel, faixa, n)
SELECT torneio, mapa, nivel + 2, faixa >> 4, sum(n) FROM contagens
WHERE nivel IN (0, 1) AND NOT EXISTS (SELECT 1 FROM contagens WHERE nivel >= 2)
GROUP BY torneio, mapa, nivel, faixa >> 4;
)sql";

// Ids given by hand (the seed, a migration) must never come back from the sequences; they only move up.
const char* const ACERTAR_SEQUENCIAS = R"sql(
SELECT setval('torneios_id_seq', greatest((SELECT coalesce(max(id), 1) FROM torneios),
    (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM torneios_id_seq)));
SELECT setval('resultados_id_seq', greatest((SELECT coalesce(max(id), 1) FROM resultados),
    (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM resultados_id_seq)));
)sql";

std::string primeiraLinha(const char* texto) {
    std::string t = texto ? texto : "";
    const size_t fim = t.find('\n');
    if (fim != std::string::npos) t.erase(fim);
    return t.empty() ? "erro desconhecido" : t;
}

std::string numero(int64_t v) {
    return std::to_string(v);
}

std::string numero(double v) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.17g", v);
    return texto;
}

class ErroPg : public ErroBase {
  public:
    ErroPg(const std::string& mensagem, std::string estado) : ErroBase(mensagem), estado(std::move(estado)) {}
    std::string estado;  // the SQLSTATE
};

using Parametros = std::vector<std::optional<std::string>>;

// The text form of an array of numbers, as a parameter of type integer[] or double precision[].
template <typename T>
std::string lista(const std::vector<T>& valores) {
    std::string t = "{";
    for (size_t i = 0; i < valores.size(); ++i) {
        if (i) t += ',';
        t += numero(valores[i]);
    }
    return t + "}";
}

// A field of COPY's text format: backslash, tab, line ends escaped; NULL as \N.
std::string campoCopia(const std::optional<std::string>& v) {
    if (!v) return "\\N";
    std::string t;
    for (char c : *v) {
        if (c == '\\')
            t += "\\\\";
        else if (c == '\t')
            t += "\\t";
        else if (c == '\n')
            t += "\\n";
        else if (c == '\r')
            t += "\\r";
        else
            t += c;
    }
    return t;
}

}  // namespace

// One libpq connection, used by one caller at a time.
class LigacaoPg {
  public:
    explicit LigacaoPg(const std::string& uri) : c_(PQconnectdb(uri.c_str())) {
        if (!c_ || PQstatus(c_) != CONNECTION_OK) {
            const std::string erro = c_ ? primeiraLinha(PQerrorMessage(c_)) : "sem memória";
            PQfinish(c_);
            c_ = nullptr;
            throw ErroBase(erro);
        }
        PQsetNoticeProcessor(
            c_, [](void*, const char*) {}, nullptr);  // NOTICEs of IF NOT EXISTS
        prepararSessao();
    }
    ~LigacaoPg() { PQfinish(c_); }
    LigacaoPg(const LigacaoPg&) = delete;
    LigacaoPg& operator=(const LigacaoPg&) = delete;

    // Several statements with no parameters.
    void executar(const char* sql) { verificar(PQexec(c_, sql), sql); }
    // One statement with parameters, prepared the first time this connection meets it.
    Resultado consultar(const std::string& sql, const Parametros& parametros = {}) {
        auto i = preparadas_.find(sql);
        if (i == preparadas_.end()) {
            const std::string nome = std::string("k") + std::to_string(preparadas_.size());
            verificar(PQprepare(c_, nome.c_str(), sql.c_str(), 0, nullptr), sql.c_str());
            i = preparadas_.emplace(sql, nome).first;
        }
        std::vector<const char*> valores;
        for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
        return verificar(PQexecPrepared(c_, i->second.c_str(), static_cast<int>(valores.size()),
                                        valores.data(), nullptr, nullptr, 0),
                         sql.c_str());
    }
    // COPY ... FROM STDIN with these lines of text format.
    void copiar(const std::string& sql, const std::vector<std::string>& linhas) {
        verificar(PQexec(c_, sql.c_str()), sql.c_str(), PGRES_COPY_IN);
        std::string bloco;
        for (const std::string& l : linhas) {
            bloco += l;
            bloco += '\n';
            if (bloco.size() > (1 << 16)) {
                if (PQputCopyData(c_, bloco.data(), static_cast<int>(bloco.size())) != 1) falhar();
                bloco.clear();
            }
        }
        if (!bloco.empty() && PQputCopyData(c_, bloco.data(), static_cast<int>(bloco.size())) != 1) falhar();
        if (PQputCopyEnd(c_, nullptr) != 1) falhar();
        verificar(PQgetResult(c_), sql.c_str());
        while (PGresult* resto = PQgetResult(c_)) PQclear(resto);
    }
    // After a failure: a transaction left open is rolled back, a lost connection made again.
    void recuperar() {
        if (PQstatus(c_) != CONNECTION_OK) {
            PQreset(c_);
            preparadas_.clear();
            if (PQstatus(c_) == CONNECTION_OK) {
                try {
                    prepararSessao();
                } catch (const ErroBase&) {
                }
            }
        } else if (PQtransactionStatus(c_) != PQTRANS_IDLE) {
            PQclear(PQexec(c_, "ROLLBACK"));
        }
    }
    bool utilizavel() const { return PQstatus(c_) == CONNECTION_OK; }

  private:
    // Every statement here is written for an index (an ordered scan with a limit, a key, a range of a
    // key); none is meant to read a whole table. A prepared statement keeps the plan made on its first
    // runs, and on a new database those runs meet tables of a few rows, where reading everything looks
    // cheapest: that plan then stayed while the tables grew (until an autovacuum ANALYZE happened to
    // replace it), and every ranking read every row of its map. Without sequential scans the plans are
    // the index ones from the first run on. Those plans do not depend on the values, so each statement
    // keeps one generic plan rather than being planned again at every run.
    void prepararSessao() { executar("SET enable_seqscan = off; SET plan_cache_mode = force_generic_plan"); }
    [[noreturn]] void falhar() { throw ErroBase(primeiraLinha(PQerrorMessage(c_))); }
    Resultado verificar(PGresult* r, const char*, ExecStatusType esperado = PGRES_TUPLES_OK) {
        Resultado resultado(r);
        const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (estado == esperado || estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK) return resultado;
        const char* sqlstate = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        throw ErroPg(primeiraLinha(r ? PQresultErrorMessage(r) : PQerrorMessage(c_)),
                     sqlstate ? sqlstate : "");
    }

    PGconn* c_;
    std::map<std::string, std::string> preparadas_;  // SQL text -> statement name
};

BasePostgres::Emprestimo::Emprestimo(BasePostgres& base, std::unique_ptr<LigacaoPg> ligacao)
    : base_(base), ligacao_(std::move(ligacao)) {}

BasePostgres::Emprestimo::~Emprestimo() {
    // A connection that failed mid-call is put right before the next caller gets it.
    if (std::uncaught_exceptions() > 0) ligacao_->recuperar();
    std::lock_guard<std::mutex> trinco(base_.poolMutex_);
    base_.livres_.push_back(std::move(ligacao_));
    base_.poolLivre_.notify_one();
}

BasePostgres::Emprestimo BasePostgres::ligacao() {
    std::unique_lock<std::mutex> trinco(poolMutex_);
    poolLivre_.wait(trinco, [this] { return !livres_.empty() || abertas_ < MAXIMO_LIGACOES; });
    if (!livres_.empty()) {
        std::unique_ptr<LigacaoPg> l = std::move(livres_.back());
        livres_.pop_back();
        return Emprestimo(*this, std::move(l));
    }
    ++abertas_;
    trinco.unlock();
    try {
        return Emprestimo(*this, std::make_unique<LigacaoPg>(uri_));
    } catch (...) {
        std::lock_guard<std::mutex> de_novo(poolMutex_);
        --abertas_;
        poolLivre_.notify_one();
        throw;
    }
}

namespace {

// BEGIN now; ROLLBACK unless commit() was reached.
class TransaccaoPg {
  public:
    explicit TransaccaoPg(LigacaoPg& l) : l_(l) { l_.executar("BEGIN"); }
    ~TransaccaoPg() {
        if (!feita_ && l_.utilizavel()) {
            try {
                l_.executar("ROLLBACK");
            } catch (const ErroBase&) {
            }
        }
    }
    void commit() {
        l_.executar("COMMIT");
        feita_ = true;
    }

  private:
    LigacaoPg& l_;
    bool feita_ = false;
};

void aplicarDeltas(LigacaoPg& l, const DeltasContagem& deltas) {
    std::vector<int64_t> torneios, mapas, niveis, faixas, ns;
    for (const auto& [chave, n] : deltas) {
        if (n == 0) continue;
        torneios.push_back(std::get<0>(chave));
        mapas.push_back(std::get<1>(chave));
        niveis.push_back(std::get<2>(chave));
        faixas.push_back(std::get<3>(chave));
        ns.push_back(n);
    }
    if (ns.empty()) return;
    // One statement; its rows are taken in the keys' order, as in every other transaction.
    l.consultar(
        "INSERT INTO contagens(torneio, mapa, nivel, faixa, n) "
        "SELECT * FROM unnest($1::integer[], $2::integer[], $3::integer[], $4::bigint[], $5::bigint[]) "
        "ON CONFLICT (torneio, mapa, nivel, faixa) DO UPDATE SET n = contagens.n + excluded.n",
        {lista(torneios), lista(mapas), lista(niveis), lista(faixas), lista(ns)});
}

void aplicarMelhores(LigacaoPg& l, const MelhoresJogador& melhores) {
    std::vector<int64_t> torneios, mapas, jogadores;
    std::vector<double> pontuacoes;
    for (const auto& [chave, pontuacao] : melhores) {
        torneios.push_back(std::get<0>(chave));
        mapas.push_back(std::get<1>(chave));
        jogadores.push_back(std::get<2>(chave));
        pontuacoes.push_back(pontuacao);
    }
    if (pontuacoes.empty()) return;
    l.consultar(
        "INSERT INTO melhores(torneio, mapa, utilizador, pontuacao) "
        "SELECT * FROM unnest($1::integer[], $2::integer[], $3::integer[], $4::double precision[]) "
        "ON CONFLICT (torneio, mapa, utilizador) DO UPDATE SET pontuacao = "
        "least(melhores.pontuacao, excluded.pontuacao)",
        {lista(torneios), lista(mapas), lista(jogadores), lista(pontuacoes)});
}

TorneioGuardado lerTorneio(const Resultado& r, int l) {
    return {static_cast<int>(r.inteiro(l, 0)), r.texto(l, 1),       r.inteiro(l, 2), r.inteiro(l, 3),
            static_cast<int>(r.inteiro(l, 4)), r.inteiro(l, 5) != 0};
}

const std::string COLUNAS_TORNEIO = "SELECT id, nome, inicio, fim, mapa, fechado FROM torneios ";

JogadorGuardado lerJogador(const Resultado& r, int l) {
    return {static_cast<int>(r.inteiro(l, 0)), r.texto(l, 1), !r.texto(l, 2).empty(), r.inteiro(l, 3) != 0};
}

}  // namespace

BasePostgres::BasePostgres(const std::string& uri) : uri_(uri), descricao_(uriSemSenha(uri)) {
    try {
        Emprestimo l = ligacao();
        TransaccaoPg t(*l);
        l->consultar(std::string("SELECT pg_advisory_xact_lock(") + TRINCO_ESQUEMA + ")");
        l->executar(ESQUEMA);
        l->executar(NIVEIS_EM_FALTA);
        l->executar(ACERTAR_SEQUENCIAS);
        t.commit();
        // Fresh statistics, so the planner knows the tables are no longer small and keeps to the ordered
        // index scans (autovacuum would get there, but only later).
        l->executar("ANALYZE resultados, contagens, melhores");
    } catch (const ErroBase& e) {
        throw ErroBase(descricao_ + ": " + e.what());
    }
}

BasePostgres::~BasePostgres() = default;

namespace {

// The whole batch in one statement, so one round trip and one commit: the rows of known tournaments and
// players not banned are inserted, the counts grow by each row's score bands (the IEEE bits of the score,
// as faixasDe takes them), and each player's best is kept where it is ranked, in closed tournaments (a
// tournament never changes once created). The counts are updated before the bests (the second insert
// waits for the first one's rows) and each in key order, as in every other transaction, so two processes
// never wait on each other in a cycle.
// The same statement answers each row of an open tournament with its ranking. Its reads see the tables
// as they were before the batch, so it returns, besides the rows (type 0), the best rows of each map
// before the batch (type 1) and, for each new row, the rows below it before the batch as the ranking
// statement counts them; the caller adds the batch's own rows (gravarLote). The rows of a fine band are
// counted in the ranking index's order (here and in the statements below): a plan made while the table
// held a few rows found reading a whole other index (the players') as cheap, and kept it as the table grew;
// only the ranking index gives that order without a sort.
const char* const GRAVAR_LOTE = R"sql(
WITH e AS (
    SELECT * FROM unnest($1::integer[], $2::integer[], $3::integer[], $4::double precision[])
        WITH ORDINALITY AS e(utilizador, mapa, torneio, pontuacao, ordem)),
ins AS (
    INSERT INTO resultados(utilizador, mapa, torneio, pontuacao)
    SELECT utilizador, mapa, torneio, pontuacao FROM e
    WHERE EXISTS (SELECT 1 FROM torneios t WHERE t.id = e.torneio)
      AND NOT EXISTS (SELECT 1 FROM jogadores j WHERE j.id = e.utilizador AND j.banido <> 0)
    ORDER BY ordem
    RETURNING id, utilizador, mapa, torneio, pontuacao),
bits AS MATERIALIZED (
    SELECT i.id, i.utilizador, i.torneio, i.mapa, i.pontuacao,
           ('x' || encode(float8send(CASE WHEN i.pontuacao > 0 THEN i.pontuacao ELSE 0::float8 END), 'hex'))
               ::bit(64)::bigint AS b,
           t.fechado = 0 AS aberto
    FROM ins i JOIN torneios t ON t.id = i.torneio),
deltas AS (
    SELECT torneio, mapa, 0 AS nivel, b >> 48 AS faixa, count(*) AS n FROM bits GROUP BY 1, 2, 4
    UNION ALL
    SELECT torneio, mapa, 1 AS nivel, b >> 40 AS faixa, count(*) AS n FROM bits GROUP BY 1, 2, 4
    UNION ALL
    SELECT torneio, mapa, 2 AS nivel, b >> 52 AS faixa, count(*) AS n FROM bits GROUP BY 1, 2, 4
    UNION ALL
    SELECT torneio, mapa, 3 AS nivel, b >> 44 AS faixa, count(*) AS n FROM bits GROUP BY 1, 2, 4),
c AS (
    INSERT INTO contagens(torneio, mapa, nivel, faixa, n)
    SELECT torneio, mapa, nivel, faixa, n FROM deltas ORDER BY 1, 2, 3, 4
    ON CONFLICT (torneio, mapa, nivel, faixa) DO UPDATE SET n = contagens.n + excluded.n
    RETURNING 1),
m AS (
    INSERT INTO melhores(torneio, mapa, utilizador, pontuacao)
    SELECT torneio, mapa, utilizador, min(pontuacao) FROM bits, (SELECT count(*) FROM c) AS depois
    WHERE NOT aberto
    GROUP BY 1, 2, 3 ORDER BY 1, 2, 3
    ON CONFLICT (torneio, mapa, utilizador) DO UPDATE SET pontuacao = least(melhores.pontuacao, excluded.pontuacao))
SELECT 0 AS tipo, n.id, n.utilizador, n.mapa, n.torneio, n.pontuacao, j.nome,
       CASE WHEN n.aberto THEN
           (SELECT coalesce(sum(k.n), 0) FROM contagens k
            WHERE k.torneio = n.torneio AND k.mapa = n.mapa AND k.nivel = 2 AND k.faixa < n.b >> 52)
         + (SELECT coalesce(sum(k.n), 0) FROM contagens k
            WHERE k.torneio = n.torneio AND k.mapa = n.mapa AND k.nivel = 0
              AND k.faixa >= (n.b >> 52) << 4 AND k.faixa < n.b >> 48)
         + (SELECT coalesce(sum(k.n), 0) FROM contagens k
            WHERE k.torneio = n.torneio AND k.mapa = n.mapa AND k.nivel = 3
              AND k.faixa >= (n.b >> 48) << 4 AND k.faixa < n.b >> 44)
         + (SELECT coalesce(sum(k.n), 0) FROM contagens k
            WHERE k.torneio = n.torneio AND k.mapa = n.mapa AND k.nivel = 1
              AND k.faixa >= (n.b >> 44) << 4 AND k.faixa < n.b >> 40)
         + (SELECT count(*) FROM (
                SELECT o.utilizador FROM resultados o
                WHERE o.torneio = n.torneio AND o.mapa = n.mapa AND o.pontuacao < n.pontuacao
                  AND o.pontuacao >= CASE WHEN n.pontuacao < 1e-300 THEN 0 ELSE n.pontuacao * (1 - 1.0 / 2048) END
                  AND ('x' || encode(float8send(CASE WHEN o.pontuacao > 0 THEN o.pontuacao ELSE 0::float8 END),
                                     'hex'))::bit(64)::bigint >> 40 = n.b >> 40
                ORDER BY o.pontuacao) o
            WHERE NOT EXISTS (SELECT 1 FROM jogadores x WHERE x.id = o.utilizador AND x.banido <> 0))
       END AS abaixo
FROM bits n LEFT JOIN jogadores j ON j.id = n.utilizador
UNION ALL
SELECT 1, x.id, NULL, g.mapa, g.torneio, x.pontuacao, x.nome, NULL
FROM (SELECT DISTINCT mapa, torneio FROM bits WHERE aberto) g CROSS JOIN LATERAL (
    SELECT r.id, j.nome, r.pontuacao
    FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador
    WHERE r.torneio = g.torneio AND r.mapa = g.mapa AND coalesce(j.banido, 0) = 0
    ORDER BY r.pontuacao, r.id LIMIT $5) x)sql";

}  // namespace

namespace {

using ChaveRegisto = std::tuple<int, int, int, double>;  // player, map, tournament, score
using ChaveRanking = std::pair<int, int>;                // map, tournament

}  // namespace

void BasePostgres::gravarLote(std::vector<RegistoPendente>& lote) {
    std::vector<int64_t> utilizadores, mapas, torneios;
    std::vector<double> pontuacoes;
    for (RegistoPendente& r : lote) {
        r.id.reset();
        r.classificacao.reset();
        utilizadores.push_back(r.utilizador);
        mapas.push_back(r.mapa);
        torneios.push_back(r.torneio);
        pontuacoes.push_back(r.pontuacao);
    }
    Emprestimo l = ligacao();
    for (int tentativa = 1;; ++tentativa) {
        try {
            const Resultado r =
                l->consultar(GRAVAR_LOTE, {lista(utilizadores), lista(mapas), lista(torneios),
                                           lista(pontuacoes), numero(int64_t{LINHAS_CLASSIFICACAO})});
            distribuirLote(r, lote);
            return;
        } catch (const ErroPg& e) {
            // Another process's transaction crossed this one: the whole batch again (nothing was kept).
            if ((e.estado != "40001" && e.estado != "40P01") || tentativa >= TENTATIVAS_LOTE) throw;
            l->recuperar();
        }
    }
}

// What the batch statement answered, handed to the requests: each stored row's id and, in an open
// tournament, its ranking: the map's best rows before the batch and the batch's own rows, ordered, and
// the row itself at 1 + the rows below it before the batch + the batch's rows below it.
void BasePostgres::distribuirLote(const ResultadoPg& r, std::vector<RegistoPendente>& lote) {
    struct LinhaNova {
        LinhaOrdenada linha;
        std::optional<int64_t> abaixoAntes;  // in an open tournament: rows below it before the batch
    };
    std::multimap<ChaveRegisto, LinhaNova> novas;
    std::map<ChaveRanking, std::vector<LinhaOrdenada>> mapas;  // every row a ranking is made of
    std::map<ChaveRanking, std::vector<double>> doLote;        // the scores of the batch's own rows
    for (int i = 0; i < r.linhas(); ++i) {
        const LinhaOrdenada linha{r.inteiro(i, 1), r.textoOpcional(i, 6), r.real(i, 5)};
        const ChaveRanking ranking{static_cast<int>(r.inteiro(i, 3)), static_cast<int>(r.inteiro(i, 4))};
        if (r.inteiro(i, 0) == 1) {
            mapas[ranking].push_back(linha);
            continue;
        }
        std::optional<int64_t> abaixo;
        if (!r.nulo(i, 7)) {
            abaixo = r.inteiro(i, 7);
            mapas[ranking].push_back(linha);
            doLote[ranking].push_back(linha.pontuacao);
        }
        novas.emplace(
            ChaveRegisto{static_cast<int>(r.inteiro(i, 2)), ranking.first, ranking.second, linha.pontuacao},
            LinhaNova{linha, abaixo});
    }
    for (auto& [chave, linhas] : mapas)
        std::sort(linhas.begin(), linhas.end(), [](const LinhaOrdenada& a, const LinhaOrdenada& b) {
            return std::tie(a.pontuacao, a.chave) < std::tie(b.pontuacao, b.chave);
        });
    // Each stored row goes back to a request with the same values; requests alike are alike, so which of
    // them gets which row does not matter.
    for (RegistoPendente& p : lote) {
        const auto i = novas.find({p.utilizador, p.mapa, p.torneio, p.pontuacao});
        if (i == novas.end()) continue;
        const LinhaNova nova = i->second;
        novas.erase(i);
        p.id = nova.linha.chave;
        if (!nova.abaixoAntes) continue;
        const std::vector<LinhaOrdenada>& linhas = mapas[{p.mapa, p.torneio}];
        bool vista = false;
        std::vector<LinhaClassificacao> classificacao = comPosicoes(linhas, nova.linha.chave, vista);
        if (!vista && static_cast<int>(classificacao.size()) == LINHAS_CLASSIFICACAO) {
            const std::vector<double>& lote = doLote[{p.mapa, p.torneio}];
            const int64_t abaixoNoLote = std::count_if(
                lote.begin(), lote.end(), [&](double outra) { return outra < nova.linha.pontuacao; });
            classificacao.push_back({static_cast<int>(*nova.abaixoAntes + abaixoNoLote + 1), nova.linha.nome,
                                     nova.linha.pontuacao});
        }
        p.classificacao = std::move(classificacao);
    }
}

namespace {

// An open tournament's ranking in one statement (each player's best keeps the general way): the best ten
// by an ordered index scan, then the highlighted row with the number of rows scoring less: the kept counts
// of the bands below its fine band (see faixasDe), plus the rows of its own fine band below it (found through
// the index, in a range a little wider than the band, and kept to the band by their bits). The highlighted
// row is fetched by its key alone (the OFFSET keeps the planner from folding the map's conditions into that
// lookup): with the map's conditions beside it, a planner whose statistics predate the rows took the
// ranking index instead and read every row of the map to find one.
const char* const CLASSIFICACAO = R"sql(
WITH topo AS (
    SELECT r.id, j.nome, r.pontuacao
    FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador
    WHERE r.torneio = $2 AND r.mapa = $1 AND coalesce(j.banido, 0) = 0
    ORDER BY r.pontuacao, r.id LIMIT $3),
d AS MATERIALIZED (
    SELECT r.id, j.nome, r.pontuacao,
           ('x' || encode(float8send(CASE WHEN r.pontuacao > 0 THEN r.pontuacao ELSE 0::float8 END), 'hex'))
               ::bit(64)::bigint AS b
    FROM (SELECT * FROM resultados WHERE id = $4 OFFSET 0) r LEFT JOIN jogadores j ON j.id = r.utilizador
    WHERE r.torneio = $2 AND r.mapa = $1 AND coalesce(j.banido, 0) = 0
      AND NOT EXISTS (SELECT 1 FROM topo WHERE topo.id = $4))
SELECT 0 AS tipo, id, nome, pontuacao, 0::bigint AS abaixo FROM topo
UNION ALL
SELECT 1, d.id, d.nome, d.pontuacao,
       (SELECT coalesce(sum(n), 0) FROM contagens
        WHERE torneio = $2 AND mapa = $1 AND nivel = 2 AND faixa < d.b >> 52)
     + (SELECT coalesce(sum(n), 0) FROM contagens
        WHERE torneio = $2 AND mapa = $1 AND nivel = 0 AND faixa >= (d.b >> 52) << 4 AND faixa < d.b >> 48)
     + (SELECT coalesce(sum(n), 0) FROM contagens
        WHERE torneio = $2 AND mapa = $1 AND nivel = 3 AND faixa >= (d.b >> 48) << 4 AND faixa < d.b >> 44)
     + (SELECT coalesce(sum(n), 0) FROM contagens
        WHERE torneio = $2 AND mapa = $1 AND nivel = 1 AND faixa >= (d.b >> 44) << 4 AND faixa < d.b >> 40)
     + (SELECT count(*) FROM (
            SELECT o.utilizador FROM resultados o
            WHERE o.torneio = $2 AND o.mapa = $1 AND o.pontuacao < d.pontuacao
              AND o.pontuacao >= CASE WHEN d.pontuacao < 1e-300 THEN 0 ELSE d.pontuacao * (1 - 1.0 / 2048) END
              AND ('x' || encode(float8send(CASE WHEN o.pontuacao > 0 THEN o.pontuacao ELSE 0::float8 END),
                                 'hex'))::bit(64)::bigint >> 40 = d.b >> 40
            ORDER BY o.pontuacao) o
        WHERE NOT EXISTS (SELECT 1 FROM jogadores j WHERE j.id = o.utilizador AND j.banido <> 0))
FROM d ORDER BY 1, 4, 2)sql";

}  // namespace

std::vector<LinhaClassificacao> BasePostgres::classificacao(int mapa, int torneio, int64_t destaque,
                                                            bool melhorPorJogador, int destaqueJogador) {
    if (melhorPorJogador) return BaseTorneio::classificacao(mapa, torneio, destaque, true, destaqueJogador);
    Resultado r = [&] {
        Emprestimo l = ligacao();
        return l->consultar(CLASSIFICACAO, {numero(int64_t{mapa}), numero(int64_t{torneio}),
                                            numero(int64_t{LINHAS_CLASSIFICACAO}), numero(destaque)});
    }();
    std::vector<LinhaClassificacao> linhas;
    for (int i = 0; i < r.linhas(); ++i) {
        const double pontuacao = r.real(i, 3);
        if (r.inteiro(i, 0) == 0) {
            // Every row better than one of the best ten is among them: their positions are their ranks.
            const int posicao = !linhas.empty() && linhas.back().pontuacao == pontuacao
                                    ? linhas.back().posicao
                                    : static_cast<int>(i) + 1;
            linhas.push_back({posicao, r.textoOpcional(i, 2), pontuacao});
        } else if (static_cast<int>(linhas.size()) == LINHAS_CLASSIFICACAO) {
            linhas.push_back({static_cast<int>(r.inteiro(i, 4)) + 1, r.textoOpcional(i, 2), pontuacao});
        }
    }
    return linhas;
}

std::vector<BaseTorneio::LinhaOrdenada> BasePostgres::melhores(int mapa, int torneio, bool porJogador,
                                                               int limite) {
    Emprestimo l = ligacao();
    const Resultado r =
        l->consultar(porJogador ? R"sql(
        SELECT m.utilizador, j.nome, m.pontuacao
        FROM melhores m LEFT JOIN jogadores j ON j.id = m.utilizador
        WHERE m.torneio = $2 AND m.mapa = $1 AND coalesce(j.banido, 0) = 0
        ORDER BY m.pontuacao, m.utilizador LIMIT $3)sql"
                                : R"sql(
        SELECT r.id, j.nome, r.pontuacao
        FROM resultados r LEFT JOIN jogadores j ON j.id = r.utilizador
        WHERE r.torneio = $2 AND r.mapa = $1 AND coalesce(j.banido, 0) = 0
        ORDER BY r.pontuacao, r.id LIMIT $3)sql",
                     {numero(int64_t{mapa}), numero(int64_t{torneio}), numero(int64_t{limite})});
    std::vector<LinhaOrdenada> linhas;
    for (int i = 0; i < r.linhas(); ++i)
        linhas.push_back({r.inteiro(i, 0), r.textoOpcional(i, 1), r.real(i, 2)});
    return linhas;
}

int64_t BasePostgres::contarAbaixo(int mapa, int torneio, bool porJogador, double pontuacao) {
    Emprestimo l = ligacao();
    if (porJogador) {
        return l
            ->consultar(R"sql(
            SELECT count(*) FROM melhores m LEFT JOIN jogadores j ON j.id = m.utilizador
            WHERE m.torneio = $2 AND m.mapa = $1 AND m.pontuacao < $3 AND coalesce(j.banido, 0) = 0)sql",
                        {numero(int64_t{mapa}), numero(int64_t{torneio}), numero(pontuacao)})
            .inteiro(0, 0);
    }
    const FaixasPontuacao f = faixasDe(pontuacao);
    return l
        ->consultar(R"sql(
        SELECT (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = $2 AND mapa = $1 AND nivel = 2 AND faixa < $3)
             + (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = $2 AND mapa = $1 AND nivel = 0 AND faixa >= $3 * 16 AND faixa < $4)
             + (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = $2 AND mapa = $1 AND nivel = 3 AND faixa >= $4 * 16 AND faixa < $5)
             + (SELECT coalesce(sum(n), 0) FROM contagens
                WHERE torneio = $2 AND mapa = $1 AND nivel = 1 AND faixa >= $5 * 16 AND faixa < $6)
             + (SELECT count(*) FROM (
                    SELECT r.utilizador FROM resultados r
                    WHERE r.torneio = $2 AND r.mapa = $1 AND r.pontuacao >= $7 AND r.pontuacao < $8
                    ORDER BY r.pontuacao) r
                WHERE NOT EXISTS (SELECT 1 FROM jogadores j WHERE j.id = r.utilizador AND j.banido <> 0)))sql",
                    {numero(int64_t{mapa}), numero(int64_t{torneio}), numero(f.expoente), numero(f.grossa),
                     numero(f.media), numero(f.fina), numero(f.inicioFina), numero(pontuacao)})
        .inteiro(0, 0);
}

std::optional<BaseTorneio::LinhaOrdenada> BasePostgres::linha(int mapa, int torneio, bool porJogador,
                                                              int64_t chave) {
    Emprestimo l = ligacao();
    const Resultado r = l->consultar(porJogador ? R"sql(
        SELECT m.utilizador, j.nome, m.pontuacao FROM melhores m LEFT JOIN jogadores j ON j.id = m.utilizador
        WHERE m.torneio = $2 AND m.mapa = $1 AND m.utilizador = $3 AND coalesce(j.banido, 0) = 0)sql"
                                                : R"sql(
        SELECT r.id, j.nome, r.pontuacao
        FROM (SELECT * FROM resultados WHERE id = $3 OFFSET 0) r LEFT JOIN jogadores j ON j.id = r.utilizador
        WHERE r.torneio = $2 AND r.mapa = $1 AND coalesce(j.banido, 0) = 0)sql",
                                     {numero(int64_t{mapa}), numero(int64_t{torneio}), numero(chave)});
    if (r.linhas() != 1) return std::nullopt;
    return LinhaOrdenada{r.inteiro(0, 0), r.textoOpcional(0, 1), r.real(0, 2)};
}

std::vector<TorneioGuardado> BasePostgres::torneios(int mapa) {
    Emprestimo l = ligacao();
    const std::string consulta = COLUNAS_TORNEIO + "WHERE mapa = $1 ORDER BY id";
    const auto ler = [&] {
        const Resultado r = l->consultar(consulta, {numero(int64_t{mapa})});
        std::vector<TorneioGuardado> lista;
        for (int i = 0; i < r.linhas(); ++i) lista.push_back(lerTorneio(r, i));
        return lista;
    };
    std::vector<TorneioGuardado> lista = ler();
    if (!lista.empty()) return lista;
    // The map's first use: one process at a time per map reads again and opens it.
    TransaccaoPg t(*l);
    l->consultar("SELECT pg_advisory_xact_lock(" + std::string(TRINCO_ESQUEMA) + ", $1)",
                 {numero(int64_t{mapa})});
    lista = ler();
    if (lista.empty()) {
        l->consultar(
            "INSERT INTO torneios(nome, mapa, inicio, fim) "
            "VALUES ($1, $2, floor(extract(epoch FROM now()))::bigint, 4102444800)",
            {"Torneio aberto do mapa " + std::to_string(mapa), numero(int64_t{mapa})});
        lista = ler();
    }
    t.commit();
    return lista;
}

void BasePostgres::nomearJogador(int utilizador, const std::string& nome, bool autenticado) {
    Emprestimo l = ligacao();
    l->consultar(R"sql(
        INSERT INTO jogadores(id, nome) VALUES ($1, $2)
        ON CONFLICT(id) DO UPDATE SET nome = excluded.nome
        WHERE (jogadores.senha IS NULL OR jogadores.senha = '' OR $3) AND jogadores.banido = 0
          AND jogadores.nome IS DISTINCT FROM excluded.nome)sql",
                 {numero(int64_t{utilizador}), nome, std::string(autenticado ? "true" : "false")});
}

std::vector<TorneioGuardado> BasePostgres::todosTorneios() {
    Emprestimo l = ligacao();
    const Resultado r = l->consultar(COLUNAS_TORNEIO + "ORDER BY id");
    std::vector<TorneioGuardado> lista;
    for (int i = 0; i < r.linhas(); ++i) lista.push_back(lerTorneio(r, i));
    return lista;
}

std::optional<TorneioGuardado> BasePostgres::torneio(int id) {
    // A tournament never changes once created (nothing edits or removes one), so every process may keep
    // the ones it has read; one it has not seen yet is always read from the database.
    {
        std::lock_guard<std::mutex> trinco(torneiosMutex_);
        if (const auto i = torneiosLidos_.find(id); i != torneiosLidos_.end()) return i->second;
    }
    Emprestimo l = ligacao();
    const Resultado r = l->consultar(COLUNAS_TORNEIO + "WHERE id = $1", {numero(int64_t{id})});
    if (r.linhas() != 1) return std::nullopt;
    const TorneioGuardado t = lerTorneio(r, 0);
    std::lock_guard<std::mutex> trinco(torneiosMutex_);
    if (torneiosLidos_.size() < 10000) torneiosLidos_.emplace(id, t);
    return t;
}

std::optional<JogadorGuardado> BasePostgres::jogador(int id) {
    Emprestimo l = ligacao();
    const Resultado r =
        l->consultar("SELECT id, nome, senha, banido FROM jogadores WHERE id = $1", {numero(int64_t{id})});
    if (r.linhas() != 1) return std::nullopt;
    return lerJogador(r, 0);
}

std::vector<JogadorGuardado> BasePostgres::jogadores() {
    Emprestimo l = ligacao();
    const Resultado r = l->consultar("SELECT id, nome, senha, banido FROM jogadores ORDER BY id");
    std::vector<JogadorGuardado> lista;
    for (int i = 0; i < r.linhas(); ++i) lista.push_back(lerJogador(r, i));
    return lista;
}

std::optional<std::string> BasePostgres::hashSenha(int utilizador) {
    Emprestimo l = ligacao();
    const Resultado r = l->consultar("SELECT senha FROM jogadores WHERE id = $1 AND banido = 0",
                                     {numero(int64_t{utilizador})});
    if (r.linhas() != 1 || r.nulo(0, 0) || r.texto(0, 0).empty()) return std::nullopt;
    return r.texto(0, 0);
}

bool BasePostgres::gravarHashSenha(int utilizador, const std::string& hash) {
    Emprestimo l = ligacao();
    return l->consultar("UPDATE jogadores SET senha = $2 WHERE id = $1", {numero(int64_t{utilizador}), hash})
               .alteradas() == 1;
}

bool BasePostgres::inserirJogador(int id, const std::string& nome, const std::string& hash) {
    Emprestimo l = ligacao();
    return l->consultar("INSERT INTO jogadores(id, nome, senha) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                        {numero(int64_t{id}), nome, hash})
               .alteradas() == 1;
}

int BasePostgres::criarTorneio(const std::string& nome, int mapa, int64_t inicio, int64_t fim, bool fechado) {
    Emprestimo l = ligacao();
    return static_cast<int>(l->consultar("INSERT INTO torneios(nome, mapa, inicio, fim, fechado) "
                                         "VALUES ($1, $2, $3, $4, $5) RETURNING id",
                                         {nome, numero(int64_t{mapa}), numero(inicio), numero(fim),
                                          numero(int64_t{fechado ? 1 : 0})})
                                .inteiro(0, 0));
}

std::vector<ResultadoGuardado> BasePostgres::resultados(int torneio) {
    Emprestimo l = ligacao();
    const Resultado r = l->consultar(
        "SELECT id, utilizador, mapa, torneio, pontuacao, registado FROM resultados "
        "WHERE torneio = $1 ORDER BY mapa, pontuacao, id",
        {numero(int64_t{torneio})});
    std::vector<ResultadoGuardado> lista;
    for (int i = 0; i < r.linhas(); ++i)
        lista.push_back({r.inteiro(i, 0), static_cast<int>(r.inteiro(i, 1)),
                         static_cast<int>(r.inteiro(i, 2)), static_cast<int>(r.inteiro(i, 3)), r.real(i, 4),
                         r.inteiro(i, 5)});
    return lista;
}

bool BasePostgres::removerResultado(int64_t id) {
    Emprestimo l = ligacao();
    TransaccaoPg t(*l);
    const Resultado r = l->consultar(
        "DELETE FROM resultados r WHERE r.id = $1 RETURNING r.torneio, r.mapa, r.utilizador, r.pontuacao, "
        "coalesce((SELECT banido FROM jogadores WHERE id = r.utilizador), 0)",
        {numero(id)});
    if (r.linhas() != 1) return false;
    const int torneio = static_cast<int>(r.inteiro(0, 0)), mapa = static_cast<int>(r.inteiro(0, 1));
    const std::string utilizador = r.texto(0, 2);
    if (r.inteiro(0, 4) == 0) {
        DeltasContagem deltas;
        juntarDelta(deltas, torneio, mapa, r.real(0, 3), -1);
        aplicarDeltas(*l, deltas);
        l->consultar("DELETE FROM contagens WHERE torneio = $1 AND mapa = $2 AND n <= 0",
                     {numero(int64_t{torneio}), numero(int64_t{mapa})});
    }
    // The player's best, from what remains.
    const Parametros chave{numero(int64_t{torneio}), numero(int64_t{mapa}), utilizador};
    l->consultar("DELETE FROM melhores WHERE torneio = $1 AND mapa = $2 AND utilizador = $3", chave);
    l->consultar(
        "INSERT INTO melhores(torneio, mapa, utilizador, pontuacao) SELECT torneio, mapa, utilizador, "
        "min(pontuacao) FROM resultados WHERE torneio = $1 AND mapa = $2 AND utilizador = $3 "
        "GROUP BY torneio, mapa, utilizador",
        chave);
    t.commit();
    return true;
}

bool BasePostgres::banir(int utilizador, bool banido) {
    Emprestimo l = ligacao();
    TransaccaoPg t(*l);
    const Resultado antes =
        l->consultar("SELECT banido FROM jogadores WHERE id = $1 FOR UPDATE", {numero(int64_t{utilizador})});
    if (antes.linhas() != 1) return false;
    if ((antes.inteiro(0, 0) != 0) != banido) {
        l->consultar("UPDATE jogadores SET banido = $2 WHERE id = $1",
                     {numero(int64_t{utilizador}), numero(int64_t{banido ? 1 : 0})});
        // The player's rows leave the counts, or come back to them.
        const Resultado linhas =
            l->consultar("SELECT torneio, mapa, pontuacao FROM resultados WHERE utilizador = $1",
                         {numero(int64_t{utilizador})});
        DeltasContagem deltas;
        for (int i = 0; i < linhas.linhas(); ++i)
            juntarDelta(deltas, static_cast<int>(linhas.inteiro(i, 0)),
                        static_cast<int>(linhas.inteiro(i, 1)), linhas.real(i, 2), banido ? -1 : 1);
        aplicarDeltas(*l, deltas);
        l->consultar("DELETE FROM contagens WHERE n <= 0");
    }
    t.commit();
    return true;
}

int64_t BasePostgres::numeroResultados() {
    Emprestimo l = ligacao();
    return l->consultar("SELECT count(*) FROM resultados").inteiro(0, 0);
}

ConteudoBase BasePostgres::exportar() {
    Emprestimo l = ligacao();
    l->executar("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");  // one snapshot of all three tables
    ConteudoBase c;
    try {
        const Resultado j = l->consultar("SELECT id, nome, senha, banido FROM jogadores ORDER BY id");
        for (int i = 0; i < j.linhas(); ++i)
            c.jogadores.push_back({static_cast<int>(j.inteiro(i, 0)), j.texto(i, 1), j.textoOpcional(i, 2),
                                   j.inteiro(i, 3) != 0});
        const Resultado t = l->consultar(COLUNAS_TORNEIO + "ORDER BY id");
        for (int i = 0; i < t.linhas(); ++i) c.torneios.push_back(lerTorneio(t, i));
        const Resultado r = l->consultar(
            "SELECT id, utilizador, mapa, torneio, pontuacao, registado FROM resultados ORDER BY id");
        for (int i = 0; i < r.linhas(); ++i)
            c.resultados.push_back({r.inteiro(i, 0), static_cast<int>(r.inteiro(i, 1)),
                                    static_cast<int>(r.inteiro(i, 2)), static_cast<int>(r.inteiro(i, 3)),
                                    r.real(i, 4), r.inteiro(i, 5)});
        l->executar("COMMIT");
    } catch (...) {
        l->recuperar();
        throw;
    }
    return c;
}

void BasePostgres::importar(const ConteudoBase& c) {
    Emprestimo l = ligacao();
    try {
        TransaccaoPg t(*l);
        // No service process may set the schema up or record a result halfway through the copy.
        l->consultar(std::string("SELECT pg_advisory_xact_lock(") + TRINCO_ESQUEMA + ")");
        l->executar("LOCK TABLE resultados IN EXCLUSIVE MODE");
        if (l->consultar("SELECT 1 FROM resultados LIMIT 1").linhas() > 0)
            throw ErroBase("já tem resultados; nada foi copiado");
        l->executar(
            "CREATE TEMP TABLE jogadores_novos (LIKE jogadores) ON COMMIT DROP;"
            "CREATE TEMP TABLE torneios_novos (LIKE torneios) ON COMMIT DROP;");
        std::vector<std::string> linhas;
        for (const auto& j : c.jogadores)
            linhas.push_back(numero(int64_t{j.id}) + "\t" + campoCopia(j.nome) + "\t" +
                             campoCopia(j.hashSenha) + "\t" + (j.banido ? "1" : "0"));
        l->copiar("COPY jogadores_novos(id, nome, senha, banido) FROM STDIN", linhas);
        linhas.clear();
        for (const auto& x : c.torneios)
            linhas.push_back(numero(int64_t{x.id}) + "\t" + campoCopia(x.nome) + "\t" +
                             numero(int64_t{x.mapa}) + "\t" + numero(x.inicio) + "\t" + numero(x.fim) + "\t" +
                             (x.fechado ? "1" : "0"));
        l->copiar("COPY torneios_novos(id, nome, mapa, inicio, fim, fechado) FROM STDIN", linhas);
        l->executar(
            "INSERT INTO jogadores SELECT * FROM jogadores_novos ON CONFLICT (id) DO UPDATE SET "
            "nome = excluded.nome, senha = excluded.senha, banido = excluded.banido;"
            "INSERT INTO torneios SELECT * FROM torneios_novos ON CONFLICT (id) DO UPDATE SET "
            "nome = excluded.nome, mapa = excluded.mapa, inicio = excluded.inicio, fim = excluded.fim, "
            "fechado = excluded.fechado;");
        linhas.clear();
        std::map<int, bool> banidos;
        for (const auto& j : c.jogadores) banidos[j.id] = j.banido;
        DeltasContagem deltas;
        MelhoresJogador melhores;
        for (const auto& r : c.resultados) {
            linhas.push_back(numero(r.id) + "\t" + numero(int64_t{r.utilizador}) + "\t" +
                             numero(int64_t{r.mapa}) + "\t" + numero(int64_t{r.torneio}) + "\t" +
                             numero(r.pontuacao) + "\t" + numero(r.registado));
            juntarMelhor(melhores, r.torneio, r.mapa, r.utilizador, r.pontuacao);
            if (!banidos[r.utilizador]) juntarDelta(deltas, r.torneio, r.mapa, r.pontuacao, 1);
        }
        l->copiar("COPY resultados(id, utilizador, mapa, torneio, pontuacao, registado) FROM STDIN", linhas);
        l->executar("DELETE FROM contagens; DELETE FROM melhores;");
        aplicarDeltas(*l, deltas);
        aplicarMelhores(*l, melhores);
        l->executar(ACERTAR_SEQUENCIAS);
        t.commit();
        // Fresh statistics, so the planner knows the tables are no longer small and keeps to the ordered
        // index scans (autovacuum would get there, but only later).
        l->executar("ANALYZE resultados, contagens, melhores");
    } catch (const ErroBase& e) {
        throw ErroBase(descricao_ + ": " + e.what());
    }
}

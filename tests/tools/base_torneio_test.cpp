// tests/tools/base_torneio_test.cpp — both stores against a plain ranking computed here: positions from
// kept counts and score bands, banned players, removed results, each player's best; the group commit of
// submissions arriving at once; schema set-up by several openers at once.
#include "base_torneio.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "base_postgres.h"
#include "base_teste.h"

namespace {

namespace fs = std::filesystem;

struct Linha {
    int64_t id;
    int utilizador;
    double pontuacao;
};

// The ranking as the rules state it, from every row: best ten by (score, id), positions as 1 + the rows
// scoring less, and the highlighted row wherever it stands.
std::vector<LinhaClassificacao> esperada(std::vector<Linha> linhas, const std::map<int, std::string>& nomes,
                                         int64_t destaque, bool porJogador, int destaqueJogador) {
    if (porJogador) {
        std::map<int, Linha> melhor;
        for (const Linha& l : linhas) {
            auto [i, novo] = melhor.try_emplace(l.utilizador, l);
            if (!novo && l.pontuacao < i->second.pontuacao) i->second = l;
        }
        linhas.clear();
        for (auto& [u, l] : melhor) linhas.push_back({u, u, l.pontuacao});  // keyed by player
        destaque = destaqueJogador;
    }
    std::sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        return std::tie(a.pontuacao, a.id) < std::tie(b.pontuacao, b.id);
    });
    std::vector<LinhaClassificacao> r;
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (i >= static_cast<size_t>(LINHAS_CLASSIFICACAO) && linhas[i].id != destaque) continue;
        int abaixo = 0;
        for (const Linha& o : linhas) abaixo += o.pontuacao < linhas[i].pontuacao;
        const auto nome = nomes.find(linhas[i].utilizador);
        r.push_back({abaixo + 1,
                     nome == nomes.end() ? std::nullopt : std::optional<std::string>(nome->second),
                     linhas[i].pontuacao});
    }
    return r;
}

std::string texto(const std::vector<LinhaClassificacao>& linhas) {
    std::string t;
    for (const auto& l : linhas)
        t +=
            std::to_string(l.posicao) + " " + l.nome.value_or("-") + " " + std::to_string(l.pontuacao) + "\n";
    return t;
}

using BaseTorneioTest = TesteEmCadaBase;

// Scores chosen to share coarse and fine bands, to tie, to sit at band edges and far apart; then bans,
// a lifted ban and removals change which rows count. Every ranking must match the plain one.
TEST_P(BaseTorneioTest, RankingsFromCountsMatchThePlainRankingOfEveryRow) {
    auto base = abrirBase(armazem->destino());
    std::map<int, std::string> nomes{{1, "Jogador"}};
    for (int u = 2; u <= 5; ++u) {
        nomes[u] = std::string("J").append(std::to_string(u));  // `"J" + to_string` trips GCC 12's -Wrestrict
        ASSERT_TRUE(base->adicionarJogador(u, nomes[u], md5Hex("x")));
    }
    const int fechado = base->criarTorneio("Fechado", 2, 0, 4102444800, true);
    std::vector<Linha> linhas;
    std::mt19937 gerador(7);
    // 512.5 opens the first coarse band of its power of two, 576 and 577.5 the first middle band of theirs
    // (600 opens a middle band and a fine band): a band counted from the wrong edge misplaces the rows
    // above it.
    const double fixos[] = {0,   0,      1,    1.0000001, 2,   2,    600,   600.0001, 600.2,
                            601, 1e-300, 4096, 4096.5,    1e9, 37.5, 512.5, 576,      577.5};
    std::vector<double> pontuacoes(std::begin(fixos), std::end(fixos));
    std::uniform_real_distribution<double> perto(590, 610);
    for (int i = 0; i < 60; ++i) pontuacoes.push_back(perto(gerador));
    const auto conferir = [&](const char* quando) {
        std::map<int, std::string> visiveis;
        std::vector<Linha> contam;
        for (const Linha& l : linhas) {
            const auto j = base->jogador(l.utilizador);
            if (!j || !j->banido) contam.push_back(l);
        }
        for (const auto& [u, n] : nomes) visiveis[u] = n;
        // Every row as the highlighted one, so every position is checked, not just the best ten's.
        for (const Linha& d : contam) {
            ASSERT_EQ(texto(base->classificacao(2, fechado, d.id)),
                      texto(esperada(contam, visiveis, d.id, false, 0)))
                << quando << ", row " << d.id << " scoring " << d.pontuacao;
        }
        for (int u = 1; u <= 6; ++u)
            ASSERT_EQ(texto(base->classificacao(2, fechado, 0, true, u)),
                      texto(esperada(contam, visiveis, 0, true, u)))
                << quando << ", player " << u;
    };
    for (size_t i = 0; i < pontuacoes.size(); ++i) {
        const int utilizador = 1 + static_cast<int>(i % 6);  // player 6 is unknown to the service
        const std::optional<int64_t> id = base->registarResultado(utilizador, 2, fechado, pontuacoes[i]);
        ASSERT_TRUE(id);
        linhas.push_back({*id, utilizador, pontuacoes[i]});
    }
    conferir("recorded");
    ASSERT_TRUE(base->banir(3, true));
    ASSERT_TRUE(base->banir(3, true));  // twice: counted out once
    ASSERT_TRUE(base->banir(4, true));
    conferir("two banned");
    ASSERT_TRUE(base->banir(4, false));
    for (size_t i : {size_t{0}, size_t{7}, size_t{20}}) ASSERT_TRUE(base->removerResultado(linhas[i].id));
    for (size_t i : {size_t{20}, size_t{7}, size_t{0}})
        linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_FALSE(base->removerResultado(999999));
    conferir("one ban lifted, three removed");
    // A result for a tournament that does not exist is not stored.
    EXPECT_FALSE(base->registarResultado(1, 2, 4242, 5));
    EXPECT_EQ(base->numeroResultados(), static_cast<int64_t>(linhas.size()));
}

// A store written before the counts had their power-of-two and middle levels (only the coarse and fine
// ones) ranks every row right once opened again; a banned player's result is refused by the write itself.
TEST_P(BaseTorneioTest, AStoreWithOnlyTheCoarseAndFineCountsRanksRightOnceOpened) {
    std::vector<Linha> linhas;
    {
        auto base = abrirBase(armazem->destino());
        std::mt19937 gerador(11);
        std::uniform_real_distribution<double> pontuacao(1, 3000);
        for (int i = 0; i < 80; ++i) {
            const double p = i < 8 ? 576 + i : std::round(pontuacao(gerador) * 100) / 100;
            const std::optional<int64_t> id = base->registarResultado(1, 1, 1, p);
            ASSERT_TRUE(id);
            linhas.push_back({*id, 1, p});
        }
        ASSERT_TRUE(base->adicionarJogador(9, "Banido", md5Hex("x")));
        ASSERT_TRUE(base->banir(9, true));
        EXPECT_FALSE(base->registarResultado(9, 1, 1, 5));
        EXPECT_EQ(base->numeroResultados(), static_cast<int64_t>(linhas.size()));
    }
    const char* const ANTIGA = "DELETE FROM contagens WHERE nivel >= 2";
    if (GetParam() == TipoBase::postgres) {
        armazem->sql(ANTIGA);
    } else {
        sqlite3* bd = nullptr;
        ASSERT_EQ(sqlite3_open(armazem->destino().c_str(), &bd), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(bd, (std::string(ANTIGA) + "; PRAGMA user_version = 3").c_str(), nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(bd);
    }
    auto base = abrirBase(armazem->destino());
    for (const Linha& d : linhas)
        ASSERT_EQ(texto(base->classificacao(1, 1, d.id)),
                  texto(esperada(linhas, {{1, "Jogador"}}, d.id, false, 0)))
            << "row " << d.id << " scoring " << d.pontuacao;
}

// A submission's ranking comes with its write (on PostgreSQL, from the batch's own statement): it is the
// ranking of every row stored so far, ties and rows past the best ten included.
TEST_P(BaseTorneioTest, ARankingGivenWithTheWriteIsTheRankingOfEveryRowStored) {
    auto base = abrirBase(armazem->destino());
    std::vector<Linha> linhas;
    const double pontuacoes[] = {50, 40, 40, 60, 30, 45, 45, 20, 70, 10, 80, 45, 5, 90, 45, 100, 15, 40};
    for (double p : pontuacoes) {
        const std::optional<BaseTorneio::Registado> r = base->registarEClassificar(1, 1, 1, false, p);
        ASSERT_TRUE(r);
        linhas.push_back({r->id, 1, p});
        ASSERT_EQ(texto(r->classificacao), texto(esperada(linhas, {{1, "Jogador"}}, r->id, false, 0)))
            << "after " << p;
    }
    EXPECT_FALSE(base->registarEClassificar(1, 1, 4242, false, 5));
}

// Several submissions in one batch: each one's ranking counts the batch's other rows, and rows of an
// unknown tournament or a closed one get no ranking from the write.
TEST(BasePostgresTest, EachRowOfABatchIsRankedWithTheBatchsOtherRows) {
    SALTAR_SEM_POSTGRES(TipoBase::postgres);
    const fs::path pasta = fs::temp_directory_path() / ("korva_lote_" + std::to_string(::getpid()));
    BaseTeste armazem(TipoBase::postgres, pasta);
    struct BaseComLote : BasePostgres {
        using BasePostgres::BasePostgres;
        using BasePostgres::gravarLote;
    } base(armazem.destino());
    std::vector<Linha> linhas;
    for (int i = 0; i < 12; ++i) {
        const std::optional<int64_t> id = base.registarResultado(1, 1, 1, 100 + 10 * i);
        ASSERT_TRUE(id);
        linhas.push_back({*id, 1, 100.0 + 10 * i});
    }
    const int fechado = base.criarTorneio("Fechado", 1, 0, 4102444800, true);
    std::vector<RegistoPendente> lote;
    for (double p : {105.0, 300.0, 105.0, 95.0, 250.0, 125.0}) lote.push_back({1, 1, 1, p, {}, {}});
    lote.push_back({1, 1, 4242, 7, {}, {}});
    lote.push_back({1, 1, fechado, 7, {}, {}});
    base.gravarLote(lote);
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(lote[i].id);
        linhas.push_back({*lote[i].id, 1, lote[i].pontuacao});
    }
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(lote[i].classificacao) << i;
        EXPECT_EQ(texto(*lote[i].classificacao),
                  texto(esperada(linhas, {{1, "Jogador"}}, *lote[i].id, false, 0)))
            << "row " << i << " scoring " << lote[i].pontuacao;
    }
    EXPECT_FALSE(lote[6].id);
    EXPECT_TRUE(lote[7].id);
    EXPECT_FALSE(lote[7].classificacao);
}

// Submissions arriving together are committed together; each gets its own id and all are stored.
TEST_P(BaseTorneioTest, SubmissionsArrivingAtOnceAreAllRecordedOnce) {
    auto base = abrirBase(armazem->destino());
    constexpr int FIOS = 8, POR_FIO = 50;
    std::vector<std::vector<std::pair<int64_t, double>>> ids(FIOS);
    std::vector<std::thread> fios;
    for (int f = 0; f < FIOS; ++f)
        fios.emplace_back([&, f] {
            for (int i = 0; i < POR_FIO; ++i) {
                const double pontuacao = 100.0 * f + i;
                if (auto id = base->registarResultado(1, 1, i % 7 == 0 ? 999 : 1, pontuacao))
                    ids[f].push_back({*id, pontuacao});
            }
        });
    for (auto& f : fios) f.join();
    std::vector<std::pair<int64_t, double>> todos;
    for (const auto& v : ids) todos.insert(todos.end(), v.begin(), v.end());
    std::sort(todos.begin(), todos.end());
    EXPECT_EQ(std::adjacent_find(todos.begin(), todos.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
              todos.end());
    const int64_t validos = FIOS * (POR_FIO - (POR_FIO + 6) / 7);
    EXPECT_EQ(static_cast<int64_t>(todos.size()), validos);
    EXPECT_EQ(base->numeroResultados(), validos);
    // The last row recorded is shown after the best ten with its place among every row.
    const auto [ultimo, pontuacao] = todos.back();
    const std::vector<LinhaClassificacao> r = base->classificacao(1, 1, ultimo);
    ASSERT_EQ(r.size(), static_cast<size_t>(LINHAS_CLASSIFICACAO + 1));
    EXPECT_EQ(r.front().pontuacao, 1.0);
    EXPECT_EQ(r.back().pontuacao, pontuacao);
    const auto abaixo =
        std::count_if(todos.begin(), todos.end(), [&](const auto& t) { return t.second < pontuacao; });
    EXPECT_EQ(r.back().posicao, abaixo + 1);
}

// A map's first use at the turn of a second opens a tournament from the next second; the caller asking for
// the map's open tournament still gets it rather than none.
TEST_P(BaseTorneioTest, AMapsFirstUseAsTheClockTurnsFindsItsNewTournamentOpen) {
    auto base = abrirBase(armazem->destino());
    for (int mapa : {11, 12, 13, 14, 15}) {
        esperarFimDoSegundo(1);
        EXPECT_NE(base->torneioAbertoDoMapa(mapa), 0) << "map " << mapa;
    }
}

// Several processes (here, several openers) starting on a fresh store at once all set it up or find it set
// up; none fails and the seeds are there once.
TEST_P(BaseTorneioTest, OpenersStartingAtOnceAllSucceed) {
    std::atomic<int> abertas{0};
    std::vector<std::thread> fios;
    for (int i = 0; i < 6; ++i)
        fios.emplace_back([&] {
            try {
                auto base = abrirBase(armazem->destino());
                abertas.fetch_add(1);
            } catch (const ErroBase& e) {
                ADD_FAILURE() << e.what();
            }
        });
    for (auto& f : fios) f.join();
    EXPECT_EQ(abertas.load(), 6);
    auto base = abrirBase(armazem->destino());
    EXPECT_EQ(base->todosTorneios().size(), 1u);
    EXPECT_EQ(base->jogadores().size(), 1u);
    EXPECT_EQ(base->criarTorneio("Outro", 1, 0, 1, false), 2);  // the seeded id is never given again
}

// A map's first use opens its own tournament; stores opened apart (as service processes are) asking at
// once still open only one.
TEST_P(BaseTorneioTest, AMapsFirstUseOpensOneOpenTournamentEvenWhenAskedAtOnce) {
    std::vector<std::unique_ptr<BaseTorneio>> bases;
    for (int i = 0; i < 4; ++i) bases.push_back(abrirBase(armazem->destino()));
    std::vector<int> abertos(bases.size());
    std::vector<std::thread> fios;
    for (size_t i = 0; i < bases.size(); ++i)
        fios.emplace_back([&, i] { abertos[i] = bases[i]->torneioAbertoDoMapa(7); });
    for (auto& f : fios) f.join();
    EXPECT_NE(abertos[0], 0);
    for (int id : abertos) EXPECT_EQ(id, abertos[0]);
    const std::vector<TorneioGuardado> doMapa = bases[0]->torneios(7);
    ASSERT_EQ(doMapa.size(), 1u);
    EXPECT_EQ(doMapa[0].nome, "Torneio aberto do mapa 7");
    EXPECT_FALSE(doMapa[0].fechado);
    EXPECT_EQ(bases[0]->torneioAbertoDoMapa(1), 1);  // the seeded one
    // A map whose only tournament is closed has none open, and gets none.
    const int fechado = bases[0]->criarTorneio("Só com senha", 9, 0, 4102444800, true);
    EXPECT_EQ(bases[0]->torneioAbertoDoMapa(9), 0);
    EXPECT_EQ(bases[0]->torneios(9).size(), 1u);
    EXPECT_EQ(bases[0]->torneios(9)[0].id, fechado);
}

TEST_P(BaseTorneioTest, NamesAreLearntButAPasswordKeepsAPlayersNameUnlessProved) {
    auto base = abrirBase(armazem->destino());
    ASSERT_TRUE(base->adicionarJogador(2, "Ana", md5Hex("senha-ana")));
    const struct {
        int utilizador;
        const char* nome;
        bool autenticado;
        const char* fica;
    } casos[] = {
        {5, "Zé Ninguém", false, "Zé Ninguém"},  // unknown: added
        {5, "José", false, "José"},              // no password: renamed by anyone
        {2, "Intruso", false, "Ana"},            // a password: not without it
        {2, "Ana Lúcia", true, "Ana Lúcia"},     // proved: renamed
    };
    for (const auto& c : casos) {
        base->nomearJogador(c.utilizador, c.nome, c.autenticado);
        const auto j = base->jogador(c.utilizador);
        ASSERT_TRUE(j);
        EXPECT_EQ(j->nome, c.fica) << c.nome;
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, BaseTorneioTest, ::testing::Values(TipoBase::sqlite, TipoBase::postgres),
                         nomeTipoBase);

// On a new database the store's first statements meet empty tables, and PostgreSQL keeps the plan a
// prepared statement made on its first runs. Submissions and rankings, before and after the results grow
// (with no ANALYZE between), must never read a whole table of results or counts, nor a whole index of
// them: such a plan costs as many rows as the map holds.
TEST(BasePostgresTest, ANewDatabasesRankingsNeverScanAWholeTable) {
    SALTAR_SEM_POSTGRES(TipoBase::postgres);
    const fs::path pasta = fs::temp_directory_path() / ("korva_planos_" + std::to_string(::getpid()));
    BaseTeste armazem(TipoBase::postgres, pasta);
    // Whole-table reads so far, once every connection but this one's has ended and reported its own.
    const auto leiturasInteiras = [&](const char* tabela) {
        for (int i = 0; i < 100 && armazem.sql("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                               "current_database() AND pid <> pg_backend_pid()") != "0";
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return std::stol(armazem.sql(
            std::string("SELECT seq_scan FROM pg_stat_user_tables WHERE relname = '") + tabela + "'"));
    };
    abrirBase(armazem.destino());  // the schema (building its indexes reads the tables once)
    const char* const TABELAS[] = {"resultados", "contagens", "melhores"};
    std::map<std::string, long> antes;
    for (const char* tabela : TABELAS) antes[tabela] = leiturasInteiras(tabela);
    {
        auto base = abrirBase(armazem.destino());
        const auto submeter = [&](double pontuacao) {
            const std::optional<int64_t> id = base->registarResultado(1, 1, 1, pontuacao);
            ASSERT_TRUE(id);
            EXPECT_FALSE(base->classificacao(1, 1, *id).empty());
        };
        for (int i = 0; i < 8; ++i) submeter(100 + i);  // past the runs a plan is chosen on
        armazem.sql(
            "INSERT INTO resultados(utilizador, mapa, torneio, pontuacao) "
            "SELECT 1, 1, 1, g FROM generate_series(1, 3000) g");
        for (int i = 0; i < 8; ++i) submeter(1500.5 + i);  // ranked below the best ten
    }
    for (const char* tabela : TABELAS) EXPECT_EQ(leiturasInteiras(tabela), antes[tabela]) << tabela;
    // Nor a whole index read in place of a table: the players' index serves only a ban.
    EXPECT_EQ(armazem.sql(
                  "SELECT idx_scan FROM pg_stat_user_indexes WHERE indexrelname = 'resultados_por_jogador'"),
              "0");
}

TEST(UriPostgres, ThePasswordNeverShows) {
    const struct {
        const char* uri;
        const char* mostrada;
    } casos[] = {
        {"postgresql://ana:segredo@db.lan:5432/torneio", "postgresql://ana@db.lan:5432/torneio"},
        {"postgres://ana@db.lan/torneio?password=segredo&sslmode=require",
         "postgres://ana@db.lan/torneio?sslmode=require"},
        {"postgresql://ana:s%40gr@[::1]/t?password=x", "postgresql://ana@[::1]/t"},
        {"postgresql:///torneio", "postgresql:///torneio"},
        {"postgresql://db.lan:5432/t", "postgresql://db.lan:5432/t"},
    };
    for (const auto& c : casos) EXPECT_EQ(uriSemSenha(c.uri), c.mostrada) << c.uri;
    EXPECT_TRUE(eUriPostgres("postgres://x/y"));
    EXPECT_FALSE(eUriPostgres("torneio.db"));
    EXPECT_FALSE(eUriPostgres("/tmp/postgresql://x"));
}

}  // namespace

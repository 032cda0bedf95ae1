// tests/tools/servicos_partilhados_test.cpp — korva-torneio processes sharing one PostgreSQL database: two
// services under load from eight clients, one killed with SIGKILL mid-load; and migrar moving a SQLite
// tournament file into PostgreSQL. Both need the server the PG* variables name, and skip without one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base_sqlite.h"
#include "base_teste.h"
#include "base_torneio.h"
#include "comando.h"
#include "espera.h"
#include "servico_torneio.h"
#include "servidor_processo.h"
#include "torneio/torneio.h"

namespace {

namespace fs = std::filesystem;

// `korva-torneio servir` on a free port and the store `destino`, without the per-address limits (every
// client here is 127.0.0.1).
std::unique_ptr<Servidor> processo(const std::string& destino) {
    return std::make_unique<Servidor>(destino, "",
                                      std::vector<std::string>{"--submissoes", "0", "--por-endereco", "64"});
}

class ServicosPartilhadosTest : public ::testing::Test {
  protected:
    fs::path pasta = fs::temp_directory_path() / ("korva_partilha_" + std::to_string(::getpid()));
    std::unique_ptr<BaseTeste> armazem;

    void SetUp() override {
        SALTAR_SEM_POSTGRES(TipoBase::postgres);
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        armazem = std::make_unique<BaseTeste>(TipoBase::postgres, pasta);
    }
    void TearDown() override {
        armazem.reset();
        fs::remove_all(pasta);
    }
};

TEST_F(ServicosPartilhadosTest, TwoServicesOneKilledMidLoadLoseAndDoubleNothingAndRankAlike) {
    auto a = processo(armazem->destino());
    auto b = processo(armazem->destino());  // both set the schema up at once
    ASSERT_FALSE(a->endpoint.empty());
    ASSERT_FALSE(b->endpoint.empty());
    const std::string endpoints[] = {a->endpoint, b->endpoint};

    constexpr int CLIENTES = 8, POR_CLIENTE = 60;
    std::mutex mutex;
    std::vector<double> aceites;  // every score a service acknowledged with a ranking
    std::atomic<int> respondidas{0};
    std::vector<std::thread> clientes;
    for (int c = 0; c < CLIENTES; ++c)
        clientes.emplace_back([&, c] {
            for (int i = 0; i < POR_CLIENTE; ++i) {
                const double pontuacao = 1000.0 * (c + 1) + i + 0.5;  // each one different
                auto cliente = criarClienteTorneio(endpoints[(c + i) % 2]);
                if (submeterResultados(cliente.get(), pontuacao).sucesso) {
                    std::lock_guard<std::mutex> trinco(mutex);
                    aceites.push_back(pontuacao);
                }
                respondidas.fetch_add(1);
            }
        });
    // A third of the way in, one service dies without a chance to finish anything.
    EXPECT_TRUE(esperarQue([&] { return respondidas.load() >= CLIENTES * POR_CLIENTE / 3; },
                           std::chrono::seconds(120)));
    b->matar(SIGKILL);
    for (auto& c : clientes) c.join();
    EXPECT_GE(aceites.size(), static_cast<size_t>(CLIENTES * POR_CLIENTE / 2));  // A went on serving
    EXPECT_LT(aceites.size(), static_cast<size_t>(CLIENTES * POR_CLIENTE));      // B's later ones failed

    // Every acknowledged result is stored exactly once; no result at all is stored twice.
    const auto base = abrirBase(armazem->destino());
    std::map<double, int> guardadas;
    for (const ResultadoGuardado& r : base->resultados(1)) ++guardadas[r.pontuacao];
    for (const auto& [pontuacao, vezes] : guardadas) EXPECT_EQ(vezes, 1) << pontuacao;
    for (double p : aceites) EXPECT_EQ(guardadas.count(p), 1u) << p;
    EXPECT_GE(guardadas.size(), aceites.size());

    // A new process joins; it and the one that lived rank the same score the same way, counting every
    // stored row as better.
    b = processo(armazem->destino());
    ASSERT_FALSE(b->endpoint.empty());
    const RespostaTorneio deA = submeterResultados(criarClienteTorneio(a->endpoint).get(), 1e6);
    const RespostaTorneio deB = submeterResultados(criarClienteTorneio(b->endpoint).get(), 1e6);
    ASSERT_TRUE(deA.sucesso) << deA.relatorioFalha;
    ASSERT_TRUE(deB.sucesso) << deB.relatorioFalha;
    EXPECT_EQ(deA.linhas, deB.linhas);
    ASSERT_EQ(deA.linhas.size(), static_cast<size_t>(LINHAS_CLASSIFICACAO + 1));
    EXPECT_EQ(deA.linhas.back(), linhaRanking(1e6, "Jogador", static_cast<int>(guardadas.size()) + 1));
    EXPECT_EQ(deA.linhas.front(), linhaRanking(guardadas.begin()->first, "Jogador", 1));
}

TEST_F(ServicosPartilhadosTest, MigrarMovesAWholeTournamentFileOnceAndRefusesATargetWithResults) {
    const fs::path ficheiro = pasta / "antigo.db";
    constexpr int RESULTADOS = 100000;
    int fechado = 0;
    {
        BaseSqlite origem(ficheiro.string());
        ASSERT_TRUE(origem.adicionarJogador(2, "Ana Lúcia", md5Hex("senha-ana")));
        ASSERT_TRUE(origem.adicionarJogador(3, "Bruno\ttab", md5Hex("senha-bruno")));
        ASSERT_TRUE(origem.banir(3, true));
        fechado = origem.criarTorneio("Taça da LAN", 3, 1767225600, 4102444800, true);
        ConteudoBase linhas;  // written in one transaction: a file as a long-running service leaves it
        for (int i = 0; i < RESULTADOS; ++i)
            linhas.resultados.push_back({i + 1, 1 + i % 3, i % 10 == 0 ? 3 : 1, i % 10 == 0 ? fechado : 1,
                                         10 + (i * 7919) % 100003 / 8.0, 1767225600 + i});
        origem.importar(linhas);
    }
    BaseSqlite de(ficheiro.string());
    const std::string comando = std::string(KORVA_TORNEIO_EXE) + " migrar --de " + ficheiro.string() +
                                " --para " + armazem->destino();
    const auto [estado, saida] = correrComando(comando + " 2>&1");
    ASSERT_EQ(estado, 0) << saida;
    EXPECT_NE(saida.find(": 3 jogadores, 2 torneios, 100000 resultados"), std::string::npos) << saida;

    // Counted and compared on both sides: players with their hashes and bans, tournaments, every result.
    auto destino = abrirBase(armazem->destino());
    const ConteudoBase antes = de.exportar(), depois = destino->exportar();
    ASSERT_EQ(depois.resultados.size(), static_cast<size_t>(RESULTADOS));
    ASSERT_EQ(depois.jogadores.size(), antes.jogadores.size());
    for (size_t i = 0; i < antes.jogadores.size(); ++i) {
        EXPECT_EQ(depois.jogadores[i].nome, antes.jogadores[i].nome);
        EXPECT_EQ(depois.jogadores[i].hashSenha, antes.jogadores[i].hashSenha);
        EXPECT_EQ(depois.jogadores[i].banido, antes.jogadores[i].banido);
    }
    ASSERT_EQ(depois.torneios.size(), antes.torneios.size());
    EXPECT_EQ(depois.torneios[1].nome, "Taça da LAN");
    EXPECT_TRUE(depois.torneios[1].fechado);
    size_t iguais = 0;
    for (size_t i = 0; i < antes.resultados.size(); ++i) {
        const ResultadoGuardado &x = antes.resultados[i], &y = depois.resultados[i];
        iguais += x.id == y.id && x.utilizador == y.utilizador && x.mapa == y.mapa &&
                  x.torneio == y.torneio && x.pontuacao == y.pontuacao && x.registado == y.registado;
    }
    EXPECT_EQ(iguais, static_cast<size_t>(RESULTADOS));
    // The moved password still logs in, the rankings agree, and new rows and tournaments get new ids.
    EXPECT_EQ(destino->login(2, md5Hex("senha-ana")), 2);
    EXPECT_EQ(destino->classificacao(1, 1, 5), de.classificacao(1, 1, 5));
    EXPECT_EQ(destino->classificacao(3, fechado, 0, true, 2), de.classificacao(3, fechado, 0, true, 2));
    EXPECT_EQ(destino->registarResultado(1, 1, 1, 1.0), RESULTADOS + 1);
    EXPECT_EQ(destino->criarTorneio("Depois", 1, 0, 1, false), fechado + 1);

    // Again: the target holds results now, so nothing is copied.
    const auto [recusada, outra] = correrComando(comando + " 2>&1");
    EXPECT_EQ(recusada, 1) << outra;
    EXPECT_NE(outra.find("já tem resultados"), std::string::npos) << outra;
    EXPECT_EQ(destino->numeroResultados(), RESULTADOS + 1);
}

}  // namespace

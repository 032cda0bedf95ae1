// tests/bench/torneio.cpp — the tournament service under load, as `korva-torneio servir` processes on
// loopback: submissions per second and the median and 99th-percentile latency of one submission (connect,
// setResultados, result committed, ranking back), from 1 and 8 client threads; on SQLite (one process) and
// on PostgreSQL (two processes sharing one database, the clients alternating between them); and one
// client's submissions on a map that already holds 10^6 results. The PostgreSQL cases need the server the
// PG* variables name (run under pg_virtualenv); each case prints the load average it ran under.
#include "torneio/torneio.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "base_torneio.h"
#include "servidor_processo.h"

namespace {

namespace fs = std::filesystem;

std::string cargaMedia() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return "carga " + a + " " + b + " " + c;
}

bool temPostgres() {
    for (const char* v : {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER"})
        if (const char* valor = std::getenv(v); valor && *valor) return true;
    return false;
}

void sqlManutencao(const std::string& comando) {
    const char* b = std::getenv("PGDATABASE");
    const std::string conexao = std::string("dbname=") + (b && *b ? b : "postgres");
    PGconn* c = PQconnectdb(conexao.c_str());
    PQclear(PQexec(c, comando.c_str()));
    PQfinish(c);
}

// One `korva-torneio servir` process without the per-address limits (every client is 127.0.0.1).
std::unique_ptr<Servidor> processo(const std::string& destino) {
    return std::make_unique<Servidor>(destino, "",
                                      std::vector<std::string>{"--submissoes", "0", "--por-endereco", "64"});
}

enum Modo { SQLITE, POSTGRES, SQLITE_1M, POSTGRES_1M };

// The store and the service processes of one mode, made on first use and kept for the whole run.
class Montagem {
  public:
    explicit Montagem(Modo modo) {
        pasta_ = fs::temp_directory_path() / ("korva-bench-torneio-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(static_cast<int>(modo)));
        fs::create_directories(pasta_);
        const bool postgres = modo == POSTGRES || modo == POSTGRES_1M;
        if (postgres) {
            nomeBase_ =
                "korva_bench_" + std::to_string(::getpid()) + "_" + std::to_string(static_cast<int>(modo));
            sqlManutencao("CREATE DATABASE " + nomeBase_);
            destino_ = "postgresql:///" + nomeBase_;
        } else {
            destino_ = (pasta_ / "torneio.db").string();
        }
        if (modo == SQLITE_1M || modo == POSTGRES_1M) {
            // 10^6 results on map 1 of tournament 1, scores spread over 10 s to 3 h.
            ConteudoBase c;
            std::mt19937 gerador(23);
            std::uniform_real_distribution<double> tempo(10, 10800);
            c.resultados.reserve(1000000);
            for (int64_t i = 1; i <= 1000000; ++i)
                c.resultados.push_back({i, 1, 1, 1, std::round(tempo(gerador) * 100) / 100, 1767225600 + i});
            abrirBase(destino_)->importar(c);
        }
        for (int i = 0; i < (modo == POSTGRES ? 2 : 1); ++i) processos_.push_back(processo(destino_));
        for (const auto& p : processos_) endpoints.push_back(p->endpoint);
    }
    ~Montagem() {
        processos_.clear();
        if (!nomeBase_.empty()) sqlManutencao("DROP DATABASE IF EXISTS " + nomeBase_ + " WITH (FORCE)");
        std::error_code e;
        fs::remove_all(pasta_, e);
    }
    std::vector<std::string> endpoints;

  private:
    fs::path pasta_;
    std::string destino_, nomeBase_;
    std::vector<std::unique_ptr<Servidor>> processos_;
};

Montagem& montagem(Modo modo) {
    static std::mutex mutex;
    static std::map<Modo, std::unique_ptr<Montagem>> montagens;
    std::lock_guard<std::mutex> trinco(mutex);
    auto& m = montagens[modo];
    if (!m) m = std::make_unique<Montagem>(modo);
    return *m;
}

// The latencies of every thread of one run, pooled for the percentiles.
std::mutex latenciasMutex;
std::vector<double> latenciasTodas;
std::atomic<int> fiosAcabados{0};

template <Modo MODO>
void BM_Submissao(benchmark::State& state) {
    if ((MODO == POSTGRES || MODO == POSTGRES_1M) && !temPostgres()) {
        state.SkipWithError("sem PostgreSQL: corra dentro de pg_virtualenv (ou com PGHOST e afins)");
        return;
    }
    if (state.thread_index() == 0) {
        std::lock_guard<std::mutex> trinco(latenciasMutex);
        latenciasTodas.clear();
        fiosAcabados = 0;
    }
    const std::vector<std::string> endpoints = montagem(MODO).endpoints;
    std::vector<double> latencias;
    long falhas = 0;
    std::mt19937 gerador(static_cast<unsigned>(state.thread_index()) + 1);
    std::uniform_real_distribution<double> tempo(10, 10800);
    size_t n = static_cast<size_t>(state.thread_index());
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        auto cliente = criarClienteTorneio(endpoints[n++ % endpoints.size()]);
        const RespostaTorneio r = submeterResultados(cliente.get(), std::round(tempo(gerador) * 100) / 100);
        latencias.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (!r.sucesso) ++falhas;
    }
    state.counters["envios_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["falhas"] = benchmark::Counter(double(falhas));
    std::lock_guard<std::mutex> trinco(latenciasMutex);
    latenciasTodas.insert(latenciasTodas.end(), latencias.begin(), latencias.end());
    // The last thread to finish reports the percentiles of all of them.
    if (++fiosAcabados == state.threads()) {
        std::sort(latenciasTodas.begin(), latenciasTodas.end());
        const auto percentil = [&](double p) {
            return latenciasTodas.empty()
                       ? 0.0
                       : latenciasTodas[std::min(latenciasTodas.size() - 1,
                                                 size_t(p * double(latenciasTodas.size())))];
        };
        state.counters["p50_ms"] = percentil(0.50);
        state.counters["p99_ms"] = percentil(0.99);
        state.SetLabel(cargaMedia());
    }
}
BENCHMARK_TEMPLATE(BM_Submissao, SQLITE)->Threads(1)->Threads(8)->MinTime(5.0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Submissao, POSTGRES)->Threads(1)->Threads(8)->MinTime(5.0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Submissao, SQLITE_1M)->Threads(1)->MinTime(5.0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Submissao, POSTGRES_1M)->Threads(1)->MinTime(5.0)->UseRealTime();

}  // namespace

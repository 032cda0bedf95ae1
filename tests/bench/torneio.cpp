// tests/bench/torneio.cpp — the tournament service under load, as `korva-torneio servir` processes on
// loopback: submissions per second and the median and 99th-percentile latency of one submission (connect,
// setResultados, result committed, ranking back), from 1 and 8 client threads; on SQLite (one process) and
// on PostgreSQL (two processes sharing one database, the clients alternating between them); and one
// client's submissions on a map that already holds 10^6 results. Besides the rate and latencies, each case
// gives the service processes' own CPU time per submission (user and kernel), a figure that other work on
// the machine disturbs far less (and, on PostgreSQL, the database server's CPU per submission when the
// benchmark can read its pid file). The PostgreSQL cases need the server the PG* variables name (run under
// pg_virtualenv); each case prints the load average it ran under.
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
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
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

// The fields of /proc/PID/stat from the third (state) on; empty when the process is gone.
std::vector<std::string> camposStat(const std::string& pid) {
    std::ifstream f("/proc/" + pid + "/stat");
    std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t fecho = texto.rfind(')');  // the command, in parentheses, may hold blanks
    if (fecho == std::string::npos) return {};
    std::istringstream fluxo(texto.substr(fecho + 2));
    std::vector<std::string> campos;
    for (std::string campo; fluxo >> campo;) campos.push_back(campo);
    return campos;
}

// Field `n` (numbered as in proc(5)) of those fields, in seconds when it counts clock ticks.
double campo(const std::vector<std::string>& campos, size_t n) {
    return n - 3 < campos.size() ? std::stod(campos[n - 3]) : 0;
}

double segundosDeTiques(double tiques) {
    return tiques / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The user and kernel CPU seconds a process has used so far (all its threads): utime and stime.
std::pair<double, double> cpuProcesso(pid_t pid) {
    const std::vector<std::string> c = camposStat(std::to_string(pid));
    return {segundosDeTiques(campo(c, 14)), segundosDeTiques(campo(c, 15))};
}

// The CPU seconds (user and kernel together) of a PostgreSQL server so far: the postmaster, the children
// it has reaped, and those running now (a backend per connection, the WAL writer, the checkpointer).
double cpuServidorPostgres(pid_t postmaster) {
    if (postmaster <= 0) return 0;
    const std::vector<std::string> p = camposStat(std::to_string(postmaster));
    double tiques = campo(p, 14) + campo(p, 15) + campo(p, 16) + campo(p, 17);
    for (const auto& entrada : fs::directory_iterator("/proc")) {
        const std::string nome = entrada.path().filename().string();
        if (nome.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::vector<std::string> c = camposStat(nome);
        if (!c.empty() && campo(c, 4) == postmaster) tiques += campo(c, 14) + campo(c, 15);
    }
    return segundosDeTiques(tiques);
}

// The postmaster of the server the PG* variables name, from the pid file in its data folder (readable
// when the benchmark runs on the server's machine as root or as its owner); 0 when unknown.
pid_t postmasterPostgres() {
    const char* b = std::getenv("PGDATABASE");
    const std::string conexao = std::string("dbname=") + (b && *b ? b : "postgres");
    PGconn* c = PQconnectdb(conexao.c_str());
    std::string pasta;
    if (PGresult* r = PQexec(c, "SHOW data_directory")) {
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) pasta = PQgetvalue(r, 0, 0);
        PQclear(r);
    }
    PQfinish(c);
    std::ifstream f(pasta + "/postmaster.pid");
    long pid = 0;
    return f >> pid ? static_cast<pid_t>(pid) : 0;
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
        if (postgres) postmaster_ = postmasterPostgres();
        for (int i = 0; i < (modo == POSTGRES ? 2 : 1); ++i) processos_.push_back(processo(destino_));
        for (const auto& p : processos_) {
            if (p->endpoint.empty()) throw std::runtime_error("korva-torneio servir não arrancou");
            endpoints.push_back(p->endpoint);
        }
    }
    ~Montagem() {
        processos_.clear();
        if (!nomeBase_.empty()) sqlManutencao("DROP DATABASE IF EXISTS " + nomeBase_ + " WITH (FORCE)");
        std::error_code e;
        fs::remove_all(pasta_, e);
    }
    std::vector<std::string> endpoints;
    // The CPU seconds (user, kernel) every service process of this mode has used so far.
    std::pair<double, double> cpuServico() const {
        std::pair<double, double> soma{0, 0};
        for (const auto& p : processos_) {
            const auto [u, n] = cpuProcesso(p->pid());
            soma.first += u;
            soma.second += n;
        }
        return soma;
    }
    // The CPU seconds the PostgreSQL server has used so far (0 on SQLite, or when it is not found).
    double cpuPostgres() const { return cpuServidorPostgres(postmaster_); }

  private:
    pid_t postmaster_ = 0;
    fs::path pasta_;
    std::string destino_, nomeBase_;
    std::vector<std::unique_ptr<Servidor>> processos_;
};

// The mode being measured, made by the first run's set-up and kept for the runs of the same mode (the
// 1- and 8-client rows share one store). It is always made and dropped on the benchmark's main thread: the
// service processes are tied to that thread's life (they end if the benchmark crashes), and main() drops
// the last one before the exit handlers run (the TLS library is gone by then, and the clean-up needs it).
std::unique_ptr<Montagem> montagemActual;
int modoActual = -1;
std::string erroMontagem;

template <Modo MODO>
void montar(const benchmark::State&) {
    if (modoActual == MODO) return;
    montagemActual.reset();
    modoActual = MODO;
    erroMontagem.clear();
    if ((MODO == POSTGRES || MODO == POSTGRES_1M) && !temPostgres()) return;
    try {
        montagemActual = std::make_unique<Montagem>(MODO);
    } catch (const std::exception& e) {
        erroMontagem = e.what();
    }
}

// The latencies of every thread of one run, pooled for the percentiles.
std::mutex latenciasMutex;
std::vector<double> latenciasTodas;
std::atomic<int> fiosAcabados{0};
std::pair<double, double> cpuInicio;  // the service's CPU seconds when this run began
double cpuPostgresInicio = 0;         // and the database server's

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
        // No thread submits before every thread has entered the loop below.
        if (montagemActual) {
            cpuInicio = montagemActual->cpuServico();
            cpuPostgresInicio = montagemActual->cpuPostgres();
        }
    }
    if (!montagemActual) {
        state.SkipWithError(("montagem falhou: " + erroMontagem).c_str());
        return;
    }
    const std::vector<std::string> endpoints = montagemActual->endpoints;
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
    // The last thread to finish reports the percentiles of all of them, and the service's CPU per
    // submission over the whole run (every thread's submissions).
    if (++fiosAcabados == state.threads()) {
        const auto [u, n] = montagemActual->cpuServico();
        const double envios = std::max<double>(1, double(latenciasTodas.size()));
        state.counters["cpu_us_utilizador"] = (u - cpuInicio.first) * 1e6 / envios;
        state.counters["cpu_us_nucleo"] = (n - cpuInicio.second) * 1e6 / envios;
        if (MODO == POSTGRES || MODO == POSTGRES_1M)
            state.counters["cpu_us_postgres"] =
                (montagemActual->cpuPostgres() - cpuPostgresInicio) * 1e6 / envios;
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
#define CASO(MODO) BENCHMARK_TEMPLATE(BM_Submissao, MODO)->Setup(montar<MODO>)->MinTime(5.0)->UseRealTime()
CASO(SQLITE)->Threads(1)->Threads(8);
CASO(POSTGRES)->Threads(1)->Threads(8);
CASO(SQLITE_1M)->Threads(1);
CASO(POSTGRES_1M)->Threads(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    montagemActual.reset();
    benchmark::Shutdown();
    return 0;
}

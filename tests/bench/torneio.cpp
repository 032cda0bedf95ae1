// tests/bench/torneio.cpp — the local tournament service under load: submissions per second and the
// 99th-percentile latency of one submission (connect, setResultados, committed result, ranking back),
// from 1 and from 4 client threads on loopback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "servico_torneio.h"
#include "torneio/cliente_torneio.h"

namespace {

// One service for the whole run, on a scratch database and a free port.
class ServicoBench {
  public:
    ServicoBench() {
        pasta_ =
            std::filesystem::temp_directory_path() / ("korva-bench-torneio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta_);
        ConfiguracaoServico c;
        c.porta = 0;
        c.ficheiroBase = (pasta_ / "torneio.db").string();
        c.maximoLigacoes = 64;
        // Every client here is on 127.0.0.1: the per-address limits, made for people, would measure
        // themselves instead of the service.
        c.maximoPorEndereco = 64;
        c.submissoesPorMinuto = 0;
        servico_ = std::make_unique<ServicoTorneio>(c);
        fio_ = std::thread([this] { servico_->executar(); });
        endpoint = "http://127.0.0.1:" + std::to_string(servico_->porta()) + CAMINHO_SERVICO;
    }
    ~ServicoBench() {
        servico_->parar();
        fio_.join();
        servico_.reset();
        std::error_code e;
        std::filesystem::remove_all(pasta_, e);
    }
    std::string endpoint;

  private:
    std::filesystem::path pasta_;
    std::unique_ptr<ServicoTorneio> servico_;
    std::thread fio_;
};

ServicoBench& servico() {
    static ServicoBench s;
    return s;
}

void BM_Submissao(benchmark::State& state) {
    const std::string endpoint = servico().endpoint;
    std::vector<double> latencias;
    long falhas = 0;
    double pontuacao = 1 + state.thread_index();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        auto cliente = criarClienteTorneio(endpoint);
        const RespostaTorneio r = submeterResultados(cliente.get(), pontuacao);
        latencias.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (!r.sucesso) ++falhas;
        pontuacao += 0.25;
    }
    std::sort(latencias.begin(), latencias.end());
    const auto percentil = [&](double p) {
        return latencias.empty()
                   ? 0.0
                   : latencias[std::min(latencias.size() - 1, size_t(p * double(latencias.size())))];
    };
    state.counters["envios_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Per thread, then averaged over the threads.
    state.counters["p50_ms"] = benchmark::Counter(percentil(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p99_ms"] = benchmark::Counter(percentil(0.99), benchmark::Counter::kAvgThreads);
    state.counters["falhas"] = benchmark::Counter(double(falhas));
}
BENCHMARK(BM_Submissao)->Threads(1)->Threads(4)->MinTime(3.0)->UseRealTime();

}  // namespace

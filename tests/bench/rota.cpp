// tests/bench/rota.cpp — time of `korva-mapa rota` (engine start, knowledge base, route query) on generated
// maps.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../rota/gerador_mapas.h"
#include "pasta_temporaria.h"

namespace {

// Writes the map into a scratch file once per benchmark; the tool and the rule file come from the build tree.
class MapaTemporario {
  public:
    explicit MapaTemporario(const OpcoesMapa& opcoes) { pasta_.escrever("mapa.txt", gerarMapa(opcoes)); }
    std::string caminho() const { return (pasta_ / "mapa.txt").string(); }

  private:
    PastaTemporaria pasta_{"korva-bench"};
};

// Processor seconds (user + system) used by the finished child processes so far.
double cpuFilhos() {
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

void correrRota(benchmark::State& state, int nodos, int pontos) {
    OpcoesMapa opcoes;
    opcoes.nodos = nodos;
    opcoes.pontos = pontos;
    opcoes.encomendasExtra = 0;
    opcoes.semente = 77;
    const MapaTemporario mapa(opcoes);
    const std::string comando = std::string(KORVA_BINARY_DIR) + "/tools/korva-mapa rota " + mapa.caminho() +
                                " --regras " + KORVA_SOURCE_DIR + "/data/exemplo.pl > /dev/null";
    const double cpuAntes = cpuFilhos();
    for (auto _ : state) {
        if (std::system(comando.c_str()) != 0) {
            state.SkipWithError(("korva-mapa rota failed: " + comando).c_str());
            break;
        }
    }
    // The tool's own processor time per run: the wall time also counts waiting for a busy machine.
    state.counters["cpu_ms"] =
        benchmark::Counter((cpuFilhos() - cpuAntes) * 1000 / double(state.iterations()));
}

void BM_Rota200Nos12Pontos(benchmark::State& state) {
    correrRota(state, 200, 12);
}
void BM_Rota200Nos8Pontos(benchmark::State& state) {
    correrRota(state, 200, 8);
}
void BM_Rota200Nos20Pontos(benchmark::State& state) {
    correrRota(state, 200, 20);
}
void BM_Rota200Nos27Pontos(benchmark::State& state) {
    correrRota(state, 200, 27);
}

}  // namespace

// Each iteration is a whole process run: wall time is what counts.
BENCHMARK(BM_Rota200Nos12Pontos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Rota200Nos8Pontos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Rota200Nos20Pontos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Rota200Nos27Pontos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

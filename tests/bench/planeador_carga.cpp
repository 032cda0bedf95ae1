// tests/bench/planeador_carga.cpp — time of the packing planner on a full bay: 27 parcels of every shape for
// 12 stops, loaded from their starting slots, and the first stop unloaded from the packed bay.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "carga/carga.h"

namespace {

// Both benchmarks plan on the global carga that this constructor's prepararCarga call sets up, not
// on these lists.
struct BaiaCheia {
    Lista<Encomenda> encomendas, entregues;
    std::vector<std::string> paragens;

    BaiaCheia() {
        for (int k = 0; k < 12; ++k) paragens.push_back("n" + std::to_string(k));
        for (int i = 0; i < 27; ++i) {
            auto e = std::make_unique<Encomenda>();
            e->idEmissor = "P" + std::to_string(i);
            // Since 5 and 12 share no factor, parcels 0..11 reach every stop once (1 goes to n5, 2
            // to n10, 3 to n3), and 27 parcels give n0, n5 and n10 three each and the others two.
            e->destino = paragens[static_cast<size_t>((i * 5) % 12)];
            e->forma = 1 + i % 8;
            // Seven parcels (i = 0, 4, …, 24) are flammable and take grid value 5.
            e->inflamavel = i % 4 == 0;
            e->valorGrelha = e->inflamavel ? 5 : 1;
            calcularCelulas(*e);
            encomendas.push_back(std::move(e));
        }
        prepararCarga(encomendas);
    }
};

void BM_CarregarBaiaCheia(benchmark::State& state) {
    BaiaCheia baia;
    size_t passos = 0;
    for (auto _ : state) {
        // The plan's steps are never applied here, so each iteration plans from the same starting
        // slots.
        const PlanoCarga plano = planearCarga(carga, baia.paragens);
        if (!plano.completo) state.SkipWithError(plano.problema.c_str());
        passos = plano.passos.size();
        benchmark::DoNotOptimize(plano.passos.data());
    }
    state.counters["passos"] = static_cast<double>(passos);
}
BENCHMARK(BM_CarregarBaiaCheia)->Unit(benchmark::kMillisecond);

void BM_DescarregarPrimeiraParagem(benchmark::State& state) {
    BaiaCheia baia;
    // Packing the bay once, outside the timed loop, leaves only the unloading plan timed.
    for (const PassoCarga& passo : planearCarga(carga, baia.paragens).passos) aplicarPasso(passo);
    const std::vector<std::string> seguintes(baia.paragens.begin() + 1, baia.paragens.end());
    for (auto _ : state) {
        // The first stop is passed as the truck's current node, and the route is what remains
        // after it.
        const PlanoCarga plano = planearCarga(carga, seguintes, baia.paragens.front());
        if (!plano.completo) state.SkipWithError(plano.problema.c_str());
        benchmark::DoNotOptimize(plano.passos.data());
    }
}
BENCHMARK(BM_DescarregarPrimeiraParagem)->Unit(benchmark::kMillisecond);

}  // namespace

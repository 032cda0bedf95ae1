// tests/bench/terreno.cpp — what building a map's ground costs: the heights (the road buckets and the smooth
// surface through every junction) and the whole quadtree mesh, on generated maps of 100 and 300 junctions.
#include <benchmark/benchmark.h>

#include <utility>

// GCC 12 warns falsely (-Wrestrict) on the generator's string concatenation once it is inlined at -O2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include "../rota/gerador_mapas.h"
#pragma GCC diagnostic pop
#include "mundo/mundo.h"
#include "terreno.h"

namespace {

Grafo grafoGerado(int nodos) {
    OpcoesMapa opcoes;
    opcoes.nodos = nodos;
    opcoes.pontos = 12;
    opcoes.semente = 14;  // bench_cena's generated map at 300
    MapaLido lido = lerMapaDeTexto(gerarMapa(opcoes));
    Grafo g;
    g.nodos = std::move(lido.nodos);
    g.ramos = std::move(lido.ramos);
    return g;
}

// The smooth surface alone, on a 100 x 100 grid over the map.
void BM_SuperficieSuave(benchmark::State& state) {
    const Grafo g = grafoGerado(static_cast<int>(state.range(0)));
    const CampoAlturas campo(g);
    for (auto _ : state) {
        double soma = 0;
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 100; ++i) soma += campo.suave(i * 3.5, j * 3.5);
        benchmark::DoNotOptimize(soma);
    }
}
BENCHMARK(BM_SuperficieSuave)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The whole ground mesh, as a map load builds it.
void BM_ConstruirTerreno(benchmark::State& state) {
    const Grafo g = grafoGerado(static_cast<int>(state.range(0)));
    size_t triangulos = 0;
    for (auto _ : state) {
        const MalhaTerreno m = construirTerreno(g);
        triangulos = m.indices.size() / 3;
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.counters["triangulos"] = static_cast<double>(triangulos);
}
BENCHMARK(BM_ConstruirTerreno)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The far level, as the free camera framing a whole big map draws it.
void BM_ConstruirTerrenoLonge(benchmark::State& state) {
    const Grafo g = grafoGerado(static_cast<int>(state.range(0)));
    size_t triangulos = 0;
    for (auto _ : state) {
        const MalhaTerreno m = construirTerreno(g, DetalheTerreno::Longe);
        triangulos = m.indices.size() / 3;
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.counters["triangulos"] = static_cast<double>(triangulos);
}
BENCHMARK(BM_ConstruirTerrenoLonge)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

// tests/rota/gerador_mapas.h — random but reproducible city maps for the planner's tests and benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

struct OpcoesMapa {
    int nodos = 50;            // junctions, on a jittered square grid 20 units apart
    int pontos = 8;            // delivery points, none at the start node n0
    int encomendasExtra = 2;   // parcels beyond one per delivery point (27 at most in all)
    int restricoes = 0;        // random restrictions on random roads
    double cargaPerigosa = 0;  // chance that a parcel is explosive, and again that it is flammable
    bool soCarga = false;      // restrictions only of the kinds explosivo and inflamavel
    uint32_t semente = 1;
};

// The text of a map file: a connected road graph (a random spanning tree of the grid plus extra grid roads
// and some diagonals), start node n0, delivery points p<i> at nodes n<j>, parcels e<k>.
inline std::string gerarMapa(const OpcoesMapa& o) {
    std::mt19937 rng(o.semente);
    const auto uniforme = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const int n = std::max(o.nodos, 2);
    const int colunas = static_cast<int>(std::ceil(std::sqrt(double(n))));

    std::vector<int> escolhidos(static_cast<size_t>(n - 1));
    std::iota(escolhidos.begin(), escolhidos.end(), 1);
    std::shuffle(escolhidos.begin(), escolhidos.end(), rng);
    const int pontos = std::min(o.pontos, n - 1);
    std::vector<int> ponto(static_cast<size_t>(n), -1);
    for (int p = 0; p < pontos; ++p) ponto[static_cast<size_t>(escolhidos[static_cast<size_t>(p)])] = p;

    std::string texto = std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        const int x = (i % colunas) * 20 + uniforme(-4, 4);
        const int y = (i / colunas) * 20 + uniforme(-4, 4);
        const int z = uniforme(0, 5);
        const int p = ponto[static_cast<size_t>(i)];
        texto += "n" + std::to_string(i) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
                 std::to_string(z) + "," + (p >= 0 ? "1,p" + std::to_string(p) : "0,x" + std::to_string(i)) +
                 ",2," + std::to_string(uniforme(0, 1)) + "," + std::to_string(uniforme(0, 1)) + ",1\n";
    }

    // Grid roads (right, down, and one diagonal), a random spanning tree of them first.
    std::vector<std::pair<int, int>> candidatos;
    for (int i = 0; i < n; ++i) {
        const int c = i % colunas;
        if (c + 1 < colunas && i + 1 < n) candidatos.push_back({i, i + 1});
        if (i + colunas < n) candidatos.push_back({i, i + colunas});
        if (c + 1 < colunas && i + colunas + 1 < n) candidatos.push_back({i, i + colunas + 1});
    }
    std::shuffle(candidatos.begin(), candidatos.end(), rng);
    std::vector<int> raiz(static_cast<size_t>(n));
    std::iota(raiz.begin(), raiz.end(), 0);
    const auto achar = [&raiz](int a) {
        while (raiz[static_cast<size_t>(a)] != a)
            a = raiz[static_cast<size_t>(a)] = raiz[static_cast<size_t>(raiz[static_cast<size_t>(a)])];
        return a;
    };
    std::vector<std::pair<int, int>> estradas;
    for (const auto& [a, b] : candidatos) {
        const bool diagonal = b - a == colunas + 1;
        const int ra = achar(a), rb = achar(b);
        if (ra != rb && !diagonal) {
            raiz[static_cast<size_t>(ra)] = rb;
            estradas.push_back({a, b});
        } else if (chance(diagonal ? 0.1 : 0.35)) {
            estradas.push_back({a, b});
        }
    }
    texto += std::to_string(estradas.size()) + "\n";
    for (size_t r = 0; r < estradas.size(); ++r) {
        auto [a, b] = estradas[r];
        if (chance(0.5)) std::swap(a, b);
        texto += "r" + std::to_string(r) + ",n" + std::to_string(a) + ",n" + std::to_string(b) + "\n";
    }

    const char* tipos[] = {"largura", "altura", "peso", "explosivo", "inflamavel", "velocidade"};
    texto += std::to_string(o.restricoes) + "\n";
    for (int k = 0; k < o.restricoes; ++k) {
        const int r = uniforme(0, static_cast<int>(estradas.size()) - 1);
        const char* tipo = o.soCarga ? tipos[uniforme(3, 4)] : tipos[uniforme(0, 5)];
        const int valor = uniforme(1, 12);  // around the truck's 2.5 wide, 3 high, 10 heavy
        texto += "r" + std::to_string(r) + "," + std::to_string(uniforme(0, 1)) + "," + tipo + "," +
                 (chance(0.15) ? "-1" : std::to_string(valor)) + "," + std::to_string(uniforme(0, 23)) + "," +
                 std::to_string(uniforme(0, 59)) + "\n";
    }
    texto += "1\nAA-00-00,n0,10,2.5,3,80\n";

    const int encomendas = std::min(pontos + o.encomendasExtra, 27);
    texto += std::to_string(encomendas) + "\n";
    for (int e = 0; e < encomendas; ++e) {
        const int p = e < pontos ? e : uniforme(0, pontos - 1);
        const int no = escolhidos[static_cast<size_t>(p)];
        texto += "e" + std::to_string(e) + ",n" + std::to_string(no) + "," +
                 (chance(o.cargaPerigosa) ? "1" : "0") + "," + (chance(o.cargaPerigosa) ? "1" : "0") + "," +
                 std::to_string(uniforme(1, 7)) + "\n";
    }
    texto += "1\n" + std::to_string(uniforme(6, 20)) + "," + std::to_string(uniforme(0, 59)) + "\n1\n0,0\n";
    return texto;
}

// tests/rota/referencia_rota.h — an independent optimum for the route planner's tests: the planner's rules
// re-implemented in C++, Dijkstra between the stops and Held-Karp over their order, with the cargo on board
// deciding which roads each leg may use.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "rota/rota.h"

inline constexpr double INF = std::numeric_limits<double>::infinity();

// Distance as the knowledge base writes it: 32-bit float steps, then 6 significant digits.
inline double distanciaEscrita(const Nodo& a, const Nodo& b) {
    const float dx = b.posX - a.posX, dy = b.posY - a.posY, dz = b.posZ - a.posZ;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.6g", double(d));
    return std::strtod(texto, nullptr);
}

// The map as the rules see it at one moment. Cargo kinds are bits: 1 explosive, 2 flammable.
struct Referencia {
    using Arcos = std::vector<std::vector<std::pair<int, double>>>;  // from node: (to node, length)
    std::array<Arcos, 4> arcos;  // the roads open with each cargo on board
    int inicio = -1;
    std::vector<int> alvos;                          // stop nodes, ascending, without the start node
    std::vector<int> tipos;                          // the kinds unloaded at each stop
    std::vector<std::vector<std::string>> pontosDe;  // the delivery point names of each stop
    std::vector<std::string> semParagem;             // delivery points of parcels that have no stop
    int sempre = 0;                                  // the kinds of those parcels, on board for good
    std::vector<std::string> nomes;

    struct Resultado {
        double comprimento = INF;
        std::vector<std::string> fora;  // delivery points without a stop in the route, sorted
    };

    Referencia(const MapaLido& mapa, int minuto, const std::set<std::string>& entregues) {
        const size_t n = mapa.nodos.size();
        for (auto& a : arcos) a.resize(n);
        for (const auto& no : mapa.nodos) nomes.push_back(emMinusculas(no->idNodo));
        const auto indiceDe = [this](const std::string& nome) {
            const auto it = std::find(nomes.begin(), nomes.end(), nome);
            return it == nomes.end() ? -1 : static_cast<int>(it - nomes.begin());
        };
        const Camiao& camiao = *mapa.camioes.at(0);
        for (size_t i = 0; i < n && inicio < 0; ++i)
            if (mapa.nodos[i]->idNodo == camiao.noInicio) inicio = static_cast<int>(i);

        // Each parcel left goes to the delivery point the knowledge base names for it; the point's stop is
        // the node of the first delivery point of that name.
        std::vector<std::pair<int, std::string>> paragens;  // (stop node or -1, point name)
        std::vector<int> tiposPonto;
        for (const auto& e : mapa.encomendas) {
            if (entregues.count(emMinusculas(e->idEmissor))) continue;
            std::string ponto = e->destino;
            for (const auto& no : mapa.nodos)
                if (no->idNodo == e->destino) ponto = no->idPontoEntrega;
            ponto = emMinusculas(ponto);
            int paragem = -1;
            for (const auto& no : mapa.nodos) {
                if (no->pontoEntrega && emMinusculas(no->idPontoEntrega) == ponto) {
                    paragem = indiceDe(emMinusculas(no->idNodo));
                    break;
                }
            }
            const int tipo = (e->explosivo ? 1 : 0) | (e->inflamavel ? 2 : 0);
            if (paragem < 0) {
                if (std::find(semParagem.begin(), semParagem.end(), ponto) == semParagem.end())
                    semParagem.push_back(ponto);
                sempre |= tipo;
                continue;
            }
            if (paragem == inicio) continue;  // already there: unloaded
            auto it = std::lower_bound(alvos.begin(), alvos.end(), paragem);
            const size_t k = static_cast<size_t>(it - alvos.begin());
            if (it == alvos.end() || *it != paragem) {
                alvos.insert(it, paragem);
                tipos.insert(tipos.begin() + static_cast<long>(k), 0);
                pontosDe.insert(pontosDe.begin() + static_cast<long>(k), std::vector<std::string>{});
            }
            tipos[k] |= tipo;
            auto& pontos = pontosDe[k];
            if (std::find(pontos.begin(), pontos.end(), ponto) == pontos.end()) pontos.push_back(ponto);
        }

        const Relogio& relogio = *mapa.relogios.at(0);
        const int agora = (relogio.hora * 60 + relogio.minuto + minuto) % 1440;
        // Restriction r closes its road's direction when active now and its kind says so with this cargo.
        const auto fecha = [&](const Restricao& r, int carga) {
            if (agora < r.hora * 60 + r.minuto) return false;
            const bool temValor = r.inicio && r.valor != -1;  // the file has "_" otherwise
            if (r.tipo == "largura") return temValor && camiao.largura > r.valor;
            if (r.tipo == "altura") return temValor && camiao.altura > r.valor;
            if (r.tipo == "peso") return temValor && camiao.peso > r.valor;
            if (r.tipo == "explosivo") return (carga & 1) != 0;
            if (r.tipo == "inflamavel") return (carga & 2) != 0;
            return false;
        };
        for (int carga = 0; carga < 4; ++carga) {
            for (const auto& ramo : mapa.ramos) {
                if (ramo->indiceNodo1 < 0 || ramo->indiceNodo2 < 0 || ramo->indiceNodo1 == ramo->indiceNodo2)
                    continue;
                bool ida = true, volta = true;
                for (const auto& r : mapa.restricoes) {
                    if (emMinusculas(r->idRamo) != emMinusculas(ramo->idRamo) || !fecha(*r, carga)) continue;
                    (r->inicio ? ida : volta) = false;
                }
                const int a = ramo->indiceNodo1, b = ramo->indiceNodo2;
                const double d = distanciaEscrita(*mapa.nodos[size_t(a)], *mapa.nodos[size_t(b)]);
                if (ida) arcos[size_t(carga)][size_t(a)].push_back({b, d});
                if (volta) arcos[size_t(carga)][size_t(b)].push_back({a, d});
            }
        }
    }

    // The kinds on board after the stops in `feitas` (bit k for stop k).
    int aBordo(unsigned feitas) const {
        int carga = sempre;
        for (size_t k = 0; k < alvos.size(); ++k)
            if (!(feitas >> k & 1)) carga |= tipos[k];
        return carga;
    }

    std::vector<double> dijkstra(int carga, int origem) const {
        const Arcos& a = arcos[size_t(carga)];
        std::vector<double> dist(a.size(), INF);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> fila;
        dist[size_t(origem)] = 0;
        fila.push({0, origem});
        while (!fila.empty()) {
            auto [d, u] = fila.top();
            fila.pop();
            if (d > dist[size_t(u)]) continue;
            for (auto [v, w] : a[size_t(u)]) {
                if (d + w < dist[size_t(v)]) {
                    dist[size_t(v)] = d + w;
                    fila.push({d + w, v});
                }
            }
        }
        return dist;
    }

    // For each cargo, the costs between the start (row 0) and the stops (rows 1..k).
    std::array<std::vector<std::vector<double>>, 4> custos() const {
        std::vector<int> pontos{inicio};
        pontos.insert(pontos.end(), alvos.begin(), alvos.end());
        std::array<std::vector<std::vector<double>>, 4> c;
        for (int carga = 0; carga < 4; ++carga) {
            for (int p : pontos) {
                const std::vector<double> d = dijkstra(carga, p);
                std::vector<double> linha;
                for (int q : pontos) linha.push_back(d[size_t(q)]);
                c[size_t(carga)].push_back(linha);
            }
        }
        return c;
    }

    Resultado resultado(double comprimento, unsigned feitas) const {
        Resultado r{comprimento, semParagem};
        for (size_t k = 0; k < alvos.size(); ++k)
            if (!(feitas >> k & 1)) r.fora.insert(r.fora.end(), pontosDe[k].begin(), pontosDe[k].end());
        std::sort(r.fora.begin(), r.fora.end());
        return r;
    }

    // The route through the most stops that one route can make, the shortest of those (Held-Karp).
    Resultado optimo() const {
        const auto c = custos();
        const size_t k = alvos.size();
        if (k == 0) return resultado(0, 0);
        std::vector<std::vector<double>> melhor(size_t(1) << k, std::vector<double>(k, INF));
        for (size_t j = 0; j < k; ++j) melhor[size_t(1) << j][j] = c[size_t(aBordo(0))][0][j + 1];
        for (size_t m = 1; m < melhor.size(); ++m) {
            const auto& passo = c[size_t(aBordo(unsigned(m)))];
            for (size_t j = 0; j < k; ++j) {
                if (!(m >> j & 1) || melhor[m][j] == INF) continue;
                for (size_t q = 0; q < k; ++q) {
                    if (m >> q & 1) continue;
                    const size_t m2 = m | size_t(1) << q;
                    melhor[m2][q] = std::min(melhor[m2][q], melhor[m][j] + passo[j + 1][q + 1]);
                }
            }
        }
        int maisParagens = 0;
        double menor = INF;
        unsigned escolha = 0;
        for (size_t m = 1; m < melhor.size(); ++m) {
            const double custo = *std::min_element(melhor[m].begin(), melhor[m].end());
            const int paragens = std::popcount(unsigned(m));
            if (custo == INF) continue;
            if (paragens > maisParagens || (paragens == maisParagens && custo < menor)) {
                maisParagens = paragens, menor = custo, escolha = unsigned(m);
            }
        }
        return resultado(menor, escolha);
    }

    // Nearest neighbour from the start over shortest-path costs with the cargo on board; it stops when no
    // stop left can be reached.
    Resultado vizinhoMaisProximo() const {
        const auto c = custos();
        unsigned feitas = 0;
        size_t actual = 0;
        double total = 0;
        for (size_t passo = 0; passo < alvos.size(); ++passo) {
            const auto& linha = c[size_t(aBordo(feitas))][actual];
            size_t escolha = 0;
            double menor = INF;
            for (size_t q = 0; q < alvos.size(); ++q)
                if (!(feitas >> q & 1) && linha[q + 1] < menor) menor = linha[q + 1], escolha = q;
            if (menor == INF) break;
            feitas |= 1u << escolha;
            total += menor;
            actual = escolha + 1;
        }
        return resultado(total, feitas);
    }

    // Length of a route given by node names, or an explanation of why it is no valid route. The truck unloads
    // at a stop the first time it gets there; every stop must be reached but those whose delivery points are
    // all in `fora`, and the route ends at a stop.
    double comprimento(const std::vector<std::string>& rota, std::string& erro,
                       const std::vector<std::string>& fora = {}) const {
        int actual = inicio;
        double total = 0;
        unsigned feitas = 0;
        for (const auto& nomeEscrito : rota) {
            const std::string nome = nomeSemAspas(nomeEscrito);
            const auto it = std::find(nomes.begin(), nomes.end(), nome);
            if (it == nomes.end()) return erro = "unknown node " + nome, INF;
            const int proximo = static_cast<int>(it - nomes.begin());
            double passo = INF;
            for (auto [v, w] : arcos[size_t(aBordo(feitas))][size_t(actual)])
                if (v == proximo) passo = std::min(passo, w);
            if (passo == INF)
                return erro = "no open road " + nomes[size_t(actual)] + " -> " + nome + " with cargo " +
                              std::to_string(aBordo(feitas)),
                       INF;
            total += passo;
            const auto paragem = std::find(alvos.begin(), alvos.end(), proximo);
            if (paragem != alvos.end()) feitas |= 1u << (paragem - alvos.begin());
            actual = proximo;
        }
        for (size_t k = 0; k < alvos.size(); ++k) {
            const bool dispensada = std::all_of(pontosDe[k].begin(), pontosDe[k].end(), [&](const auto& p) {
                return std::find(fora.begin(), fora.end(), p) != fora.end();
            });
            if (!dispensada && !(feitas >> k & 1))
                return erro = "stop " + nomes[size_t(alvos[k])] + " not visited", INF;
        }
        if (!rota.empty() && std::find(alvos.begin(), alvos.end(), actual) == alvos.end())
            return erro = "the route does not end at a stop", INF;
        return total;
    }
};

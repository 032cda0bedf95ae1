// rota/qualidade_percurso.cpp — length of a route, its difference from the GPS's, and the stops it misses.
#include "qualidade_percurso.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr size_t MAX_LINHA = 99;  // the panel's lines, like its route lines, hold 99 characters

double distancia(const Nodo& a, const Nodo& b) {
    const double dx = double(b.posX) - a.posX, dy = double(b.posY) - a.posY, dz = double(b.posZ) - a.posZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string cortar(std::string linha) {
    if (linha.size() > MAX_LINHA) linha.resize(MAX_LINHA);
    return linha;
}

}  // namespace

// A null node is skipped without breaking the chain, and a null `inicio` adds no first leg; for
// example, start (0,0,0) with route (3,4,0), (3,4,12) gives 5 + 12 = 17.
double comprimentoPercurso(const Nodo* inicio, const std::vector<Nodo*>& percurso) {
    double total = 0;
    const Nodo* anterior = inicio;
    for (const Nodo* n : percurso) {
        if (!n) continue;
        if (anterior) total += distancia(*anterior, *n);
        anterior = n;
    }
    return total;
}

QualidadePercurso avaliarPercurso(const Nodo* inicio, const std::vector<Nodo*>& percurso,
                                  const std::vector<Nodo*>& percursoGps, const Lista<Encomenda>& encomendas) {
    QualidadePercurso q;
    q.comprimento = comprimentoPercurso(inicio, percurso);
    // Compares the two vectors pointer by pointer, so only the same nodes in the same order count
    // as unchanged.
    if (!percursoGps.empty()) {
        q.comprimentoGps = comprimentoPercurso(inicio, percursoGps);
        q.alterado = percurso != percursoGps;
        // This guard keeps a zero-length GPS route from dividing by zero; for example, 112 against
        // 100 gives +12.
        if (q.comprimentoGps > 0)
            q.diferencaPercentual =
                static_cast<int>(std::lround((q.comprimento - q.comprimentoGps) / q.comprimentoGps * 100));
    }
    for (const auto& e : encomendas) {
        const bool descarrega = std::any_of(percurso.begin(), percurso.end(), [&](const Nodo* n) {
            return n && n->pontoEntrega && n->idNodo == e->destino;
        });
        // Each destination is listed once, in the order its first parcel appears.
        if (!descarrega && std::find(q.emFalta.begin(), q.emFalta.end(), e->destino) == q.emFalta.end())
            q.emFalta.push_back(e->destino);
    }
    return q;
}

std::vector<std::string> linhasQualidade(const QualidadePercurso& q, size_t largura) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "Comprimento: %.0f", q.comprimento);
    std::string linha = texto;
    if (q.alterado) {
        std::snprintf(texto, sizeof texto, " (GPS %+d %%)", q.diferencaPercentual);
        linha += texto;
    }
    std::vector<std::string> linhas{cortar(linha)};
    if (q.emFalta.empty()) return linhas;

    std::vector<std::string> falta{"Falta:"};
    for (size_t i = 0; i < q.emFalta.size(); ++i) {
        const std::string nome = q.emFalta[i] + (i + 1 < q.emFalta.size() ? "," : "");
        // Once " name" would push the line past `largura`, a new line starts as " "; a name longer
        // than `largura` then stays on that line instead of opening an empty one.
        if (falta.back().size() + 1 + nome.size() > largura && falta.back().size() > 2) falta.push_back(" ");
        falta.back() += " " + nome;
    }
    // Only MAX_LINHAS_FALTA lines are kept, and "..." marks the names dropped after them.
    if (falta.size() > MAX_LINHAS_FALTA) {
        falta.resize(MAX_LINHAS_FALTA);
        falta.back() += " ...";
    }
    for (const std::string& f : falta) linhas.push_back(cortar(f));
    return linhas;
}

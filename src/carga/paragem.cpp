// carga/paragem.cpp — the stop banner and the "all loaded" line of the bay screen.
#include "paragem.h"

#include <array>

#include "carga.h"
#include "mundo/mundo.h"

namespace {

struct CorNomeada {
    Cor cor;
    const char* nome;
};

constexpr std::array<CorNomeada, 9> CORES = {{{{1, 0, 0}, "vermelhas"},
                                              {{0, 1, 0}, "verdes"},
                                              {{0, 0, 1}, "azuis"},
                                              {{1, 1, 0}, "amarelas"},
                                              {{1, 0, 1}, "roxas"},
                                              {{0, 1, 1}, "azul-claras"},
                                              {{1, 1, 1}, "brancas"},
                                              {{0, 0, 0}, "pretas"},
                                              {{0.5f, 0.5f, 0.5f}, "cinzentas"}}};

}  // namespace

// Picks the nearest entry by squared RGB distance; the strict comparison keeps the earlier entry
// on ties. For example, (0.9, 0.1, 0) is 0.02 from red and 0.57 from grey, so it gives
// "vermelhas".
std::string nomeCorPecas(const Cor& cor) {
    const CorNomeada* melhor = &CORES[0];
    float menor = 1e9f;
    for (const CorNomeada& c : CORES) {
        const float dr = cor.r - c.cor.r, dg = cor.g - c.cor.g, db = cor.b - c.cor.b;
        const float d = dr * dr + dg * dg + db * db;
        if (d < menor) {
            menor = d;
            melhor = &c;
        }
    }
    return melhor->nome;
}

std::string textoParagem(const Nodo* n, const Lista<Encomenda>& encomendas, Cor& cor) {
    if (!n) return {};
    // The parcels for this node are the ones to unload; when none is left the banner goes.
    const Encomenda* paraAqui = nullptr;
    // Only the first parcel in list order bound for this node sets the colour.
    for (const auto& e : encomendas) {
        if (e->destino == n->idNodo) {
            paraAqui = e.get();
            break;
        }
    }
    // `cor` is left untouched whenever the banner is empty.
    if (!paraAqui) return {};
    cor = paraAqui->cor;
    return "Paragem: " + nomeLugar(*n) + " — descarregue as peças " + nomeCorPecas(cor);
}

std::string textoTudoCarregado(const Lista<Encomenda>& encomendas) {
    // With no parcels there is no line at all.
    if (encomendas.empty() || !todasDentro(encomendas)) return {};
    return "Tudo carregado: g para partir";
}

AvisoCarga escolherAvisoCarga(const std::string& paragem, const std::string& mensagem,
                              const std::string& tudo) {
    // If `mensagem` is the load-everything prompt while `tudo` is set, it counts as answered and
    // the "all loaded" line wins instead.
    const bool respondida = !tudo.empty() && mensagem == MENSAGEM_CARREGAR_TUDO;
    if (!mensagem.empty() && !respondida) return {mensagem, false, AvisoCarga::Tipo::Mensagem};
    if (!tudo.empty()) return {tudo, false, AvisoCarga::Tipo::Carregado};
    // Only the stop banner returns `marcaParagem` true.
    if (!paragem.empty()) return {paragem, true, AvisoCarga::Tipo::Paragem};
    return {};
}

// tests/tools/mapas_test.cpp — the maps we ship: sound geometry, plain names, and the mix of towns the game
// needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "pasta_gerada.h"

namespace fs = std::filesystem;

namespace {

struct MapaDado {
    std::string nome;
    MapaLido mapa;
};

// In name order, the order of the map catalogue.
std::vector<MapaDado> mapasDados() {
    std::vector<fs::path> ficheiros;
    for (const auto& e : fs::directory_iterator(pastaDados() / "mapas")) ficheiros.push_back(e.path());
    std::sort(ficheiros.begin(), ficheiros.end());
    std::vector<MapaDado> r;
    for (const fs::path& f : ficheiros) r.push_back({f.stem().string(), lerMapa(f.string())});
    return r;
}

bool nomeSimples(const std::string& nome) {
    static const std::regex atomo("[a-z][a-z0-9_]*");
    return std::regex_match(emMinusculas(nome), atomo);
}

// The lower-case letters of Portuguese words beyond a-z, in UTF-8.
const std::vector<std::string> LETRAS_ACENTUADAS = {"á", "à", "â", "ã", "ç", "é",
                                                    "ê", "í", "ó", "ô", "õ", "ú"};

// Characters of a delivery point's name as a player reads it: lower-case words (with their accents, in
// UTF-8), digits and underscores (read as spaces), starting with a letter; 0 when it holds anything else
// (a capital, a space, a byte of another encoding).
size_t caracteresNomeLugar(const std::string& nome) {
    size_t caracteres = 0;
    for (size_t i = 0; i < nome.size(); ++caracteres) {
        const char c = nome[i];
        if ((c >= 'a' && c <= 'z') || (caracteres > 0 && ((c >= '0' && c <= '9') || c == '_'))) {
            ++i;
            continue;
        }
        const auto letra =
            std::find_if(LETRAS_ACENTUADAS.begin(), LETRAS_ACENTUADAS.end(),
                         [&](const std::string& l) { return nome.compare(i, l.size(), l) == 0; });
        if (letra == LETRAS_ACENTUADAS.end()) return 0;
        i += letra->size();
    }
    return caracteres;
}

TEST(Mapas, CadaMapaLeSemProblemasComGeometriaSa) {
    const auto mapas = mapasDados();
    ASSERT_GE(mapas.size(), 5u);
    for (const auto& [nome, m] : mapas) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(m.aberto);
        for (const ProblemaMapa& p : m.problemas) ADD_FAILURE() << "line " << p.linha << ": " << p.texto;
        ASSERT_EQ(m.camioes.size(), 1u);
        ASSERT_EQ(m.relogios.size(), 1u);
        ASSERT_EQ(m.meteorologia.size(), 1u);
        EXPECT_TRUE(nomeSimples(m.camioes[0]->noInicio));
        // The ground covers -40 .. 40; every disc lies on it.
        for (const auto& n : m.nodos) {
            EXPECT_TRUE(nomeSimples(n->idNodo)) << n->idNodo;
            const size_t caracteres = caracteresNomeLugar(n->idPontoEntrega);
            EXPECT_GT(caracteres, 0u) << n->idPontoEntrega;
            EXPECT_LE(caracteres, 19u) << "labels hold 19 characters";
            EXPECT_LE(std::fabs(n->posX) + n->raio, 40) << n->idNodo;
            EXPECT_LE(std::fabs(n->posY) + n->raio, 40) << n->idNodo;
            EXPECT_GT(n->raio, 0) << n->idNodo;
        }
        // No two junction discs touch, so every road has a stretch between its discs.
        for (size_t i = 0; i < m.nodos.size(); ++i)
            for (size_t j = i + 1; j < m.nodos.size(); ++j) {
                const Nodo &a = *m.nodos[i], &b = *m.nodos[j];
                EXPECT_GT(std::hypot(a.posX - b.posX, a.posY - b.posY), a.raio + b.raio)
                    << a.idNodo << " and " << b.idNodo;
            }
        for (const auto& r : m.ramos) {
            EXPECT_TRUE(nomeSimples(r->idRamo));
            EXPECT_GE(r->indiceNodo1, 0) << r->idRamo;
            EXPECT_GE(r->indiceNodo2, 0) << r->idRamo;
            EXPECT_NE(r->indiceNodo1, r->indiceNodo2) << r->idRamo;
        }
        EXPECT_LE(m.encomendas.size(), 27u) << "the bay has 27 starting spots";
        for (const auto& e : m.encomendas) {
            EXPECT_TRUE(nomeSimples(e->idEmissor)) << e->idEmissor;
            EXPECT_GE(e->forma, 1);
            EXPECT_LE(e->forma, 7);
            const auto destino = std::find_if(m.nodos.begin(), m.nodos.end(),
                                              [&](const auto& n) { return n->idNodo == e->destino; });
            ASSERT_NE(destino, m.nodos.end()) << e->destino;
            EXPECT_TRUE((*destino)->pontoEntrega) << e->idEmissor << " goes to a delivery point";
        }
    }
}

// Names a player reads are spelt as Portuguese spells them: none of the words the maps once wrote without
// their accents is left.
TEST(Mapas, OsNomesDosLugaresLevamOsSeusAcentos) {
    const std::vector<std::string> semAcento = {"armazem", "praca",   "farmacia", "fabrica",
                                                "camara",  "estadio", "serracao"};
    for (const auto& [nome, m] : mapasDados()) {
        SCOPED_TRACE(nome);
        for (const auto& n : m.nodos)
            for (const std::string& palavra : semAcento)
                EXPECT_NE(n->idPontoEntrega, palavra) << "junction " << n->idNodo;
    }
}

bool plano(const MapaLido& m) {
    return std::all_of(m.nodos.begin(), m.nodos.end(),
                       [&](const auto& n) { return n->posZ == m.nodos[0]->posZ; });
}
bool noite(const MapaLido& m) {
    return m.relogios[0]->hora < 8 || m.relogios[0]->hora > 20;
}
bool temRestricao(const MapaLido& m, const std::vector<std::string>& tipos) {
    return std::any_of(m.restricoes.begin(), m.restricoes.end(), [&](const auto& r) {
        return std::find(tipos.begin(), tipos.end(), r->tipo) != tipos.end();
    });
}

TEST(Mapas, PrimeiroMapaEPequenoPlanoEDeDia) {
    const auto mapas = mapasDados();
    ASSERT_FALSE(mapas.empty());
    const MapaLido& m = mapas[0].mapa;
    EXPECT_GE(m.nodos.size(), 6u);
    EXPECT_LE(m.nodos.size(), 8u);
    EXPECT_EQ(m.encomendas.size(), 2u);
    EXPECT_TRUE(plano(m));
    EXPECT_FALSE(noite(m));
    EXPECT_FALSE(m.meteorologia[0]->nublado);
}

TEST(Mapas, ColeccaoTemMontesNoitesNuvensRestricoesEUmaCidadeGrande) {
    const auto mapas = mapasDados();
    auto algum = [&](auto condicao) {
        return std::any_of(mapas.begin(), mapas.end(), [&](const MapaDado& d) { return condicao(d.mapa); });
    };
    EXPECT_TRUE(algum([](const MapaLido& m) { return !plano(m); })) << "a town with sloping roads";
    EXPECT_TRUE(algum([](const MapaLido& m) { return noite(m); })) << "a night start";
    EXPECT_TRUE(algum([](const MapaLido& m) { return m.meteorologia[0]->nublado; })) << "a cloudy start";
    EXPECT_TRUE(algum([](const MapaLido& m) { return noite(m) && m.meteorologia[0]->nublado; }));
    EXPECT_TRUE(algum([](const MapaLido& m) { return temRestricao(m, {"largura", "altura", "peso"}); }));
    EXPECT_TRUE(algum([](const MapaLido& m) { return temRestricao(m, {"explosivo"}); }));
    EXPECT_TRUE(algum([](const MapaLido& m) { return temRestricao(m, {"inflamavel"}); }));
    EXPECT_TRUE(algum([](const MapaLido& m) {
        return std::any_of(m.restricoes.begin(), m.restricoes.end(),
                           [](const auto& r) { return r->hora != 0 || r->minuto != 0; });
    })) << "a road that closes during the game";
    EXPECT_TRUE(algum([](const MapaLido& m) { return m.nodos.size() >= 80 && m.encomendas.size() >= 12; }));
}

}  // namespace

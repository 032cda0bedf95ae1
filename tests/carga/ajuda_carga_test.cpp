// tests/carga/ajuda_carga_test.cpp — the bay screen's help: the outline of a parcel's place and the loader
// that moves one step per tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "carga/carga.h"
#include "janela_teste.h"

namespace {

using Celulas = std::set<std::pair<int, int>>;

Celulas celulasDe(const Encomenda& e) {
    Celulas c;
    for (const Celula& k : e.celulas) c.insert({e.x + k.dx, e.y + k.dy});
    return c;
}

class AjudaCargaTest : public ::testing::Test {
  protected:
    JanelaTeste janelaTeste;
    Lista<Encomenda> encomendas, entregues;
    ContextoCarga contexto{{"a", "b", "c"}, ""};

    void SetUp() override {
        for (int i = 0; i < 9; ++i) {
            auto e = std::make_unique<Encomenda>();
            e->idEmissor = "P" + std::to_string(i);
            e->destino = std::string(1, static_cast<char>('a' + i % 3));
            e->forma = 1 + i % 7;
            calcularCelulas(*e);
            encomendas.push_back(std::move(e));
        }
        prepararCarga(encomendas);
        limparAjudaCarga();
    }
    void TearDown() override { limparAjudaCarga(); }
    void seleccionar(const Encomenda* peca) {
        const auto it = std::find(carga.pecas.begin(), carga.pecas.end(), peca);
        carga.seleccionada = static_cast<int>(it - carga.pecas.begin()) + 1;
    }
    Celulas contorno() const {
        return Celulas(ajudaCarga.celulasLugar.begin(), ajudaCarga.celulasLugar.end());
    }
    // Ticks until the help stops; returns the number of ticks.
    size_t correr() {
        size_t ticks = 0;
        while (passoArrumacao(contexto) && ticks < 5000) ++ticks;
        return ticks + 1;
    }
};

TEST_F(AjudaCargaTest, LoadsEverythingOneStepPerTickAndOutlinesEachParcelsPlace) {
    alternarLugarAjuda();
    Encomenda* p = encomendas[4].get();
    seleccionar(p);
    actualizarLugarAjuda(contexto);
    ASSERT_TRUE(ajudaCarga.temLugar);
    const Celulas alvo = contorno();
    EXPECT_NE(alvo, celulasDe(*p));

    ASSERT_TRUE(iniciarArrumacao(contexto));
    const size_t passos = ajudaCarga.plano.passos.size();
    actualizarLugarAjuda(contexto);
    EXPECT_FALSE(ajudaCarga.temLugar);  // no outline while the help moves the pieces
    EXPECT_EQ(correr(), passos);
    EXPECT_FALSE(ajudaCarga.emCurso);
    EXPECT_TRUE(todasDentro(encomendas));
    EXPECT_EQ(celulasDe(*p), alvo);  // it went where the outline showed

    // Loaded: the outline is the parcel's own cells; a grey block has none; hidden when switched off.
    seleccionar(p);
    actualizarLugarAjuda(contexto);
    EXPECT_EQ(contorno(), celulasDe(*p));
    seleccionar(carga.blocos[0].get());
    actualizarLugarAjuda(contexto);
    EXPECT_FALSE(ajudaCarga.temLugar);
    alternarLugarAjuda();
    seleccionar(p);
    actualizarLugarAjuda(contexto);
    EXPECT_FALSE(ajudaCarga.temLugar);
    EXPECT_FALSE(iniciarArrumacao(contexto));  // nothing left to do
}

// The bay stands still while the route changes under the outline (a new order of the stops, then the truck
// at one of them): each time the outline shows where a plan for the new route puts the parcel.
TEST_F(AjudaCargaTest, TheOutlineFollowsARouteChangeWithTheBayUntouched) {
    alternarLugarAjuda();
    Encomenda* p = encomendas[0].get();  // bound for a
    seleccionar(p);
    auto lugarPlaneado = [&](const ContextoCarga& c) {
        const PlanoCarga plano = planearCarga(carga, c.paragens, c.noActual);
        const LugarCarga* l = lugarNoPlano(plano, p);
        Encomenda copia = *p;
        copia.x = l->x;
        copia.y = l->y;
        copia.orientacao = l->orientacao;
        calcularCelulas(copia);
        return celulasDe(copia);
    };
    const ContextoCarga primeiro{{"a", "b", "c"}, ""}, ultimo{{"b", "c", "a"}, ""}, emA{{"b", "c"}, "a"};
    actualizarLugarAjuda(primeiro);
    ASSERT_TRUE(ajudaCarga.temLugar);
    const Celulas antes = contorno();
    EXPECT_EQ(antes, lugarPlaneado(primeiro));

    actualizarLugarAjuda(ultimo);
    ASSERT_TRUE(ajudaCarga.temLugar);
    EXPECT_NE(contorno(), antes);  // the first stop's parcel no longer waits by the door
    EXPECT_EQ(contorno(), lugarPlaneado(ultimo));

    actualizarLugarAjuda(emA);
    ASSERT_TRUE(ajudaCarga.temLugar);
    EXPECT_EQ(contorno(), celulasDe(*p));  // not loaded at its own stop: it stays where it is
}

TEST_F(AjudaCargaTest, APieceDraggedIntoTheWayMakesItPlanAgain) {
    ASSERT_TRUE(iniciarArrumacao(contexto));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(passoArrumacao(contexto));
    // Drop a grey block on a cell the next step needs.
    const PassoCarga seguinte = ajudaCarga.plano.passos[ajudaCarga.proximo];
    Encomenda copia = *seguinte.peca;
    if (seguinte.rodar) {
        copia.orientacao = (copia.orientacao + 90) % 360;
    } else {
        copia.x = seguinte.x;
        copia.y = seguinte.y;
    }
    calcularCelulas(copia);
    Celulas livres = celulasDe(copia);
    for (const auto& c : celulasDe(*seguinte.peca)) livres.erase(c);
    ASSERT_FALSE(livres.empty());
    Encomenda* bloco = carga.blocos[0].get();
    const size_t indiceBloco =
        static_cast<size_t>(std::find(carga.pecas.begin(), carga.pecas.end(), bloco) - carga.pecas.begin());
    marcarCelulas(indiceBloco, 0);
    bloco->x = livres.begin()->first;
    bloco->y = livres.begin()->second;
    marcarCelulas(indiceBloco, VALOR_BLOCO);

    correr();
    EXPECT_TRUE(todasDentro(encomendas));
    EXPECT_EQ(celulasDe(*bloco), (Celulas{*livres.begin()}));
}

TEST_F(AjudaCargaTest, StoppedHelpLeavesThePiecesWhereTheyAre) {
    ASSERT_TRUE(iniciarArrumacao(contexto));
    for (int i = 0; i < 5; ++i) passoArrumacao(contexto);
    pararArrumacao();
    std::vector<Celulas> antes;
    for (const auto& e : encomendas) antes.push_back(celulasDe(*e));
    EXPECT_FALSE(passoArrumacao(contexto));
    for (size_t i = 0; i < encomendas.size(); ++i) EXPECT_EQ(celulasDe(*encomendas[i]), antes[i]);
}

}  // namespace

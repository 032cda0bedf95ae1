// tests/janela/percurso_mapa_test.cpp — the route the map draws (legs, numbered stops), the clicks that
// edit it, and the driving read-out's next stop and counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "partida/partida.h"

namespace {

class PercursoMapaTest : public ::testing::Test {
  protected:
    Grafo grafo;
    Lista<Encomenda> encomendas;

    // A -- B -- C -- D in a row, 10 units apart; B and D are delivery points; A -- D also joined.
    void SetUp() override {
        const char* ids[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            auto n = std::make_unique<Nodo>();
            n->idNodo = ids[i];
            n->posX = static_cast<float>(10 * i);
            n->pontoEntrega = i == 1 || i == 3;
            grafo.nodos.push_back(std::move(n));
        }
        for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 0}}) {
            auto r = std::make_unique<Ramo>();
            r->indiceNodo1 = a;
            r->indiceNodo2 = b;
            grafo.ramos.push_back(std::move(r));
        }
    }
    Nodo* n(int i) { return grafo.nodos[static_cast<size_t>(i)].get(); }
    void encomendaPara(const std::string& destino) {
        encomendas.push_back(std::make_unique<Encomenda>());
        encomendas.back()->destino = destino;
    }
};

TEST_F(PercursoMapaTest, LegsFollowTheRouteFromTheTruckAndStopsAreNumberedAtTheirFirstVisit) {
    encomendaPara("D");
    encomendaPara("B");
    encomendaPara("D");  // a second parcel for D: still one stop
    const PercursoNoMapa m = percursoNoMapa(n(0), {n(1), n(2), n(3), n(2), n(1)}, encomendas);
    ASSERT_EQ(m.trocos.size(), 5u);
    EXPECT_EQ(m.trocos[0].de, n(0));
    EXPECT_EQ(m.trocos[0].para, n(1));
    EXPECT_EQ(m.trocos[4].de, n(2));
    EXPECT_EQ(m.trocos[4].para, n(1));
    // Numbered in the order the route reaches them, not the parcels' order; each stop once.
    ASSERT_EQ(m.paragens.size(), 2u);
    EXPECT_EQ(m.paragens[0].nodo, n(1));
    EXPECT_EQ(m.paragens[0].numero, 1);
    EXPECT_EQ(m.paragens[1].nodo, n(3));
    EXPECT_EQ(m.paragens[1].numero, 2);
}

TEST_F(PercursoMapaTest, EdgeCasesOfTheDrawnRoute) {
    encomendaPara("B");
    // No route: nothing to draw.
    EXPECT_TRUE(percursoNoMapa(n(0), {}, encomendas).trocos.empty());
    // No start: the legs begin at the route's first node; a junction repeated in a row draws no leg.
    const PercursoNoMapa m = percursoNoMapa(nullptr, {n(0), n(0), n(1)}, encomendas);
    ASSERT_EQ(m.trocos.size(), 1u);
    EXPECT_EQ(m.trocos[0].de, n(0));
    // A delivery point with nothing left for it is no stop.
    EXPECT_TRUE(percursoNoMapa(n(0), {n(3)}, encomendas).paragens.empty());
}

TEST_F(PercursoMapaTest, AClickExtendsTheRouteOnlyAlongARoadAndUndoTakesTheLastOneOff) {
    std::vector<Nodo*> percurso;
    const Nodo* fim = nullptr;
    EXPECT_EQ(clicarNoPercurso(grafo, n(0), 2, percurso, fim), CliqueNoPercurso::SemEstrada);  // A to C
    EXPECT_EQ(fim, n(0));
    EXPECT_TRUE(percurso.empty());
    EXPECT_EQ(clicarNoPercurso(grafo, n(0), 1, percurso, fim), CliqueNoPercurso::Acrescentado);
    EXPECT_EQ(clicarNoPercurso(grafo, n(0), 2, percurso, fim), CliqueNoPercurso::Acrescentado);
    EXPECT_EQ(fim, n(1));  // measured from the route's end now
    EXPECT_EQ(clicarNoPercurso(grafo, n(0), 3, percurso, fim), CliqueNoPercurso::Acrescentado);
    EXPECT_EQ(clicarNoPercurso(grafo, n(0), 0, percurso, fim), CliqueNoPercurso::Acrescentado);  // D to A
    EXPECT_EQ(percurso, (std::vector<Nodo*>{n(1), n(2), n(3), n(0)}));
    EXPECT_EQ(clicarNoPercurso(grafo, n(0), 9, percurso, fim), CliqueNoPercurso::Ignorado);
    std::vector<Nodo*> vazio;
    EXPECT_EQ(clicarNoPercurso(grafo, nullptr, 1, vazio, fim), CliqueNoPercurso::Ignorado);
    EXPECT_TRUE(desfazerUltimoNo(percurso));
    EXPECT_EQ(percurso, (std::vector<Nodo*>{n(1), n(2), n(3)}));
    percurso.clear();
    EXPECT_FALSE(desfazerUltimoNo(percurso));
}

TEST_F(PercursoMapaTest, TheDrivingReadOutNamesTheNextStopAlongTheRouteAndCountsTheParcels) {
    encomendaPara("D");
    Lista<Encomenda> entregues;
    entregues.push_back(std::make_unique<Encomenda>());
    Vec3 camiao{5, 0, 0};  // halfway from A to B
    // B is a delivery point but nothing goes there: D is the next stop, 5 + 10 + 10 units away.
    PainelConducao p = painelConducao(camiao, n(1), {n(2), n(3)}, encomendas, entregues);
    EXPECT_EQ(p.proxima, n(3));
    EXPECT_DOUBLE_EQ(p.distancia, 25);
    EXPECT_EQ(p.entregues, 1);
    EXPECT_EQ(p.porEntregar, 1);
    // Driving straight to the stop.
    p = painelConducao(Vec3{27, 0, 0}, n(3), {}, encomendas, entregues);
    EXPECT_EQ(p.proxima, n(3));
    EXPECT_DOUBLE_EQ(p.distancia, 3);
    // No stop on the route.
    p = painelConducao(camiao, n(1), {n(2)}, encomendas, entregues);
    EXPECT_EQ(p.proxima, nullptr);
    EXPECT_EQ(textoDistancia(25), "100 m");
    EXPECT_EQ(textoDistancia(362), "1,4 km");
    EXPECT_EQ(textoDistancia(-1), "0 m");
}

TEST(TextosEcra, EveryScreenHasAHintAndTheHelpListsTheKeysItNames) {
    for (Estado estado : {ESTADO_MENU, ESTADO_CONDUCAO, ESTADO_CARGA, ESTADO_PLANEAMENTO})
        EXPECT_FALSE(dicaDoEcra(estado, false).empty()) << static_cast<int>(estado);
    EXPECT_NE(dicaDoEcra(ESTADO_PLANEAMENTO, false).find("d: pedir rota ao GPS"), std::string::npos);
    EXPECT_NE(dicaDoEcra(ESTADO_CARGA, false).find("a: arrumar tudo"), std::string::npos);
    // Each key a hint names has a line in the help overlay.
    std::string ajuda;
    for (const std::string& l : linhasAjuda()) ajuda += l + "\n";
    for (const char* tecla : {"\nd\t", "\nu ou Backspace\t", "\nx ou Delete\t", "\ng\t", "\no\t", "\na\t",
                              "\nh ou F1\t", "\nESC\t", "\n1 2 3 4\t"})
        EXPECT_NE(ajuda.find(tecla), std::string::npos) << tecla;
}

}  // namespace

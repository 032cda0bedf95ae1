// tests/carga/planeador_carga_test.cpp — the packing planner: every plan is replayed step by step through the
// bay rules, and every stop is then unloaded with the planner without touching the other pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "busca_baia.h"
#include "carga/carga.h"
#include "janela_teste.h"
#include "mundo/mundo.h"

namespace {

using Lugar = std::tuple<int, int, int>;  // x, y, orientation

Lugar lugarDe(const Encomenda& e) {
    return {e.x, e.y, e.orientacao};
}

class PlaneadorCargaTest : public ::testing::Test {
  protected:
    JanelaTeste janelaTeste;
    Lista<Encomenda> encomendas, entregues;

    Encomenda* parcela(const std::string& destino, int forma, bool inflamavel = false) {
        auto e = std::make_unique<Encomenda>();
        e->idEmissor = "P" + std::to_string(encomendas.size() + 1);
        e->destino = destino;
        e->forma = forma;
        e->inflamavel = inflamavel;
        e->valorGrelha = inflamavel ? 5 : 1;
        calcularCelulas(*e);
        encomendas.push_back(std::move(e));
        return encomendas.back().get();
    }
    void preparar() { prepararCarga(encomendas); }

    // Puts a piece (parcel or block) somewhere by hand, as a player's drags would have left it.
    static void por(Encomenda* peca, int x, int y, int orientacao = 0) {
        const auto it = std::find(carga.pecas.begin(), carga.pecas.end(), peca);
        ASSERT_NE(it, carga.pecas.end());
        const size_t i = static_cast<size_t>(it - carga.pecas.begin());
        marcarCelulas(i, 0);
        peca->x = x;
        peca->y = y;
        peca->orientacao = orientacao;
        calcularCelulas(*peca);
        marcarCelulas(i, peca->valorGrelha);
        carga.seleccionada = static_cast<int>(i) + 1;
        actualizarDentro();
        carga.seleccionada = 0;
    }

    // Replays a plan through the rules: every step is legal, one cell or one quarter turn, and each parcel
    // ends where the plan said. Returns the parcels that moved.
    std::vector<const Encomenda*> repetir(const PlanoCarga& plano) {
        std::vector<const Encomenda*> movidas;
        for (size_t i = 0; i < plano.passos.size(); ++i) {
            const PassoCarga& passo = plano.passos[i];
            EXPECT_TRUE(aplicarPasso(passo)) << "step " << i << " of " << passo.peca->idEmissor << " to "
                                             << passo.x << "," << passo.y << (passo.rodar ? " (turn)" : "");
            if (std::find(movidas.begin(), movidas.end(), passo.peca) == movidas.end())
                movidas.push_back(passo.peca);
        }
        for (const LugarCarga& l : plano.lugares) {
            EXPECT_EQ(lugarDe(*l.peca), Lugar(l.x, l.y, l.orientacao)) << l.peca->idEmissor;
        }
        return movidas;
    }

    // A player's hand packing: some parcels dragged, by legal moves only, to random places inside the bay
    // that they can reach from where they stand.
    static void arrastarAlgumasParaDentro(std::mt19937& aleatorio, int parcelas) {
        const int arrastadas = static_cast<int>(aleatorio() % static_cast<unsigned>(parcelas + 1));
        for (int n = 0; n < arrastadas; ++n) {
            Encomenda* peca = carga.pecas[aleatorio() % static_cast<unsigned>(parcelas)];
            const FormaPeca forma = FormaPeca::de(peca->forma);
            const Pose inicio{peca->x, peca->y, peca->orientacao / 90 % 4};
            GrelhaCarga grelha = carga.grelha;
            marcarPose(grelha, forma, inicio, 0);
            BuscaBaia busca;
            busca.desde(grelha, forma, inicio);
            std::vector<Pose> dentro;
            for (const int indice : busca.ordem()) {
                const Pose pose = poseDe(indice);
                bool carregada = true;
                forma.paraCadaCelula(pose, [&](int x, int y) {
                    carregada = carregada && x >= DENTRO_X_MIN && x <= DENTRO_X_MAX && y >= DENTRO_Y_MIN &&
                                y <= DENTRO_Y_MAX;
                });
                if (carregada) dentro.push_back(pose);
            }
            if (dentro.empty()) continue;
            const std::vector<Pose> caminho = busca.caminhoAte(dentro[aleatorio() % dentro.size()]);
            for (size_t i = 1; i < caminho.size(); ++i) {
                const PassoCarga passo{peca,
                                       caminho[i].x == caminho[i - 1].x && caminho[i].y == caminho[i - 1].y,
                                       caminho[i].x, caminho[i].y};
                ASSERT_TRUE(aplicarPasso(passo));
            }
        }
    }

    // Generated bay number k from its own seed, loaded and unloaded stop by stop (see the test below).
    // Returns its number of stops and of blocks dragged inside.
    std::pair<int, int> baiaGerada(unsigned semente, int k) {
        std::mt19937 aleatorio(semente);
        const bool so = k % 3 == 0;
        const int parcelas =
            so ? 18 + static_cast<int>(aleatorio() % 10) : 1 + static_cast<int>(aleatorio() % 27);
        const int numParagens = so ? 1 : 1 + static_cast<int>(aleatorio() % 12);
        SCOPED_TRACE(testing::Message() << "bay " << k << " (seed " << semente << "): " << parcelas
                                        << " parcels, " << numParagens << " stops");
        encomendas.clear();
        entregues.clear();
        std::vector<std::string> paragens;
        for (int s = 0; s < numParagens; ++s) paragens.push_back("n" + std::to_string(s));
        for (int i = 0; i < parcelas; ++i) {
            const std::string destino =
                i < numParagens ? paragens[static_cast<size_t>(i)] : paragens[aleatorio() % paragens.size()];
            parcela(destino, 1 + static_cast<int>(aleatorio() % 8), aleatorio() % 4 == 0);
        }
        preparar();
        int blocosDentro = 0;
        for (const auto& bloco : carga.blocos) {
            if (aleatorio() % 4 == 0) continue;  // this one stays in the staging area
            int x = 0, y = 0;
            do {
                x = DENTRO_X_MIN + static_cast<int>(aleatorio() % (BAIA_X_MAX - DENTRO_X_MIN));
                y = DENTRO_Y_MIN + static_cast<int>(aleatorio() % (BAIA_Y_MAX - DENTRO_Y_MIN));
            } while (carga.celula(x, y) != 0);
            por(bloco.get(), x, y);
            ++blocosDentro;
        }
        if (k % 3 == 2) arrastarAlgumasParaDentro(aleatorio, parcelas);
        if (!HasFatalFailure()) carregarEEntregar(paragens);
        return {numParagens, blocosDentro};
    }

    // Every piece lies in the waiting area or the bay: a parcel the planner moved never goes where a player
    // could not follow it.
    static void esperarNaAreaDeEspera() {
        const RectanguloCarga& e = carga.areaEspera;
        for (const Encomenda* p : carga.pecas) {
            for (const Celula& c : p->celulas) {
                const int x = p->x + c.dx, y = p->y + c.dy;
                EXPECT_TRUE(x - 0.5 >= e.x0 && x + 0.5 <= e.x1 && y - 0.5 >= e.y0 && y + 0.5 <= e.y1)
                    << p->idEmissor << " at " << x << "," << y;
            }
        }
    }

    // Loads everything with the planner, then drives through the stops: at each one the planner takes that
    // stop's parcels out without moving any other piece, and key g's check delivers them. Every piece stays
    // in sight all along.
    void carregarEEntregar(const std::vector<std::string>& paragens) {
        const PlanoCarga carga0 = planearCarga(carga, paragens);
        ASSERT_TRUE(carga0.completo) << carga0.problema;
        repetir(carga0);
        ASSERT_TRUE(todasDentro(encomendas));
        esperarNaAreaDeEspera();

        for (size_t k = 0; k < paragens.size(); ++k) {
            const std::string& no = paragens[k];
            SCOPED_TRACE("stop " + no);
            std::map<const Encomenda*, Lugar> outras;
            for (const Encomenda* p : carga.pecas) {
                if (p->destino != no) outras[p] = lugarDe(*p);  // the other parcels and the blocks
            }
            const std::vector<std::string> seguintes(paragens.begin() + static_cast<long>(k) + 1,
                                                     paragens.end());
            const PlanoCarga descarga = planearCarga(carga, seguintes, no);
            ASSERT_TRUE(descarga.completo) << descarga.problema;
            for (const Encomenda* movida : repetir(descarga))
                EXPECT_EQ(movida->destino, no) << movida->idEmissor;
            esperarNaAreaDeEspera();
            for (const auto& [p, lugar] : outras) EXPECT_EQ(lugarDe(*p), lugar) << p->idEmissor;
            EXPECT_TRUE(descarregarEm(no, encomendas, entregues));
            EXPECT_TRUE(todasDentro(encomendas));
            for (const auto& e : encomendas)
                ASSERT_NE(e->destino, no) << e->idEmissor << " was not delivered";
        }
        EXPECT_TRUE(encomendas.empty());
    }
};

TEST_F(PlaneadorCargaTest, EveryShippedMapIsPackedAndUnloadedStopByStop) {
    const std::filesystem::path pasta = std::filesystem::path(KORVA_SOURCE_DIR) / "data" / "mapas";
    int mapas = 0;
    for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
        SCOPED_TRACE(entrada.path().filename().string());
        MapaLido mapa = lerMapa(entrada.path().string());
        ASSERT_TRUE(motivoMapaInjogavel(mapa).empty());
        encomendas = std::move(mapa.encomendas);
        entregues.clear();
        Grafo grafo;
        grafo.nodos = std::move(mapa.nodos);
        const Nodo* inicio = grafo.nodo(grafo.indiceNodo(mapa.camioes[0]->noInicio));
        preparar();
        const std::vector<std::string> paragens = ordemParagens(nullptr, {}, encomendas, grafo, inicio);
        carregarEEntregar(paragens);
        ++mapas;
    }
    EXPECT_GE(mapas, 5);
}

// Generated bays: every shape (the block shape too), flammable parcels, 1 to 12 stops, up to 27 parcels
// standing in their starting slots.
TEST_F(PlaneadorCargaTest, GeneratedBaysArePackedAndUnloadedStopByStop) {
    struct Caso {
        int parcelas, paragens;
        unsigned semente;
    };
    std::vector<Caso> casos{{1, 1, 1},  {27, 1, 2},  {27, 12, 3}, {27, 12, 4},
                            {27, 6, 5}, {12, 12, 6}, {26, 3, 7}};
    for (unsigned s = 10; s < 40; ++s)
        casos.push_back({1 + static_cast<int>(s * 7 % 27), 1 + static_cast<int>(s % 12), s});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << caso.parcelas << " parcels, " << caso.paragens << " stops, seed " << caso.semente);
        std::mt19937 aleatorio(caso.semente);
        encomendas.clear();
        entregues.clear();
        std::vector<std::string> paragens;
        for (int k = 0; k < caso.paragens; ++k) paragens.push_back("n" + std::to_string(k));
        for (int i = 0; i < caso.parcelas; ++i) {
            const std::string destino = i < caso.paragens ? paragens[static_cast<size_t>(i)]
                                                          : paragens[aleatorio() % paragens.size()];
            parcela(destino, 1 + static_cast<int>((i + aleatorio() % 8) % 8), aleatorio() % 4 == 0);
        }
        preparar();
        carregarEEntregar(paragens);
        if (HasFatalFailure()) return;
    }
}

// Many generated bays from one fixed seed (bay k is replayed from its own seed, the k-th of the run): 1 to 27
// parcels of every shape, flammable ones, 1 to 12 stops, one bay in three unloaded at a single stop, most
// grey blocks dragged onto random free cells inside the bay, and in one bay in three some parcels dragged in
// by hand before the planner starts.
TEST_F(PlaneadorCargaTest, ManyGeneratedBaysWithBlocksInsideAndSingleStops) {
    // First a bay of a longer run (seed 4242) that caught a fault the bays below let through: a parcel
    // placed with a way out that ignored the parcels of its own stop.
    std::mt19937 outraCorrida(4242);
    outraCorrida.discard(1541);
    baiaGerada(outraCorrida(), 1541);
    if (HasFatalFailure()) return;

    constexpr int BAIAS = 400;
    std::mt19937 sementes(20261216);
    int umaParagem = 0, blocosDentro = 0;
    for (int k = 0; k < BAIAS; ++k) {
        const auto [paragens, blocos] = baiaGerada(sementes(), k);
        umaParagem += paragens == 1;
        blocosDentro += blocos;
        if (HasFatalFailure()) return;
    }
    std::printf("%d generated bays, %d of them single-stop, %d blocks inside\n", BAIAS, umaParagem,
                blocosDentro);
}

TEST_F(PlaneadorCargaTest, SamePlanForTheSameBayAndEmptyPlanForNoParcels) {
    preparar();
    const PlanoCarga vazio = planearCarga(carga, {"a"});
    EXPECT_TRUE(vazio.completo);
    EXPECT_TRUE(vazio.passos.empty());

    for (int i = 0; i < 10; ++i) parcela(i % 2 ? "a" : "b", 1 + i % 7);
    preparar();
    const PlanoCarga um = planearCarga(carga, {"a", "b"});
    const PlanoCarga outro = planearCarga(carga, {"a", "b"});
    ASSERT_EQ(um.passos.size(), outro.passos.size());
    for (size_t i = 0; i < um.passos.size(); ++i) {
        EXPECT_EQ(
            std::tie(um.passos[i].peca, um.passos[i].rodar, um.passos[i].x, um.passos[i].y),
            std::tie(outro.passos[i].peca, outro.passos[i].rodar, outro.passos[i].x, outro.passos[i].y));
    }
    // Once loaded, planning again changes nothing.
    repetir(um);
    EXPECT_TRUE(planearCarga(carga, {"a", "b"}).passos.empty());
}

// A player has packed by hand: the first stop's parcel deep at the back, the last stop's in the door, the
// grey blocks dragged into the bay. The planner repacks what it must and every stop then unloads cleanly.
TEST_F(PlaneadorCargaTest, HandPackedBayWithBlocksInsideIsRepacked) {
    Encomenda* primeira = parcela("a", 1);
    Encomenda* ultima = parcela("c", 3);
    for (int i = 0; i < 8; ++i) parcela(std::string(1, static_cast<char>('a' + i % 3)), 2 + i % 6, i == 4);
    preparar();
    por(primeira, 4, 1);
    por(ultima, -12, 0, 90);
    const std::vector<std::pair<int, int>> blocos{{-11, 7}, {0, 0}, {4, 7}, {-5, -6}};
    for (size_t b = 0; b < blocos.size(); ++b) por(carga.blocos[b].get(), blocos[b].first, blocos[b].second);
    ASSERT_TRUE(primeira->dentro);

    carregarEEntregar({"a", "b", "c"});
    for (size_t b = 0; b < blocos.size(); ++b) EXPECT_EQ(carga.blocos[b]->x, blocos[b].first);
}

// At a stop whose parcel is walled in by another stop's parcels (a hand packing), those come out first and
// go back in afterwards.
TEST_F(PlaneadorCargaTest, WalledInParcelComesOutPastOthersThatGoBackIn) {
    Encomenda* presa = parcela("a", 2);
    Encomenda* tampa1 = parcela("b", 1);
    Encomenda* tampa2 = parcela("b", 2);
    preparar();
    por(presa, 4, 7);   // the square in the top right corner: cells x 3..4, y 6..7
    por(tampa1, 2, 6);  // an upright straight left of it: cells x 2, y 4..7
    por(tampa2, 4, 5);  // and another square underneath: cells x 3..4, y 4..5
    ASSERT_TRUE(todasDentro(encomendas));

    const PlanoCarga plano = planearCarga(carga, {"b"}, "a");
    ASSERT_TRUE(plano.completo) << plano.problema;
    const auto movidas = repetir(plano);
    EXPECT_NE(std::find(movidas.begin(), movidas.end(), tampa1), movidas.end());
    EXPECT_FALSE(presa->dentro);
    EXPECT_TRUE(descarregarEm("a", encomendas, entregues));
    EXPECT_EQ(entregues.size(), 1u);
    EXPECT_TRUE(todasDentro(encomendas));
}

// Four blocks seal a square into the corner: no way out exists. The planner says so and its partial plan
// stays legal.
TEST_F(PlaneadorCargaTest, SealedParcelIsReportedNotForced) {
    Encomenda* presa = parcela("a", 2);
    parcela("b", 3);
    preparar();
    por(presa, 4, 7);
    const std::vector<std::pair<int, int>> selo{{2, 7}, {2, 6}, {3, 5}, {4, 5}};
    for (size_t b = 0; b < selo.size(); ++b) por(carga.blocos[b].get(), selo[b].first, selo[b].second);

    const PlanoCarga plano = planearCarga(carga, {"b"}, "a");
    EXPECT_FALSE(plano.completo);
    EXPECT_NE(plano.problema.find("a"), std::string::npos) << plano.problema;
    repetir(plano);
    EXPECT_TRUE(presa->dentro);
}

// The backward search (every place from which a goal can be reached) hands out paths the rules can play
// forwards: each step one cell in the same orientation, or one quarter turn clockwise on the same cell.
TEST_F(PlaneadorCargaTest, BackwardSearchPathsAreMovesTheRulesAllow) {
    preparar();
    for (int forma = 1; forma <= 7; ++forma) {
        SCOPED_TRACE("shape " + std::to_string(forma));
        const FormaPeca peca = FormaPeca::de(forma);
        const Pose alvo{-2, 0, 1};  // one place in the middle of the bay, turned once
        BuscaBaia busca;
        busca.ate(carga.grelha, peca, [&](const Pose& p) { return p == alvo; });
        for (const Pose inicio :
             {Pose{-2, 0, 0}, Pose{-2, 0, 2}, Pose{-2, 0, 3}, Pose{2, 3, 0}, Pose{-8, -3, 2}}) {
            ASSERT_TRUE(busca.alcancada(inicio)) << inicio.x << "," << inicio.y << "," << inicio.quarto;
            const std::vector<Pose> caminho = busca.caminhoDesde(inicio);
            ASSERT_FALSE(caminho.empty());
            EXPECT_EQ(caminho.front(), inicio);
            EXPECT_EQ(caminho.back(), alvo);
            for (size_t i = 1; i < caminho.size(); ++i) {
                const Pose& a = caminho[i - 1];
                const Pose& b = caminho[i];
                const bool roda = a.x == b.x && a.y == b.y && b.quarto == (a.quarto + 1) % 4;
                const bool anda = a.quarto == b.quarto && std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
                EXPECT_TRUE(roda || anda) << "step " << i << " from " << a.x << "," << a.y << "," << a.quarto
                                          << " to " << b.x << "," << b.y << "," << b.quarto;
            }
        }
    }
}

TEST_F(PlaneadorCargaTest, StopsFollowTheRouteThenTheNearestDestinations) {
    Grafo grafo;
    auto no = [&](const std::string& id, float x, float y) {
        auto n = std::make_unique<Nodo>();
        n->idNodo = id;
        n->posX = x;
        n->posY = y;
        grafo.nodos.push_back(std::move(n));
        return grafo.nodos.back().get();
    };
    Nodo* casa = no("casa", 0, 0);
    Nodo* longe = no("longe", 50, 0);
    Nodo* perto = no("perto", 3, 4);
    no("meio", 0, -20);
    Nodo* rota = no("rota", 90, 90);
    Nodo* passagem = no("passagem", 1, 1);
    for (const char* d : {"longe", "fantasma", "perto", "rota", "meio", "perto", "casa"}) parcela(d, 1);

    // No route yet: nearest first from the truck; a destination that names no junction comes last.
    EXPECT_EQ(ordemParagens(nullptr, {}, encomendas, grafo, casa),
              (std::vector<std::string>{"casa", "perto", "meio", "longe", "rota", "fantasma"}));
    // A route: its delivery points in the order it reaches them (junctions without parcels do not count),
    // the node the truck drives to first; then the rest, nearest first.
    EXPECT_EQ(ordemParagens(rota, {passagem, longe, perto, longe}, encomendas, grafo, casa),
              (std::vector<std::string>{"rota", "longe", "perto", "casa", "meio", "fantasma"}));
}

}  // namespace

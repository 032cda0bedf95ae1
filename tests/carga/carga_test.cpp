// tests/carga/carga_test.cpp — the cargo bay: set-up, shapes, moving and turning, delivering, key g.
#include "carga/carga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desenho/desenho.h"
#include "janela/janela.h"
#include "janela_teste.h"

namespace {

using Celulas = std::set<std::pair<int, int>>;

Celulas celulasDe(const Encomenda& e) {
    Celulas c;
    for (const Celula& k : e.celulas) c.insert({e.x + k.dx, e.y + k.dy});
    return c;
}

class CargaTest : public ::testing::Test {
  protected:
    JanelaTeste janelaTeste;

    void SetUp() override {
        jogo = new Jogo();
        jogo->estado = ESTADO_CARGA;
        camara.modo = CAMARA_LIVRE;
        jogo->viagem.camioes.push_back(std::make_unique<Camiao>());
    }
    void TearDown() override {
        delete jogo;
        jogo = nullptr;
    }

    Encomenda* encomenda(const std::string& destino, int forma = 2, bool inflamavel = false) {
        auto e = std::make_unique<Encomenda>();
        e->idEmissor = "E" + std::to_string(jogo->viagem.encomendas.size() + 1);
        e->destino = destino;
        e->forma = forma;
        e->inflamavel = inflamavel;
        e->valorGrelha = inflamavel ? 5 : 1;
        e->cor = {0, 1, 0};
        calcularCelulas(*e);
        jogo->viagem.encomendas.push_back(std::move(e));
        return jogo->viagem.encomendas.back().get();
    }
    Nodo* no(const std::string& id) {
        auto n = std::make_unique<Nodo>();
        n->idNodo = id;
        n->raio = 2;
        jogo->mapa.grafo->nodos.push_back(std::move(n));
        return jogo->mapa.grafo->nodos.back().get();
    }
    void preparar() { prepararCarga(jogo->viagem.encomendas); }

    // Presses on a piece (selects it and starts a drag).
    void seleccionar(const Encomenda* peca) {
        const auto it = std::find(carga.pecas.begin(), carga.pecas.end(), peca);
        ASSERT_NE(it, carga.pecas.end());
        carga.seleccionada = static_cast<int>(it - carga.pecas.begin()) + 1;
        carga.arrastando = true;
    }
    // Drags a piece towards a cell, as a fast pointer would; true when it got there.
    bool arrastar(Encomenda* peca, int x, int y) {
        seleccionar(peca);
        moverSeleccionada(x, y);
        return peca->x == x && peca->y == y;
    }
    // Sets a piece down on a cell it may occupy, wherever it stood (the set-up of a test, not a drag),
    // with the bookkeeping of a move: its cells, whether it is loaded, the announcements.
    bool colocar(Encomenda* peca, int x, int y) {
        seleccionar(peca);
        if (colide(x, y, peca->orientacao)) return false;
        const size_t i = static_cast<size_t>(carga.seleccionada - 1);
        marcarCelulas(i, 0);
        peca->x = x;
        peca->y = y;
        marcarCelulas(i, peca->valorGrelha);
        actualizarDentro();
        anunciarCarga();
        return true;
    }
    // Every cell of every piece holds that piece's value, and nothing else in the grid is a piece.
    void esperarGrelhaCoerente() {
        for (const Encomenda* p : carga.pecas) {
            for (const auto& [x, y] : celulasDe(*p))
                EXPECT_EQ(carga.celula(x, y), p->valorGrelha) << x << "," << y;
        }
    }
};

TEST_F(CargaTest, FreshBayHasWallsAClosedOutsideAFreeInteriorAndAnOpenDoor) {
    preparar();
    int livresDentro = 0;
    for (int y = GRELHA_Y_MIN; y <= GRELHA_Y_MAX; ++y) {
        for (int x = GRELHA_X_MIN; x <= GRELHA_X_MAX; ++x) {
            const int v = carga.celula(x, y);
            const bool interior = x >= -12 && x <= 4 && y >= -6 && y <= 7;
            if (x <= -13) continue;  // the staging area holds the parcels and blocks
            if (interior) {
                EXPECT_EQ(v, 0) << x << "," << y;
                if (x >= -11) ++livresDentro;
            } else {
                EXPECT_EQ(v, 1) << x << "," << y;  // walls, and everything beyond the bay
            }
        }
    }
    EXPECT_EQ(livresDentro, 224);
    EXPECT_EQ(carga.paredes.front(), std::string(18, '*'));
    EXPECT_EQ(carga.paredes[7], std::string(17, ' ') + "*");
    EXPECT_EQ(carga.celula(-27, 0), -1);
    EXPECT_EQ(carga.celula(0, 20), -1);
}

TEST_F(CargaTest, ParcelsStartInTwentySevenSlotsAndTheBlocksStackedBesideThem) {
    for (int i = 0; i < 27; ++i) encomenda(i % 2 ? "B" : "C", 1 + i % 7, i % 5 == 0);
    preparar();
    struct Lugar {
        size_t i;
        int x, y;
    };
    // Beside the door column by column, top to bottom, then rows above and below the bay.
    for (const Lugar l :
         {Lugar{0, -14, 7}, Lugar{1, -14, 3}, Lugar{3, -14, -5}, Lugar{4, -18, 7}, Lugar{11, -22, -5},
          Lugar{12, -14, 11}, Lugar{14, -22, 11}, Lugar{15, -14, -9}, Lugar{26, -22, -17}}) {
        EXPECT_EQ(jogo->viagem.encomendas[l.i]->x, l.x) << l.i;
        EXPECT_EQ(jogo->viagem.encomendas[l.i]->y, l.y) << l.i;
    }
    // Every slot is a different place, and no two pieces share a cell except the stacked blocks.
    std::set<std::pair<int, int>> ocupadas;
    for (const auto& e : jogo->viagem.encomendas) {
        EXPECT_FALSE(e->dentro);
        for (const auto& c : celulasDe(*e))
            EXPECT_TRUE(ocupadas.insert(c).second) << c.first << "," << c.second;
    }
    ASSERT_EQ(carga.numPecas, 31);
    ASSERT_EQ(carga.pecas.size(), 31u);
    for (size_t i = 0; i < 27; ++i) EXPECT_EQ(carga.pecas[i], jogo->viagem.encomendas[i].get());
    for (size_t b = 0; b < 4; ++b) {
        const Encomenda& bloco = *carga.pecas[27 + b];
        EXPECT_EQ(&bloco, carga.blocos[b].get());
        EXPECT_EQ(celulasDe(bloco), (Celulas{{BLOCOS_X, BLOCOS_Y}}));
        EXPECT_EQ(bloco.valorGrelha, 9);
        EXPECT_FLOAT_EQ(bloco.celulas[3].g, 0.7f);
    }
    esperarGrelhaCoerente();  // flammable parcels are 5 in the grid, the others 1, the blocks 9
    EXPECT_TRUE(carga.esperaCarregada);
    EXPECT_EQ(carga.seleccionada, 0);
    EXPECT_FALSE(carga.arrastando);
}

TEST_F(CargaTest, MoreThanTwentySevenParcelsNeverReachOutsideTheGrid) {
    // The game refuses such maps; the bay itself must still stay within its grid.
    for (int i = 0; i < 40; ++i) encomenda("B", 1);
    preparar();
    for (const Encomenda* p : carga.pecas) {
        for (const auto& [x, y] : celulasDe(*p)) EXPECT_TRUE(Carga::naGrelha(x, y)) << x << "," << y;
    }
    EXPECT_EQ(carga.numPecas, 44);
}

TEST_F(CargaTest, ShapesAreFourCellPiecesTurningClockwiseAQuarterAtATime) {
    auto forma = [](int f, int o) {
        Encomenda e;
        e.forma = f;
        e.orientacao = o;
        e.cor = {0.2f, 0.4f, 0.6f};
        calcularCelulas(e);
        return e;
    };
    // A quarter turn clockwise with y upwards takes (x, y) to (y, -x); pieces may shift as they turn.
    auto normalizada = [](Celulas c) {
        const int mx = std::min_element(c.begin(), c.end())->first;
        int my = 1000;
        for (const auto& k : c) my = std::min(my, k.second);
        Celulas n;
        for (const auto& [x, y] : c) n.insert({x - mx, y - my});
        return n;
    };
    std::set<Celulas> formasLivres;
    for (int f = 1; f <= 7; ++f) {
        for (int o = 0; o < 360; o += 90) {
            const Encomenda e = forma(f, o);
            SCOPED_TRACE(testing::Message() << "forma " << f << " at " << o);
            const Celulas c = celulasDe(e);
            ASSERT_EQ(c.size(), 4u);
            EXPECT_EQ(e.celulas[0].dx, 0);
            EXPECT_EQ(e.celulas[0].dy, 0);
            for (const auto& [x, y] : c) {  // joined edge to edge
                const bool vizinho =
                    c.count({x + 1, y}) || c.count({x - 1, y}) || c.count({x, y + 1}) || c.count({x, y - 1});
                EXPECT_TRUE(vizinho);
            }
            Celulas rodada;
            for (const auto& [x, y] : c) rodada.insert({y, -x});
            EXPECT_EQ(normalizada(rodada), normalizada(celulasDe(forma(f, (o + 90) % 360))));
            for (const Celula& k : e.celulas) EXPECT_FLOAT_EQ(k.b, 0.6f);
        }
        formasLivres.insert(normalizada(celulasDe(forma(f, 0))));
    }
    EXPECT_EQ(formasLivres.size(), 7u);  // seven different shapes

    // The square and the block ignore the orientation; the block is one cell four times over.
    EXPECT_EQ(celulasDe(forma(2, 90)), celulasDe(forma(2, 0)));
    EXPECT_EQ(celulasDe(forma(8, 270)), (Celulas{{0, 0}}));
    // A shape outside 1..8 is laid out as a block, so such a parcel can still be loaded and delivered.
    for (const int f : {0, 9, -3, 1000}) EXPECT_EQ(celulasDe(forma(f, 90)), (Celulas{{0, 0}})) << f;
    // An orientation that is not a quarter turn leaves a turnable shape's cells as they were.
    Encomenda l = forma(7, 90);
    l.orientacao = 45;
    calcularCelulas(l);
    EXPECT_EQ(celulasDe(l), celulasDe(forma(7, 90)));
}

TEST_F(CargaTest, MovesAreStoppedByWallsTheGridEdgeAndOtherPieces) {
    struct Caso {
        const char* nome;
        int forma, orientacao;
        int deX, deY;      // where the piece is set down
        int paraX, paraY;  // where the pointer drags it
        int fimX, fimY;    // where it ends
        bool dentro;
    };
    // Straight at 90 degrees covers x-2 .. x+1 of its row; at 0 degrees y-2 .. y+1 of its column. A square
    // covers x-1 .. x and y-1 .. y.
    const Caso casos[] = {
        {"straight lying, a cell in the staging area", 1, 90, -16, 0, -11, 0, -11, 0, false},
        {"straight lying, a cell in the door column", 1, 90, -16, 0, -10, 0, -10, 0, false},
        {"straight lying, just inside", 1, 90, -16, 0, -9, 0, -9, 0, true},
        {"straight lying, bottom row", 1, 90, -16, -6, -9, -6, -9, -6, true},
        {"straight lying, top row", 1, 90, -16, 7, -9, 7, -9, 7, true},
        {"straight lying, onto the bottom wall", 1, 90, -9, -6, -9, -7, -9, -6, true},
        {"straight lying, onto the top wall", 1, 90, -9, 7, -9, 8, -9, 7, true},
        {"straight lying, against the right wall", 1, 90, -16, 0, 3, 0, 3, 0, true},
        {"straight lying, onto the right wall", 1, 90, 3, 0, 4, 0, 3, 0, true},
        {"square in the door column", 2, 0, -16, 0, -11, 0, -11, 0, false},
        {"square inside by the door", 2, 0, -16, 0, -10, 0, -10, 0, true},
        {"beyond the bay", 2, 0, 4, 0, 8, 0, 4, 0, true},
        {"above the bay", 2, 0, 0, 7, 0, 12, 0, 7, true},
        {"staging area, left grid edge", 2, 0, -20, 0, -25, 0, -25, 0, false},
        {"past the left grid edge", 2, 0, -25, 0, -26, 0, -25, 0, false},
        {"staging area, top grid edge", 1, 0, -24, 10, -24, 18, -24, 18, false},
        {"past the top grid edge", 1, 0, -24, 18, -24, 19, -24, 18, false},
        {"staging area, bottom grid edge", 1, 0, -24, -10, -24, -17, -24, -17, false},
        {"past the bottom grid edge", 1, 0, -24, -17, -24, -18, -24, -17, false},
        {"onto another parcel: stops beside it", 2, 0, -20, 3, -13, 3, -16, 3, false},
        {"onto the stacked blocks: stops above them", 2, 0, -16, 12, -16, 5, -16, 10, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        jogo->viagem.encomendas.clear();
        Encomenda* peca = encomenda("B", k.forma);
        peca->orientacao = k.orientacao;
        calcularCelulas(*peca);
        encomenda("C", 2);  // slot 1: (-14, 3), cells x -15..-14, y 2..3
        preparar();
        ASSERT_TRUE(colocar(peca, k.deX, k.deY));
        const bool chega = k.fimX == k.paraX && k.fimY == k.paraY;

        EXPECT_EQ(arrastar(peca, k.paraX, k.paraY), chega);
        EXPECT_EQ(peca->x, k.fimX);
        EXPECT_EQ(peca->y, k.fimY);
        EXPECT_EQ(peca->dentro, k.dentro);
        EXPECT_EQ(carga.arrastando, chega);  // a drag ends at the first cell it cannot enter
        esperarGrelhaCoerente();
    }
}

TEST_F(CargaTest, AFastDragGoesCellByCellAndCannotJumpTheBayWall) {
    Encomenda* peca = encomenda("B", 2);
    preparar();
    // Straight from the staging area towards the middle of the bay: the line meets the top wall.
    ASSERT_TRUE(colocar(peca, -16, 12));
    EXPECT_FALSE(arrastar(peca, 0, 0));
    EXPECT_FALSE(carga.arrastando);
    EXPECT_FALSE(peca->dentro);
    for (const auto& [x, y] : celulasDe(*peca))
        EXPECT_TRUE(x <= BAIA_X_MIN || y > BAIA_Y_MAX) << x << "," << y;
    // It stopped because the next cell on its way is taken, not short of a free one.
    const bool bloqueadoX = colide(peca->x + 1, peca->y, 0), bloqueadoY = colide(peca->x, peca->y - 1, 0);
    EXPECT_TRUE(bloqueadoX || bloqueadoY);
    esperarGrelhaCoerente();

    // Down to the door's height first, then in through the open side: the same drag goes all the way.
    ASSERT_TRUE(arrastar(peca, -16, 0));
    EXPECT_TRUE(arrastar(peca, 0, 0));
    EXPECT_TRUE(peca->dentro);
    esperarGrelhaCoerente();
}

TEST_F(CargaTest, TheHeldCellFollowsThePointer) {
    Encomenda* peca = encomenda("B", 1);  // upright straight piece: cells y-2 .. y+1
    preparar();
    const int indice = 1;
    agarrarPeca(indice, peca->x, peca->y + 1);  // pressed on the cell above its reference cell
    EXPECT_EQ(carga.seleccionada, indice);
    EXPECT_TRUE(carga.arrastando);
    arrastarPara(-20, 5);  // the pointer is over (-20, 5): the held cell goes there, not the reference
    EXPECT_EQ(peca->x, -20);
    EXPECT_EQ(peca->y, 4);
    agarrarPeca(0, -20, 5);  // a press beside every piece
    EXPECT_EQ(carga.seleccionada, 0);
    EXPECT_FALSE(carga.arrastando);
    arrastarPara(-20, 0);
    EXPECT_EQ(peca->y, 4);
}

TEST_F(CargaTest, ThePointerPicksTheCellDrawnUnderIt) {
    // Cell (x, y) is drawn as the square from x - 0.5 to x + 0.5 (and the same in y) of the view (y up).
    // Points a hair either side of a square's edge belong to the squares they are drawn in, in a view
    // centred on the origin and in one that is not.
    struct Caso {
        RectanguloCarga vista;
        double vx, vy;  // a point of the view
        int x, y;       // the cell drawn there
    };
    const RectanguloCarga centrada{-30, -20, 30, 20}, aoLado{-19.5, -7.5, 5.5, 8.5};
    const Caso casos[] = {
        {centrada, 0.0, 0.0, 0, 0},      {centrada, 0.49, -0.49, 0, 0},    {centrada, 0.51, 0.51, 1, 1},
        {centrada, -0.49, 0.2, 0, 0},    {centrada, -0.51, -0.51, -1, -1}, {centrada, -0.7, 0.7, -1, 1},
        {centrada, -12.6, 8.4, -13, 8},  {centrada, 29.9, 19.9, 30, 20},   {centrada, -29.9, -19.9, -30, -20},
        {aoLado, -19.45, 8.45, -19, 8},  {aoLado, 5.45, -7.45, 5, -7},     {aoLado, -12.55, 0.55, -13, 1},
        {aoLado, -12.45, -0.55, -12, -1}};
    for (const Caso& k : casos) {
        const double fx = (k.vx - k.vista.x0) / k.vista.largura();
        const double fy = (k.vista.y1 - k.vy) / k.vista.altura();
        int x = 99, y = 99;
        celulaNaVista(k.vista, fx, fy, x, y);
        EXPECT_EQ(x, k.x) << k.vx << "," << k.vy;
        EXPECT_EQ(y, k.y) << k.vx << "," << k.vy;
    }
}

TEST_F(CargaTest, TheScreenFramesTheBayTheBlocksAndTheDockAndTheWaitingAreaHoldsEveryParcel) {
    // However many parcels wait, the screen frames the bay with its walls and door, the blocks' stack and the
    // first eight slots beside the door, never more (a cell stays large); the waiting area holds every
    // parcel's cells, and the parcels beyond the eighth wait off screen.
    for (const size_t n : {size_t{0}, size_t{2}, size_t{8}, size_t{9}, size_t{12}, size_t{16}, size_t{27}}) {
        jogo->viagem.encomendas.clear();
        for (size_t i = 0; i < n; ++i) encomenda("B", 1 + static_cast<int>(i % 7));
        preparar();
        auto contem = [](const RectanguloCarga& e, int x, int y) {
            return x - 0.5 >= e.x0 && x + 0.5 <= e.x1 && y - 0.5 >= e.y0 && y + 0.5 <= e.y1;
        };
        const RectanguloCarga& e = carga.enquadramento;
        EXPECT_TRUE(contem(e, BAIA_X_MIN, BAIA_Y_MIN) && contem(e, BAIA_X_MAX, BAIA_Y_MAX)) << n;
        EXPECT_TRUE(contem(e, BLOCOS_X, BLOCOS_Y)) << n;
        EXPECT_DOUBLE_EQ(e.x1, BAIA_X_MAX + 0.5) << n;
        EXPECT_DOUBLE_EQ(e.largura(), 25) << n;  // the bay and two columns of slots, level with the bay
        EXPECT_DOUBLE_EQ(e.altura(), 16) << n;
        size_t aVista = 0;
        for (const auto& p : jogo->viagem.encomendas) {
            bool toda = true;
            for (const auto& [x, y] : celulasDe(*p)) {
                EXPECT_TRUE(contem(carga.areaEspera, x, y)) << n << ": " << x << "," << y;
                toda = toda && contem(e, x, y);
            }
            aVista += toda ? 1 : 0;
        }
        EXPECT_EQ(aVista, std::min(n, LUGARES_NO_CAIS)) << n;
        EXPECT_EQ(encomendasForaDeVista(), n - aVista) << n;
    }
}

TEST_F(CargaTest, AParcelWaitingOffScreenComesToTheDockWhenTheCarriedOneIsLetGo) {
    for (int i = 0; i < 11; ++i) encomenda("B", 1 + i % 7);
    preparar();
    ASSERT_EQ(encomendasForaDeVista(), 3u);
    auto& lista = jogo->viagem.encomendas;
    Encomenda* primeira = lista[0].get();
    Encomenda* nona = lista[8].get();
    int x0 = 0, y0 = 0;
    lugarInicial(0, x0, y0);

    // While it is carried nothing comes, even with its slot already free.
    ASSERT_TRUE(arrastar(primeira, 0, 0));
    EXPECT_NE(nona->x, x0);
    // Let go in the bay: the ninth parcel takes the first slot, not loaded.
    largarPeca();
    EXPECT_FALSE(carga.arrastando);
    EXPECT_EQ(nona->x, x0);
    EXPECT_EQ(nona->y, y0);
    EXPECT_EQ(nona->orientacao, 0);
    EXPECT_FALSE(nona->dentro);
    EXPECT_EQ(encomendasForaDeVista(), 2u);
    for (const auto& [x, y] : celulasDe(*nona)) EXPECT_EQ(carga.celula(x, y), nona->valorGrelha);

    // A slot with any piece on one of its cells stays as it is: a block there keeps the tenth parcel away.
    Encomenda* segunda = lista[1].get();
    int x1 = 0, y1 = 0;
    lugarInicial(1, x1, y1);
    ASSERT_TRUE(colocar(segunda, 0, 4));
    ASSERT_TRUE(colocar(carga.blocos[0].get(), x1 + 1, y1 - 2));
    largarPeca();
    EXPECT_EQ(encomendasForaDeVista(), 2u);
    ASSERT_TRUE(colocar(carga.blocos[0].get(), 0, -4));
    largarPeca();
    EXPECT_EQ(lista[9]->x, x1);
    EXPECT_EQ(lista[9]->y, y1);
    EXPECT_EQ(encomendasForaDeVista(), 1u);
}

TEST_F(CargaTest, ADragStaysWhereTheDockAndTheBayAreDrawn) {
    for (int i = 0; i < 16; ++i) encomenda("B");
    preparar();
    const RectanguloCarga& e = carga.enquadramento;  // x -19.5 .. 5.5, y -7.5 .. 8.5
    struct Caso {
        int x, y, esperadoX, esperadoY;
    };
    for (const Caso& k : std::vector<Caso>{
             {-3, 2, -3, 2}, {-25, 2, -19, 2}, {-14, 14, -14, 8}, {9, -12, 5, -7}, {-19, 8, -19, 8}}) {
        int x = k.x, y = k.y;
        limitarAoEnquadramento(x, y);
        EXPECT_EQ(x, k.esperadoX) << k.x << "," << k.y;
        EXPECT_EQ(y, k.esperadoY) << k.x << "," << k.y;
        EXPECT_TRUE(x >= e.x0 && x <= e.x1 && y >= e.y0 && y <= e.y1);
    }
}

TEST_F(CargaTest, TheViewFillsTheWindowWithTheFramedPartAsLargeAsTheBandBetweenTheStripsTakes) {
    const RectanguloCarga e{-19.5, -7.5, 5.5, 8.5};  // 25 x 16 cells
    struct Caso {
        int largura, altura, baixo, cima;
        double celula;  // pixels
    };
    const Caso casos[] = {
        {800, 600, 24, 56, 32},        // the width decides: 800 / 25
        {800, 600, 30, 56, 32},        // a first game's taller hint strip still leaves 32 pixels
        {1200, 700, 24, 65, 38.1875},  // the band decides: (700 - 24 - 65) / 16
        {640, 480, 24, 44, 25.6},      // 640 / 25
        {100, 50, 24, 44, 1.0 / 16},   // no band left: the strips keep their room
    };
    for (const Caso& k : casos) {
        const VistaCarga v = vistaCarga(e, k.largura, k.altura, k.baixo, k.cima);
        EXPECT_NEAR(v.celula, k.celula, 1e-9) << k.largura << "x" << k.altura;
        // The view is the whole window at that cell size: no bars.
        EXPECT_NEAR(v.vista.largura() * v.celula, k.largura, 1e-6);
        EXPECT_NEAR(v.vista.altura() * v.celula, k.altura, 1e-6);
        // The framed part lies inside the window, above the hint strip and below the notices' strip.
        const double esquerda = (e.x0 - v.vista.x0) * v.celula, direita = (e.x1 - v.vista.x0) * v.celula;
        const double baixo = (e.y0 - v.vista.y0) * v.celula, cima = (e.y1 - v.vista.y0) * v.celula;
        if (k.altura > k.baixo + k.cima) {
            EXPECT_GE(esquerda, -1e-6);
            EXPECT_LE(direita, k.largura + 1e-6);
            EXPECT_GE(baixo, k.baixo - 1e-6);
            EXPECT_LE(cima, k.altura - k.cima + 1e-6);
            // Centred across the window.
            EXPECT_NEAR(esquerda, k.largura - direita, 1e-6);
        }
    }
}

TEST_F(CargaTest, APieceMayMoveOntoItsOwnCellsAndLeavesNoTrace) {
    Encomenda* peca = encomenda("B", 1);
    preparar();
    ASSERT_TRUE(colocar(peca, 0, 0));
    const Celulas antes = celulasDe(*peca);
    ASSERT_TRUE(colocar(peca, 0, 1));  // overlaps three of its own cells
    for (const auto& [x, y] : antes) {
        if (!celulasDe(*peca).count({x, y})) {
            EXPECT_EQ(carga.celula(x, y), 0);
        }
    }
    esperarGrelhaCoerente();
}

TEST_F(CargaTest, WithoutASelectionNothingMovesOrTurns) {
    Encomenda* peca = encomenda("B", 1);
    preparar();
    const auto grelha = carga.grelha;
    testing::internal::CaptureStdout();
    moverSeleccionada(0, 0);
    rodarSeleccionada();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(colide(0, 0, 0));
    EXPECT_EQ(carga.grelha, grelha);
    int x = 0, y = 0;
    lugarInicial(0, x, y);
    EXPECT_EQ(peca->x, x);
    EXPECT_EQ(peca->y, y);
}

TEST_F(CargaTest, FourTurnsComeBackToZeroAndPrintThreeHundredAndSixty) {
    Encomenda* peca = encomenda("B", 7);
    preparar();
    ASSERT_TRUE(colocar(peca, -2, 0));
    const Celulas inicio = celulasDe(*peca);
    testing::internal::CaptureStdout();
    std::vector<Celulas> vistas;
    for (int i = 0; i < 4; ++i) {
        rodarSeleccionada();
        vistas.push_back(celulasDe(*peca));
        esperarGrelhaCoerente();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Nova Orientacao 90\nNova Orientacao 180\nNova Orientacao 270\nNova Orientacao 360\n");
    EXPECT_EQ(peca->orientacao, 0);
    EXPECT_EQ(vistas.back(), inicio);
    EXPECT_EQ(std::set<Celulas>(vistas.begin(), vistas.end()).size(), 4u);
}

TEST_F(CargaTest, BlockedTurnsChangeNothingButStillPrint) {
    struct Caso {
        const char* nome;
        int x, y;  // where the upright straight piece stands; turning lays it over x-2 .. x+1
    };
    for (const Caso& k : {Caso{"into the right wall", 4, 0}, Caso{"into another piece", -4, 0},
                          Caso{"past the grid edge", -25, 0}}) {
        SCOPED_TRACE(k.nome);
        jogo->viagem.encomendas.clear();
        Encomenda* peca = encomenda("B", 1);
        Encomenda* outra = encomenda("C", 2);
        preparar();
        ASSERT_TRUE(colocar(outra, -5, 1));
        ASSERT_TRUE(colocar(peca, k.x, k.y));
        const Celulas antes = celulasDe(*peca);
        const auto grelha = carga.grelha;
        testing::internal::CaptureStdout();
        rodarSeleccionada();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nova Orientacao 90\n");
        EXPECT_EQ(peca->orientacao, 0);
        EXPECT_EQ(celulasDe(*peca), antes);
        EXPECT_EQ(carga.grelha, grelha);
    }
}

TEST_F(CargaTest, DraggingOneStackedBlockOffFreesTheirCellUntilTheNextDelivery) {
    Encomenda* peca = encomenda("B", 8);  // a parcel laid out as one cell
    preparar();
    Encomenda* bloco = carga.blocos[0].get();
    ASSERT_TRUE(colocar(bloco, -20, -18));
    EXPECT_EQ(carga.celula(BLOCOS_X, BLOCOS_Y), 0);  // three blocks still stand there
    EXPECT_EQ(carga.blocos[1]->x, BLOCOS_X);
    ASSERT_TRUE(colocar(peca, BLOCOS_X, BLOCOS_Y));  // another piece may enter that cell
    ASSERT_TRUE(colocar(peca, -24, 0));
    retirarEntregues("nowhere", jogo->viagem.encomendas,
                     jogo->viagem.entregues);  // rewrites every piece's cells
    EXPECT_EQ(carga.celula(BLOCOS_X, BLOCOS_Y), 9);
    EXPECT_EQ(carga.celula(-20, -18), 9);
}

TEST_F(CargaTest, EveryParcelLoadedOrUnloadedIsAnnouncedOncePerTransition) {
    Encomenda* a = encomenda("B", 2);
    Encomenda* b = encomenda("C", 2, true);
    preparar();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(colocar(a, 0, 0));
    ASSERT_TRUE(colocar(b, 3, 3));  // every parcel in
    ASSERT_TRUE(colocar(b, 3, 5));  // still every parcel in: no second line
    ASSERT_TRUE(colocar(a, -16, 0));
    ASSERT_TRUE(colocar(b, -16, 5));  // none in
    ASSERT_TRUE(colocar(b, -20, 8));
    ASSERT_TRUE(colocar(b, 0, 5));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nAll loaded!!!\n\nAll Unloaded!!!\n");
    EXPECT_FALSE(todasDentro(jogo->viagem.encomendas));
    EXPECT_FALSE(todasFora(jogo->viagem.encomendas));
    EXPECT_EQ(carga.celula(0, 5), 5);  // flammable
}

TEST_F(CargaTest, AnEmptyBayIsBothLoadedAndUnloaded) {
    preparar();
    EXPECT_TRUE(todasDentro(jogo->viagem.encomendas));
    EXPECT_TRUE(todasFora(jogo->viagem.encomendas));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(colocar(carga.blocos[2].get(), -10, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nAll loaded!!!\n\nAll Unloaded!!!\n");
}

TEST_F(CargaTest, DeliveryTakesTheNodesParcelsThatAreOutOfTheBay) {
    Encomenda* b1 = encomenda("B", 2);
    Encomenda* c1 = encomenda("C", 2);
    Encomenda* b2 = encomenda("B", 1);
    Encomenda* minuscula = encomenda("b", 2);  // letter case counts
    Encomenda* b3 = encomenda("B", 3);
    preparar();
    ASSERT_TRUE(colocar(b2, 0, 0));  // in the bay: stays
    ASSERT_TRUE(colocar(b3, -24, 0));
    seleccionar(c1);
    const Celulas celulasB1 = celulasDe(*b1), celulasB3 = celulasDe(*b3);

    EXPECT_FALSE(descarregarEm("B", jogo->viagem.encomendas, jogo->viagem.entregues));  // b2 is still inside
    EXPECT_EQ(jogo->viagem.entregues.size(), 2u);
    EXPECT_EQ(jogo->viagem.entregues[0].get(), b3);  // taken from the back of the list
    EXPECT_EQ(jogo->viagem.entregues[1].get(), b1);
    ASSERT_EQ(jogo->viagem.encomendas.size(), 3u);
    EXPECT_EQ(jogo->viagem.encomendas[0].get(), c1);
    EXPECT_EQ(jogo->viagem.encomendas[1].get(), b2);
    EXPECT_EQ(jogo->viagem.encomendas[2].get(), minuscula);
    EXPECT_EQ(carga.numPecas, 7);
    // The pieces are the remaining parcels and the blocks; nothing points at a delivered parcel.
    ASSERT_EQ(carga.pecas.size(), 7u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(carga.pecas[i], jogo->viagem.encomendas[i].get());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(carga.pecas[3 + i], carga.blocos[i].get());
    EXPECT_EQ(carga.seleccionada, 0);
    EXPECT_FALSE(carga.arrastando);
    for (const auto& c : celulasB1) EXPECT_EQ(carga.celula(c.first, c.second), 0);
    for (const auto& c : celulasB3) EXPECT_EQ(carga.celula(c.first, c.second), 0);
    esperarGrelhaCoerente();

    ASSERT_TRUE(colocar(b2, -24, 0));
    EXPECT_TRUE(descarregarEm("B", jogo->viagem.encomendas, jogo->viagem.entregues));
    EXPECT_EQ(jogo->viagem.entregues.size(), 3u);
    EXPECT_EQ(jogo->viagem.encomendas.size(), 2u);  // "b" is not "B"

    carga.seleccionada = 1;
    EXPECT_TRUE(descarregarEm("Z", jogo->viagem.encomendas,
                              jogo->viagem.entregues));  // nothing for Z: the selection stays
    EXPECT_EQ(carga.seleccionada, 1);
}

// Key g in the planning and bay states, with what the bay holds and where the truck stands.
TEST_F(CargaTest, KeyGLeavesOpensTheBayOrDeliversWithItsThreeMessages) {
    enum Parcela { DENTRO, FORA };
    struct Caso {
        const char* nome;
        Estado estado;
        bool noNo;  // the truck stands at node B (nodoSeguinte)
        std::vector<std::pair<std::string, Parcela>> parcelas;
        Estado estadoDepois;
        const char* mensagem;
        size_t entregues;
    };
    const char* const NENHUMA = "";
    const std::vector<Caso> casos = {
        {"planning, nothing to carry", ESTADO_PLANEAMENTO, false, {}, ESTADO_CONDUCAO, NENHUMA, 0},
        {"planning, all loaded", ESTADO_PLANEAMENTO, false, {{"B", DENTRO}}, ESTADO_CONDUCAO, NENHUMA, 0},
        {"planning, one outside",
         ESTADO_PLANEAMENTO,
         false,
         {{"B", DENTRO}, {"C", FORA}},
         ESTADO_CARGA,
         MENSAGEM_CARREGAR_TUDO,
         0},
        {"bay, one outside", ESTADO_CARGA, false, {{"C", FORA}}, ESTADO_CARGA, MENSAGEM_CARREGAR_TUDO, 0},
        {"bay, all loaded", ESTADO_CARGA, false, {{"C", DENTRO}}, ESTADO_CONDUCAO, NENHUMA, 0},
        {"at B, B's parcel still inside",
         ESTADO_CARGA,
         true,
         {{"B", DENTRO}, {"B", FORA}, {"C", DENTRO}},
         ESTADO_CARGA,
         MENSAGEM_DESCARREGAR_AQUI,
         1},
        {"at B, B's out, C's outside",
         ESTADO_CARGA,
         true,
         {{"B", FORA}, {"C", FORA}},
         ESTADO_CARGA,
         MENSAGEM_CARREGAR_OUTRAS,
         1},
        {"at B, B's out, the rest loaded",
         ESTADO_CARGA,
         true,
         {{"B", FORA}, {"C", DENTRO}, {"b", DENTRO}},
         ESTADO_CONDUCAO,
         NENHUMA,
         1},
        {"planning at B with B's outside: opens and delivers",
         ESTADO_PLANEAMENTO,
         true,
         {{"B", FORA}, {"C", DENTRO}},
         ESTADO_CONDUCAO,
         NENHUMA,
         1},
        {"driving: ignored", ESTADO_CONDUCAO, false, {{"C", FORA}}, ESTADO_CONDUCAO, NENHUMA, 0},
        {"menu: ignored", ESTADO_MENU, true, {{"B", FORA}}, ESTADO_MENU, NENHUMA, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        jogo->viagem.encomendas.clear();
        jogo->viagem.entregues.clear();
        jogo->mapa.grafo->nodos.clear();
        Nodo* b = no("B");
        Nodo* c = no("C");
        for (const auto& [destino, onde] : k.parcelas) encomenda(destino, 2);
        preparar();
        for (size_t i = 0; i < k.parcelas.size(); ++i) {
            if (k.parcelas[i].second == DENTRO) {
                ASSERT_TRUE(colocar(jogo->viagem.encomendas[i].get(), -9 + 3 * static_cast<int>(i), 0));
            }
        }
        carga.seleccionada = 0;
        jogo->estado = k.estado;
        jogo->viagem.nodoActual = c;
        jogo->viagem.nodoSeguinte = k.noNo ? b : nullptr;
        jogo->viagem.percurso = {c};
        carga.mensagem = "old";
        janelaTeste.limpar();
        camara.modo = CAMARA_LIVRE;

        confirmarCarga();

        EXPECT_EQ(jogo->estado, k.estadoDepois);
        EXPECT_EQ(jogo->viagem.entregues.size(), k.entregues);
        const bool ficou = k.estadoDepois == ESTADO_CARGA;  // the bay is (still) on screen
        const bool partiu = k.estadoDepois == ESTADO_CONDUCAO && k.estado != ESTADO_CONDUCAO;
        const bool planeava = k.estado == ESTADO_PLANEAMENTO;
        const bool viuBaia = k.estado == ESTADO_CARGA || (planeava && (ficou || k.noNo));
        if (ficou) {
            EXPECT_EQ(carga.mensagem, k.mensagem);
        } else if (planeava && viuBaia) {
            EXPECT_EQ(carga.mensagem, "");  // emptied when the bay opened
        } else {
            EXPECT_EQ(carga.mensagem, "old");
        }
        if (partiu) {
            EXPECT_EQ(camara.modo, CAMARA_PERSEGUICAO);
            EXPECT_EQ(jogo->viagem.nodoSeguinte, c);  // the first route node is the target
            EXPECT_TRUE(jogo->viagem.percurso.empty());
        }
        // A change of screen drops the menu's passive motion and re-applies the projection.
        const bool mudouDeEcra = k.estadoDepois != k.estado;
        EXPECT_EQ(janelaTeste.projeccoes > 0, mudouDeEcra);
        if (mudouDeEcra) {
            EXPECT_FALSE(janelaTeste.passivoInstalado);
        }
        // The bay asks for a redraw; leaving straight from planning does not.
        EXPECT_EQ(janelaTeste.redesenhos, viuBaia ? 1 : 0);
    }
}

TEST_F(CargaTest, LeavingWithAnEmptyRouteGoesBackToPlanning) {
    preparar();
    jogo->estado = ESTADO_PLANEAMENTO;
    jogo->viagem.percurso.clear();
    confirmarCarga();
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_EQ(camara.modo, CAMARA_LIVRE);
}

TEST_F(CargaTest, TheStopBannerNamesTheStopAndTheColourOfItsPieces) {
    Nodo* b = no("B");
    b->idPontoEntrega = "padaria";
    b->pontoEntrega = true;  // a stop is a delivery point: the banner reads its name
    Encomenda* paraB = encomenda("B", 2);
    paraB->cor = {1, 0, 0};
    encomenda("C", 2)->cor = {0, 0, 1};
    preparar();
    Cor cor;
    EXPECT_EQ(textoParagem(nullptr, jogo->viagem.encomendas, cor), "");  // loading before the road: no stop
    EXPECT_EQ(textoParagem(b, jogo->viagem.encomendas, cor),
              "Paragem: padaria — descarregue as peças vermelhas");
    EXPECT_FLOAT_EQ(cor.r, 1);
    EXPECT_FLOAT_EQ(cor.b, 0);
    ASSERT_TRUE(colocar(paraB, -24, 0));
    ASSERT_TRUE(descarregarEm("B", jogo->viagem.encomendas,
                              jogo->viagem.entregues));  // delivered: nothing left to unload here
    EXPECT_EQ(textoParagem(b, jogo->viagem.encomendas, cor), "");

    const struct {
        Cor cor;
        const char* nome;
    } cores[] = {{{0, 1, 0}, "verdes"}, {{0, 0, 1}, "azuis"},           {{1, 1, 0}, "amarelas"},
                 {{1, 0, 1}, "roxas"},  {{0, 1, 1}, "azul-claras"},     {{1, 1, 1}, "brancas"},
                 {{0, 0, 0}, "pretas"}, {COR_SEM_DESTINO, "cinzentas"}, {{0.9f, 0.1f, 0.1f}, "vermelhas"}};
    for (const auto& k : cores) EXPECT_EQ(nomeCorPecas(k.cor), k.nome);
}

TEST_F(CargaTest, AllLoadedShowsOnTheScreenOnlyWithEveryParcelIn) {
    Encomenda* a = encomenda("B", 2);
    Encomenda* c = encomenda("C", 2);
    preparar();
    EXPECT_EQ(textoTudoCarregado(jogo->viagem.encomendas), "");
    ASSERT_TRUE(colocar(a, -8, 0));
    EXPECT_EQ(textoTudoCarregado(jogo->viagem.encomendas), "");
    ASSERT_TRUE(colocar(c, -4, 0));
    EXPECT_NE(textoTudoCarregado(jogo->viagem.encomendas), "");
    jogo->viagem.encomendas.clear();  // with nothing to load there is nothing to announce
    preparar();
    EXPECT_EQ(textoTudoCarregado(jogo->viagem.encomendas), "");
}

}  // namespace

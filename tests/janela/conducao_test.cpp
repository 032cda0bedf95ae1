// tests/janela/conducao_test.cpp — the truck driven tick by tick over small maps, checked as geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "carga/carga.h"
#include "desenho/desenho.h"
#include "janela/janela.h"
#include "janela_teste.h"
#include "mundo/mundo.h"
#include "partida/partida.h"

namespace {

constexpr double PI = std::numbers::pi;

// Angle of p about node c in (-pi, pi], the ordinary polar angle.
double anguloEm(const Nodo& c, const Vec3& p) {
    return std::atan2(p.y - c.posY, p.x - c.posX);
}
double distanciaH(const Nodo& c, const Vec3& p) {
    return std::hypot(p.x - c.posX, p.y - c.posY);
}
// Distance of p from the straight line through a and b (horizontal).
double afastamentoDaLinha(const Nodo& a, const Nodo& b, const Vec3& p) {
    const double ux = b.posX - a.posX, uy = b.posY - a.posY;
    return std::abs(ux * (p.y - a.posY) - uy * (p.x - a.posX)) / std::hypot(ux, uy);
}
// Counter-clockwise angle from a to b, in [0, 2*pi).
double voltaAntiHoraria(double a, double b) {
    double d = std::fmod(b - a, 2 * PI);
    if (d < 0) d += 2 * PI;
    return d;
}
// Signed change of angle, in (-pi, pi].
double variacao(double antes, double depois) {
    double d = std::remainder(depois - antes, 2 * PI);
    return d == -PI ? PI : d;
}
bool finito(const Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// One tick as seen from outside: where the truck was and went, and which nodes it was between.
struct Passo {
    Vec3 antes, depois;
    Nodo *actual, *seguinte, *anterior;  // before the tick
    bool naRotunda;                      // the truck was inside the current junction before the tick
    double inclinacao, rumo;             // after the tick
};

class ConducaoTest : public ::testing::Test {
  protected:
    JanelaTeste janelaTeste;

    void SetUp() override {
        jogo = new Jogo();
        camara.modo = CAMARA_LIVRE;
        auto camiao = std::make_unique<Camiao>();
        camiao->velocidade = 0.1;
        jogo->viagem.camioes.push_back(std::move(camiao));
        prepararCarga(jogo->viagem.encomendas);
    }
    void TearDown() override {
        delete jogo;
        jogo = nullptr;
    }

    Camiao& camiao() { return *jogo->viagem.camioes[0]; }

    Nodo* no(const std::string& id, float x, float y, float z = 0, float raio = 2, bool entrega = false) {
        auto nodo = std::make_unique<Nodo>();
        nodo->idNodo = id;
        nodo->posX = x;
        nodo->posY = y;
        nodo->posZ = z;
        nodo->raio = raio;
        nodo->pontoEntrega = entrega;
        jogo->mapa.grafo->nodos.push_back(std::move(nodo));
        return jogo->mapa.grafo->nodos.back().get();
    }

    // As after a map load: the truck stands in `inicio`'s junction, having come from `anterior`.
    void comecarEm(Nodo* inicio, Nodo* anterior) {
        jogo->viagem.nodoActual = inicio;
        jogo->viagem.nodoAnterior = anterior;
        jogo->viagem.nodoSeguinte = nullptr;
        camiao().velocidade = 0;
        colocarCamiao(*jogo);
        jogo->estado = ESTADO_PLANEAMENTO;
    }

    // The truck has just left `de`'s junction on the road to `para`, having come into `de` from `anterior`.
    void naEstrada(Nodo* anterior, Nodo* de, Nodo* para) {
        jogo->viagem.nodoAnterior = anterior;
        jogo->viagem.nodoActual = de;
        jogo->viagem.nodoSeguinte = para;
        const double h = std::atan2(para->posY - de->posY, para->posX - de->posX);
        const double r = 0.9 * de->raio + 0.01;
        camiao().posicao = {de->posX + r * std::cos(h), de->posY + r * std::sin(h), de->posZ};
        camiao().rumo = (h - PI / 2) * 180 / PI;
        camiao().inclinacao = 0;
        jogo->estado = ESTADO_CONDUCAO;
    }

    // Key g with every parcel loaded: drive the route.
    void partir(std::vector<Nodo*> rota) {
        jogo->viagem.percurso = std::move(rota);
        mudarEstado(ESTADO_CONDUCAO);
        executar(avancarPercurso(*jogo));
    }

    // Ticks while the game is driving, at most `limite` times.
    std::vector<Passo> conduzir(int limite = 100000) {
        std::vector<Passo> passos;
        for (int i = 0; i < limite && jogo->estado == ESTADO_CONDUCAO; ++i) {
            Passo passo{camiao().posicao,
                        {},
                        jogo->viagem.nodoActual,
                        jogo->viagem.nodoSeguinte,
                        jogo->viagem.nodoAnterior,
                        jogo->viagem.nodoActual && chegouAoNo(*jogo, *jogo->viagem.nodoActual),
                        0,
                        0};
            executar(tickConducao(*jogo));
            passo.depois = camiao().posicao;
            passo.inclinacao = camiao().inclinacao;
            passo.rumo = camiao().rumo;
            passos.push_back(passo);
        }
        return passos;
    }

    // The junctions reached, in order (each time the truck takes a node as its current one).
    static std::vector<Nodo*> alcancados(const std::vector<Passo>& passos) {
        std::vector<Nodo*> nos;
        for (const Passo& p : passos) {
            if (nos.empty() || nos.back() != p.actual) nos.push_back(p.actual);
        }
        return nos;
    }
};

TEST_F(ConducaoTest, AnguloEntreGivesTheDirectionFromAToB) {
    struct Caso {
        float ax, ay, bx, by;
    };
    const Caso casos[] = {
        {0, 0, 0, 5},          {0, 0, 0, -5},
        {0, 0, 5, 0},          {0, 0, -5, 0},
        {1, 1, 4, 5},          {1, 1, -2, 5},
        {1, 1, -2, -3},        {1, 1, 4, -3},
        {-7, 3, -7, 9},        {1000, -2000, 1001, -1999},
        {0, 0, 1e-4f, 0.3f},   {0, 0, -0.3f, 1e-6f},
        {3, 3, 3.0001f, -500}, {12345, 678, -9876, 54321},
    };
    for (const Caso& c : casos) {
        const float t = anguloEntre(c.ax, c.ay, c.bx, c.by);
        const double dx = double(c.bx) - c.ax, dy = double(c.by) - c.ay, len = std::hypot(dx, dy);
        SCOPED_TRACE(testing::Message()
                     << "(" << c.ax << "," << c.ay << ") -> (" << c.bx << "," << c.by << ")");
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, static_cast<float>(2 * PI));
        // b - a = len * (-sin t, cos t)
        EXPECT_NEAR(-std::sin(t) * len, dx, 1e-5 * len);
        EXPECT_NEAR(std::cos(t) * len, dy, 1e-5 * len);
    }
    EXPECT_EQ(anguloEntre(2, 3, 2, 3), 0.0f);  // coincident points look along +y
}

TEST_F(ConducaoTest, AnguloEntreIsNeverNaNForNearlyAxialDirections) {
    // Rounded squares can make the length a hair shorter than the longer side.
    std::mt19937 gerador(7);
    std::uniform_real_distribution<float> grande(-1000, 1000), pequeno(-1e-3f, 1e-3f);
    for (int i = 0; i < 20000; ++i) {
        const float a = grande(gerador), b = pequeno(gerador);
        for (const float t : {anguloEntre(0, 0, a, b), anguloEntre(0, 0, b, a), anguloEntre(a, b, 0, 0)}) {
            ASSERT_TRUE(std::isfinite(t)) << a << " " << b;
            ASSERT_GE(t, 0.0f);
        }
    }
}

TEST_F(ConducaoTest, ArrivalIsStrictlyInsideNineTenthsOfTheRadius) {
    Nodo* c = no("C", 10, 20, 3, 10);
    struct Caso {
        Vec3 posicao;
        bool chegou;
    };
    const Caso casos[] = {
        {{19, 20, 3}, false},          // exactly 0.9 R
        {{18.999, 20, 3}, true},       // just inside
        {{10, 20, 3}, true},           // the centre
        {{10, 20, 3 + 9.5}, false},    // above the centre: the height counts
        {{10 + 6, 20 + 6, 3}, true},   // 8.49 away
        {{10 + 7, 20 - 7, 3}, false},  // 9.9 away
    };
    for (const Caso& k : casos) {
        camiao().posicao = k.posicao;
        EXPECT_EQ(chegouAoNo(*jogo, *c), k.chegou) << k.posicao.x << "," << k.posicao.y << "," << k.posicao.z;
    }
}

TEST_F(ConducaoTest, PlacementStandsJustInsideTheStartJunctionFacingItsCentre) {
    Nodo* p = no("P", -30, 40, 0, 3);
    Nodo* c = no("C", 0, 0, 7, 5);
    struct Caso {
        double velocidade, limite, esperada;
    };
    for (const Caso k :
         {Caso{0, 0.1, 0.1}, Caso{0.3, 0.1, 0.1}, Caso{0, 0.05, 0.05}, Caso{0.02, 0.5, 0.12}}) {
        camiao().velocidade = k.velocidade;
        camiao().limiteVelocidade = k.limite;
        camiao().rumo = 123;
        camiao().inclinacao = 9;
        jogo->viagem.nodoActual = c;
        jogo->viagem.nodoAnterior = p;
        colocarCamiao(*jogo);
        const Vec3& t = camiao().posicao;
        EXPECT_NEAR(distanciaH(*c, t), 0.891 * 5, 1e-9);
        EXPECT_NEAR(afastamentoDaLinha(*c, *p, t), 0, 1e-6);      // on the road towards P
        EXPECT_LT(std::hypot(t.x - p->posX, t.y - p->posY), 50);  // on P's side of C
        EXPECT_EQ(t.z, 7);
        EXPECT_EQ(camiao().inclinacao, 0);
        const double r = camiao().rumo * PI / 180;  // faces (-sin r, cos r): towards C
        EXPECT_NEAR(-std::sin(r), (c->posX - t.x) / distanciaH(*c, t), 1e-6);
        EXPECT_NEAR(std::cos(r), (c->posY - t.y) / distanciaH(*c, t), 1e-6);
        EXPECT_NEAR(camiao().velocidade, k.esperada, 1e-12);
        EXPECT_TRUE(chegouAoNo(*jogo, *c));
    }
}

TEST_F(ConducaoTest, TruckAtExactlyTheJunctionEdgeTakesARoadStep) {
    Nodo* p = no("P", -40, 0);
    Nodo* c = no("C", 0, 0, 0, 10);
    Nodo* n = no("N", 0, 50);
    jogo->viagem.nodoAnterior = p;
    jogo->viagem.nodoActual = c;
    jogo->viagem.nodoSeguinte = n;
    camiao().posicao = {0, 9, 0};  // 0.9 R on the road to N
    passoConducao(*jogo);
    EXPECT_NEAR(camiao().posicao.x, 0, 1e-6);
    EXPECT_NEAR(camiao().posicao.y, 9.1, 1e-6);
}

TEST_F(ConducaoTest, RouteIsDrivenNodeByNodeAndEndsInPlanningWithTheLastNodeKept) {
    Nodo* a = no("A", 0, 0);
    Nodo* b = no("B", 20, 0, 0, 3);
    Nodo* c = no("C", 20, 25, 2, 2);
    Nodo* d = no("D", -5, 30);
    Nodo* e = no("E", -15, 5, 0, 4);
    comecarEm(a, e);
    partir({b, c, d, b, a});
    janelaTeste.limpar();
    const auto passos = conduzir();

    EXPECT_EQ(alcancados(passos), (std::vector<Nodo*>{a, b, c, d, b}));
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_EQ(camara.modo, CAMARA_LIVRE);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, a);  // the node just reached, where the next route query starts
    EXPECT_EQ(jogo->viagem.nodoActual, b);
    EXPECT_TRUE(chegouAoNo(*jogo, *a));
    EXPECT_TRUE(jogo->viagem.percurso.empty());
    EXPECT_FALSE(janelaTeste.passivoInstalado);
    EXPECT_GE(janelaTeste.projeccoes, 1);
}

TEST_F(ConducaoTest, EmptyRouteReturnsToPlanningAtOnce) {
    Nodo* a = no("A", 0, 0);
    Nodo* b = no("B", 20, 0);
    comecarEm(a, b);
    partir({});
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, nullptr);
    executar(tickConducao(*jogo));  // with no target, a tick never measures a distance to a missing node
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
}

TEST_F(ConducaoTest, JunctionIsDrivenCounterClockwiseFromTheRoadOfPToTheRoadOfN) {
    struct Caso {
        const char* nome;
        double direccaoP;  // from C, radians
        double volta;      // counter-clockwise from P's road to N's road; 2*pi is a U-turn
        float raio;
        float cx, cy;
    };
    std::vector<Caso> casos;
    for (const double base : {0.0, 0.7, 2.2, 3.9, 5.5}) {
        casos.push_back({"right turn", base, PI / 2, 4, 0, 0});
        casos.push_back({"straight on", base, PI, 5, 137, -58});
        casos.push_back({"left turn", base, 3 * PI / 2, 4, -901, 433});
        casos.push_back({"sharp right, no ring", base, 0.5, 6, 12, 12});
        casos.push_back({"sharper right than one arc", base, 0.25, 6, -40, 7});
        casos.push_back({"U-turn", base, 2 * PI, 3, 2500, -1200});
    }
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.nome << " from " << k.direccaoP);
        jogo->mapa.grafo->nodos.clear();
        Nodo* c = no("C", k.cx, k.cy, 0, k.raio);
        auto fora = [&](const char* id, double angulo) {
            return no(id, static_cast<float>(std::round(k.cx + 25 * std::cos(angulo))),
                      static_cast<float>(std::round(k.cy + 25 * std::sin(angulo))), 0, 2);
        };
        Nodo* p = fora("P", k.direccaoP);
        Nodo* n = k.volta == 2 * PI ? p : fora("N", k.direccaoP + k.volta);
        Nodo* q = fora("Q", k.direccaoP + 3.0);
        naEstrada(q, p, c);
        jogo->viagem.percurso = {n};
        const auto passos = conduzir();
        ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
        ASSERT_EQ(alcancados(passos), (std::vector<Nodo*>{p, c}));

        const double esperada = k.volta == 2 * PI ? 2 * PI
                                                  : voltaAntiHoraria(anguloEm(*c, {p->posX, p->posY, 0}),
                                                                     anguloEm(*c, {n->posX, n->posY, 0}));
        double volta = 0, menor = 1e9;
        bool saiu = false;
        for (const Passo& s : passos) {
            if (s.actual == p) {
                // Towards C on the road of P (headings are single precision: 1e-4 over 25 units).
                EXPECT_LT(afastamentoDaLinha(*p, *c, s.depois), 1e-4);
            } else if (s.naRotunda) {
                ASSERT_FALSE(saiu) << "came back into the junction";
                EXPECT_LE(distanciaH(*c, s.depois), k.raio);
                const double d = variacao(anguloEm(*c, s.antes), anguloEm(*c, s.depois));
                // Round the ring the truck only goes counter-clockwise; a right turn sharper than the
                // entry and exit arcs cuts across from one road to the other.
                if (k.volta > 0.8) {
                    EXPECT_GE(d, -1e-9) << "turned clockwise round the junction";
                }
                volta += d;
                menor = std::min(menor, distanciaH(*c, s.depois));
            } else if (s.actual == c) {
                // Away from C on the road of N.
                saiu = true;
                EXPECT_LT(afastamentoDaLinha(*c, *n, s.depois), 1e-4);
                EXPECT_GE(distanciaH(*c, s.depois), distanciaH(*c, s.antes));  // equal on the arrival tick
            }
        }
        EXPECT_TRUE(saiu);
        EXPECT_NEAR(volta, esperada, 1e-4);
        if (esperada > 0.8) {
            EXPECT_NEAR(menor, 0.6 * k.raio, 1e-6);  // drove on the ring
        }
    }
}

TEST_F(ConducaoTest, AnExitAHairRightOfTheEntryIsTakenEvenWhenTheTruckComesInPastIt) {
    // Seen from C the road to N is 0.0003 rad clockwise of the road to P. Far from the origin the truck's
    // single-precision position can come in on P's road already counter-clockwise of N's.
    Nodo* c = no("C", -12367, -12396, -1, 1);
    Nodo* p = no("P", -12278, -12264, -4, 3);
    Nodo* n = no("N", -12336, -12350, 4, 6);
    const double hP = std::atan2(p->posY - c->posY, p->posX - c->posX);
    const double hN = std::atan2(n->posY - c->posY, n->posX - c->posX);
    ASSERT_NEAR(hN - hP, 3e-4, 1e-4);
    const double h = hP + 6e-4;
    camiao().posicao = {c->posX + 0.85 * std::cos(h), c->posY + 0.85 * std::sin(h), c->posZ};
    camiao().rumo = (h + PI / 2) * 180 / PI;  // facing C
    jogo->viagem.nodoAnterior = p;
    jogo->viagem.nodoActual = c;
    jogo->viagem.nodoSeguinte = n;
    jogo->estado = ESTADO_CONDUCAO;
    const auto passos = conduzir(20000);
    ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_TRUE(chegouAoNo(*jogo, *n));
    EXPECT_LT(passos.size(), 1000u);  // one turn of a ring of 3.8 units at most, then 55 units of road
}

TEST_F(ConducaoTest, AUTurnFromAnArrivalRightAtTheJunctionEdgeStillCirclesTheRing) {
    // Arriving on P's road a hair inside 0.9 of the radius, the truck stands where the exit arc of the
    // same road ends. It must still drive in and round the ring, not turn on the spot.
    for (const double folga : {0.0, 1e-7, 1e-5, 1e-4, 1e-3}) {
        SCOPED_TRACE(folga);
        jogo->mapa.grafo->nodos.clear();
        Nodo* c = no("C", 40, -30, 0, 3);
        Nodo* p = no("P", 40, -5, 0, 2);
        const double hP = std::atan2(p->posY - c->posY, p->posX - c->posX);
        const double d = 0.9 * c->raio - folga;
        camiao().posicao = {c->posX + d * std::cos(hP), c->posY + d * std::sin(hP), c->posZ};
        camiao().rumo = (hP + PI / 2) * 180 / PI;  // facing C
        camiao().velocidade = 0.1;
        jogo->viagem.nodoAnterior = p;
        jogo->viagem.nodoActual = c;
        jogo->viagem.nodoSeguinte = p;
        jogo->estado = ESTADO_CONDUCAO;
        double menor = 1e9, volta = 0;
        Vec3 antes = camiao().posicao;
        int passosNaRotunda = 0;
        for (int i = 0; i < 2000 && chegouAoNo(*jogo, *c); ++i) {
            passoConducao(*jogo);
            if (chegouAoNo(*jogo, *c)) {
                menor = std::min(menor, distanciaH(*c, camiao().posicao));
                volta += variacao(anguloEm(*c, antes), anguloEm(*c, camiao().posicao));
                ++passosNaRotunda;
            }
            antes = camiao().posicao;
        }
        EXPECT_NEAR(menor, 0.6 * c->raio, 1e-6);  // it drove on the ring
        EXPECT_GT(passosNaRotunda, 50);           // the ring of radius 1.8 is 11 units round
        EXPECT_NEAR(volta, 2 * PI, 0.05);
    }
}

TEST_F(ConducaoTest, HeightChangesOnlyBetweenTheDiscsAndArrivesAtTheNextNodesHeight) {
    struct Caso {
        const char* nome;
        float zC, zN, zM;
    };
    for (const Caso& k : {Caso{"climbing", 0, 6, 6}, Caso{"falling", 5, -3, 2}, Caso{"level", 2, 2, 2}}) {
        SCOPED_TRACE(k.nome);
        jogo->mapa.grafo->nodos.clear();
        Nodo* p = no("P", -20, 0, k.zC, 2);
        Nodo* c = no("C", 0, 0, k.zC, 2);
        Nodo* n = no("N", 30, 0, k.zN, 3);
        Nodo* m = no("M", 30, 27, k.zM, 2);
        naEstrada(p, c, n);
        jogo->viagem.percurso = {m};
        const auto passos = conduzir();
        ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO);

        bool chegouN = false, inclinou = false;
        for (const Passo& s : passos) {
            const Nodo& de = *s.actual;
            const Nodo& para = *s.seguinte;
            const bool entreDiscos =
                distanciaH(de, s.antes) >= de.raio && distanciaH(para, s.antes) >= para.raio;
            if (!entreDiscos || s.naRotunda) {
                EXPECT_EQ(s.depois.z, s.antes.z) << "height changed on a junction disc";
                EXPECT_EQ(s.inclinacao, 0);
            }
            EXPECT_GE(s.depois.z, std::min(de.posZ, para.posZ));
            EXPECT_LE(s.depois.z, std::max(de.posZ, para.posZ));
            inclinou = inclinou || s.inclinacao != 0;
            if (s.actual == n && !chegouN) {
                chegouN = true;
                EXPECT_EQ(s.antes.z, n->posZ);  // the whole height difference was climbed
            }
        }
        EXPECT_TRUE(chegouN);
        EXPECT_EQ(camiao().posicao.z, m->posZ);
        EXPECT_EQ(inclinou, k.zC != k.zN || k.zN != k.zM);
    }
}

TEST_F(ConducaoTest, TouchingOrOverlappingDiscsAreDrivenFlatAndStillReached) {
    struct Caso {
        const char* nome;
        float nx, zN, raioN;
    };
    const Caso casos[] = {
        {"touching", 7, 0, 3},          {"touching, higher", 7, 4, 3},
        {"overlapping", 5, 0, 3},       {"overlapping, lower", 5, -6, 3},
        {"N inside C's disc", 2, 3, 1}, {"same place", 0, 2, 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        jogo->mapa.grafo->nodos.clear();
        Nodo* p = no("P", -20, 0, 0, 2);
        Nodo* c = no("C", 0, 0, 0, 4);
        Nodo* n = no("N", k.nx, 0, k.zN, k.raioN);
        Nodo* m = no("M", k.nx + 20, 1, k.zN, 2);
        comecarEm(c, p);
        partir({n, m});
        const auto passos = conduzir(20000);
        ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
        EXPECT_EQ(alcancados(passos), (std::vector<Nodo*>{c, n}));
        for (const Passo& s : passos) {
            ASSERT_TRUE(finito(s.depois));
            EXPECT_EQ(s.inclinacao, 0);
        }
        EXPECT_EQ(camiao().posicao.z, k.zN);
        EXPECT_TRUE(chegouAoNo(*jogo, *m));
    }
}

TEST_F(ConducaoTest, DeliveryPointStopsTheTruckForUnloadingAndTheNextStartGoesOn) {
    Nodo* a = no("A", 0, 0);
    Nodo* b = no("B", 20, 0, 0, 2, true);
    Nodo* c = no("C", 20, 20);
    comecarEm(a, c);
    partir({b, c});
    carga.mensagem = "TEM DE CARREGAR TODAS AS ENCOMENDAS";
    janelaTeste.limpar();
    auto passos = conduzir();

    EXPECT_EQ(jogo->estado, ESTADO_CARGA);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, b);  // stays the target
    EXPECT_EQ(jogo->viagem.nodoActual, a);
    EXPECT_TRUE(chegouAoNo(*jogo, *b));
    EXPECT_TRUE(carga.mensagem.empty());
    EXPECT_FALSE(janelaTeste.passivoInstalado);
    EXPECT_EQ(janelaTeste.projeccoes, 1);
    EXPECT_EQ(jogo->viagem.percurso, std::vector<Nodo*>{c});
    const Vec3 parado = camiao().posicao;
    executar(tickConducao(*jogo));  // the game tick drives only in the driving state; the truck itself waits
    EXPECT_EQ(jogo->estado, ESTADO_CARGA);

    confirmarCarga();  // nothing to unload here: drive on
    EXPECT_EQ(jogo->estado, ESTADO_CONDUCAO);
    EXPECT_EQ(camara.modo, CAMARA_PERSEGUICAO);
    EXPECT_EQ(jogo->viagem.nodoActual, b);
    EXPECT_EQ(jogo->viagem.nodoAnterior, a);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, c);
    EXPECT_EQ(camiao().posicao.x, parado.x);
    passos = conduzir();
    EXPECT_EQ(jogo->estado, ESTADO_PLANEAMENTO);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, c);
}

TEST_F(ConducaoTest, RouteStartingAtTheTrucksOwnJunctionDrivesTheSamePath) {
    Nodo* a = no("A", 0, 0, 0, 3);
    Nodo* b = no("B", 20, 3);
    Nodo* e = no("E", -10, -10);
    comecarEm(a, e);
    partir({b});
    const auto sem = conduzir();
    comecarEm(a, e);
    partir({a, b});
    const auto com = conduzir();

    ASSERT_EQ(com.size(), sem.size() + 1);  // one tick to pass over A
    for (size_t i = 0; i < sem.size(); ++i) {
        EXPECT_EQ(com[i + 1].depois.x, sem[i].depois.x) << i;
        EXPECT_EQ(com[i + 1].depois.y, sem[i].depois.y) << i;
    }
    EXPECT_EQ(jogo->viagem.nodoAnterior, e);  // A was passed over without forgetting the road from E
    EXPECT_EQ(jogo->viagem.nodoActual, a);
    EXPECT_EQ(jogo->viagem.nodoSeguinte, b);
}

TEST_F(ConducaoTest, RandomMapsAreDrivenToEveryRouteNodeWithoutNaN) {
    // Crowded maps (junctions overlapping, inside one another, on top of one another), roomy maps, and
    // maps far from the origin where single precision is coarse.
    std::mt19937 gerador(20240611);
    std::uniform_int_distribution<int> altura(-5, 5), raio(1, 6), longe(-20000, 20000);
    for (int mapa = 0; mapa < 120; ++mapa) {
        const int escala = 4 + 40 * (mapa % 4);
        const int origem = mapa % 3 == 0 ? longe(gerador) : 0;
        std::uniform_int_distribution<int> coord(-escala, escala);
        jogo->mapa.grafo->nodos.clear();
        std::vector<Nodo*> nos;
        for (int i = 0; i < 6; ++i) {
            nos.push_back(no("N" + std::to_string(i), static_cast<float>(origem + coord(gerador)),
                             static_cast<float>(origem + coord(gerador)), static_cast<float>(altura(gerador)),
                             static_cast<float>(raio(gerador))));
        }
        std::uniform_int_distribution<size_t> escolha(0, nos.size() - 1);
        std::vector<Nodo*> rota;
        for (int i = 0; i < 12; ++i) rota.push_back(nos[escolha(gerador)]);
        comecarEm(nos[0], nos[1]);
        partir(rota);
        const auto passos = conduzir(200000);
        SCOPED_TRACE(testing::Message() << "map " << mapa);
        ASSERT_EQ(jogo->estado, ESTADO_PLANEAMENTO) << "the truck never finished its route";

        // Every route node is reached in order (a node equal to the current junction is passed over).
        std::vector<Nodo*> esperados{nos[0]};
        for (Nodo* n : rota) {
            if (n != esperados.back()) esperados.push_back(n);
        }
        std::vector<Nodo*> obtidos = alcancados(passos);
        if (jogo->viagem.nodoSeguinte != obtidos.back()) obtidos.push_back(jogo->viagem.nodoSeguinte);
        EXPECT_EQ(obtidos, esperados);
        for (const Passo& s : passos) {
            ASSERT_TRUE(finito(s.depois));
            ASSERT_TRUE(std::isfinite(s.rumo) && std::isfinite(s.inclinacao));
        }
        EXPECT_EQ(camiao().posicao.z, jogo->viagem.nodoSeguinte->posZ);
    }
}

}  // namespace

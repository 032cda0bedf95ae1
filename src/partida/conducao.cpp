// partida/conducao.cpp — the truck drives itself: straight (possibly inclined) roads, roundabout junctions.
#include <algorithm>
#include <cmath>

#include "mundo/mundo.h"
#include "partida.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double GRAUS = 180.0 / PI;

// The truck's angle about the junction centre is measured from its position in single precision, which
// far from the origin resolves little better than 1e-4 rad on a small junction. Within this angle of a
// road the truck is taken to be on it.
constexpr double TOLERANCIA_ANGULO = 1e-3;

Camiao* camiao(const Jogo& j) {
    return !j.viagem.camioes.empty() ? j.viagem.camioes[0].get() : nullptr;
}

Vec3 posicao(const Nodo& nodo) {
    return {nodo.posX, nodo.posY, nodo.posZ};
}

// Heading from a to b: (cos h, sin h) points from a to b. Not reduced modulo 2*pi.
double rumoEntre(const Nodo& a, const Nodo& b) {
    return anguloEntre(a.posX, a.posY, b.posX, b.posY) + PI / 2;
}

double distanciaHorizontal(const Vec3& t, const Nodo& nodo) {
    return std::hypot(t.x - static_cast<double>(nodo.posX), t.y - static_cast<double>(nodo.posY));
}

// acos of a quotient rounded to single precision and kept in [-1, 1], so rounding never yields NaN.
double acosLimitado(double quociente) {
    const float q = std::clamp(static_cast<float>(quociente), -1.0f, 1.0f);
    return std::acos(static_cast<double>(q));
}

// Cosine of the angle between the truck's facing and the direction from the junction centre to it:
// about -1 coming in (on arrival and along the start of the entry arc), about 0 on the ring.
double olharRadial(const Camiao& t, const Nodo& c) {
    const double r = t.rumo / GRAUS;
    const double dx = t.posicao.x - c.posX, dy = t.posicao.y - c.posY;
    const double d = std::hypot(dx, dy);
    return d > 0 ? (-std::sin(r) * dx + std::cos(r) * dy) / d : 0;
}

// Road step from C towards N: flat on a junction disc, inclined between the discs. On arriving over N's
// disc the truck stands at N's height, so heights never drift from one road to the next.
void passoEstrada(Camiao& t, const Nodo& c, const Nodo& n, double hN) {
    const double v = t.velocidade;
    t.rumo = (hN - PI / 2) * GRAUS;

    const float d = std::sqrt(quadrado(n.posX - c.posX) + quadrado(n.posY - c.posY));
    const float trecho = d - c.raio - n.raio;  // horizontal length of the slope between the discs
    const bool emDisco =
        distancia3D(t.posicao, posicao(c)) < c.raio || distancia3D(t.posicao, posicao(n)) < n.raio;

    if (emDisco || !(trecho > 0)) {
        // Discs that touch or overlap leave no slope: the truck keeps flat and steps onto N's height.
        t.inclinacao = 0;
        t.posicao.x += v * std::cos(hN);
        t.posicao.y += v * std::sin(hN);
        if (!(trecho > 0) && distanciaHorizontal(t.posicao, n) < n.raio) t.posicao.z = n.posZ;
        return;
    }

    const double alfa = std::atan(static_cast<double>(n.posZ - c.posZ) / trecho);
    t.posicao.x += v * std::cos(alfa) * std::cos(hN);
    t.posicao.y += v * std::cos(alfa) * std::sin(hN);
    t.posicao.z += v * std::sin(alfa);
    t.inclinacao = alfa * GRAUS;
    // A step never climbs past N's height, and the one that reaches N's disc lands exactly on it.
    const double zMin = std::min<double>(c.posZ, n.posZ), zMax = std::max<double>(c.posZ, n.posZ);
    t.posicao.z = std::clamp(t.posicao.z, zMin, zMax);
    if (distanciaHorizontal(t.posicao, n) <= n.raio) t.posicao.z = n.posZ;
}

// Junction step inside C's disc: a right-turning entry arc from P's road onto the ring, counter-clockwise
// round the ring, and a right-turning exit arc onto N's road. z and the pitch stay as they are.
void passoRotunda(Camiao& t, const Nodo& c, const Nodo& p, double hN) {
    const double v = t.velocidade;
    const double raio = c.raio;
    const double r9 = FACTOR_CHEGADA * raio;             // where the roads meet the junction
    const double r6 = 0.6 * raio;                        // the circulating ring
    const double arco = (r9 * r9 - r6 * r6) / (2 * r6);  // radius of the entry and exit arcs
    const double rho = r6 + arco;                        // from C to each arc centre
    const double gama = std::atan(r9 / arco);            // angle each arc turns through
    const double beta = PI / 2 - gama;                   // angular width of an arc seen from C
    const double cx = c.posX, cy = c.posY;

    const double hP = rumoEntre(c, p);
    if (hN <= hP) hN += 2 * PI;  // the exit lies counter-clockwise from the entry; N == P circles the ring

    double hT =
        anguloEntre(c.posX, c.posY, static_cast<float>(t.posicao.x), static_cast<float>(t.posicao.y)) +
        PI / 2;
    if (hT < hP) hT += 2 * PI;
    // Coming in from P: rounding may put the truck a hair clockwise of P's road, where it would count as
    // finishing a U-turn.
    if (hT > hP + 2 * PI - TOLERANCIA_ANGULO && olharRadial(t, c) < -0.5) hT = hP;

    auto arcoEntrada = [&] {
        const double ox = cx + rho * std::cos(hP + beta), oy = cy + rho * std::sin(hP + beta);
        const double ex = cx + r9 * std::cos(hP), ey = cy + r9 * std::sin(hP);
        const double phi =
            acosLimitado(((ex - ox) * (t.posicao.x - ox) + (ey - oy) * (t.posicao.y - oy)) / (arco * arco));
        const double psi = hP - PI / 2 - phi - v / arco;
        t.posicao.x = ox + arco * std::cos(psi);
        t.posicao.y = oy + arco * std::sin(psi);
        t.rumo = (hP + PI / 2 - phi) * GRAUS;
    };
    auto anel = [&] {
        const double a = hT + v / r6;
        t.posicao.x = cx + r6 * std::cos(a);
        t.posicao.y = cy + r6 * std::sin(a);
        t.rumo = a * GRAUS;
    };
    // The exit arc: centre O2, ending at X on N's road.
    const double o2x = cx + rho * std::cos(hN - beta), o2y = cy + rho * std::sin(hN - beta);
    const double xx = cx + r9 * std::cos(hN), xy = cy + r9 * std::sin(hN);
    auto anguloPorRodar = [&] {  // the angle still to turn on the exit arc, for the truck where it is now
        return acosLimitado(((xx - o2x) * (t.posicao.x - o2x) + (xy - o2y) * (t.posicao.y - o2y)) /
                            (arco * arco));
    };
    auto arcoSaida = [&] {
        // Never more than the whole arc: a truck still short of the arc (on the entry arc of a sharp right)
        // joins it at its start instead of on the far side of its circle.
        const double phi3 = std::min(anguloPorRodar(), gama);
        const double psi3 = hN + PI / 2 + phi3 - gama / 12;  // the exit is always twelve equal steps
        t.posicao.x = o2x + arco * std::cos(psi3);
        t.posicao.y = o2y + arco * std::sin(psi3);
        t.rumo = (hN - PI / 2 + phi3) * GRAUS;
        // The last step ends on the exit road at r9; rounding must not leave the truck a hair inside,
        // where it would count as still in the junction (and, on a U-turn, as arriving again).
        if (phi3 <= gama / 12 + 1e-9) {
            double k = r9;
            t.posicao.x = cx + k * std::cos(hN);
            t.posicao.y = cy + k * std::sin(hN);
            while (chegouAoNo(t, c)) {
                k = std::nextafter(k, 2 * k + 1);
                t.posicao.x = cx + k * std::cos(hN);
                t.posicao.y = cy + k * std::sin(hN);
            }
        }
    };

    // A truck that an earlier step put on the exit arc follows it to the end. Where the entry and exit arcs
    // overlap (a sharp right), the entry phase would otherwise pull it back every step and, for exits less
    // than beta from the entry, the arc's far end even lies clockwise of the entry road.
    // A truck that has just come in facing the centre is not on it, even where the exit arc of a U-turn
    // ends on the very road it came in on: on the exit arc the truck faces along the ring or outwards.
    const bool naSaida = std::abs(std::hypot(t.posicao.x - o2x, t.posicao.y - o2y) - arco) <= 1e-6 * arco &&
                         anguloPorRodar() <= gama + 1e-6 && olharRadial(t, c) > -0.5;
    if (naSaida) {
        arcoSaida();
        return;
    }

    // The phases are chosen by where the truck stood at the start of the step; where the entry and exit
    // arcs overlap both run, the exit last. An exit less than beta counter-clockwise from the entry starts
    // its arc clockwise of the entry road: a truck circling there has reached its exit too.
    const bool entrada = hT >= hP && hT < hP + beta;
    const bool anelar = hT >= hP + beta && hT < hN - beta;
    const bool saida = (hT >= hN - beta && hT <= hN) || hT >= hN + 2 * PI - beta;
    if (entrada) arcoEntrada();
    if (anelar) anel();
    if (saida) arcoSaida();
    // Anywhere else (only after coming into the junction off the road) keep circulating: the truck always
    // comes round to its exit instead of standing still.
    if (!entrada && !anelar && !saida) anel();
}

// Just inside `no`'s junction on the road from `vindoDe`, facing the centre as if it had just come in.
void colocarNaEntrada(Camiao& t, const Nodo& no, const Nodo& vindoDe) {
    const double h = rumoEntre(no, vindoDe);
    t.posicao.x = no.posX + std::cos(h) * no.raio * FACTOR_CHEGADA * 0.99;
    t.posicao.y = no.posY + std::sin(h) * no.raio * FACTOR_CHEGADA * 0.99;
    t.posicao.z = no.posZ;
    t.inclinacao = 0;
    t.rumo = (h + PI / 2) * GRAUS;
}

// The truck has reached `n` coming from `c`. Arriving along the road it stands at the junction's edge on
// that road; arriving any other way (through an overlapping junction, or at a target inside the junction
// it was driving round) it is put there, so the junction is always entered from the road of `c`. Either
// way it stands at the junction's height.
void entrarNaRotunda(Camiao& t, const Nodo& n, const Nodo& c) {
    if (&n == &c) return;
    const double d = distanciaHorizontal(t.posicao, n);
    const double desvio = std::remainder(
        std::atan2(t.posicao.y - n.posY, t.posicao.x - n.posX) -
            std::atan2(static_cast<double>(c.posY) - n.posY, static_cast<double>(c.posX) - n.posX),
        2 * PI);
    const double r9 = FACTOR_CHEGADA * n.raio;
    const bool pelaEstrada = d < r9 && d > r9 - 1.01 * t.velocidade && std::abs(desvio) <= TOLERANCIA_ANGULO;
    if (pelaEstrada) {
        t.posicao.z = n.posZ;
    } else {
        colocarNaEntrada(t, n, c);
    }
}

// A target whose centre lies inside the junction the truck is driving round has no road to it: every exit
// leaves it behind. It counts as reached.
bool alvoDentroDaRotunda(const Jogo& j, const Nodo& n) {
    const Nodo* c = j.viagem.nodoActual;
    if (!c || c == &n || !chegouAoNo(j, *c)) return false;
    return std::hypot(static_cast<double>(n.posX) - c->posX, static_cast<double>(n.posY) - c->posY) <
           FACTOR_CHEGADA * c->raio;
}

}  // namespace

bool chegouAoNo(const Camiao& t, const Nodo& nodo) {
    return distancia3D(posicao(nodo), t.posicao) < FACTOR_CHEGADA * nodo.raio;
}

bool chegouAoNo(const Jogo& j, const Nodo& nodo) {
    const Camiao* t = camiao(j);
    return t && chegouAoNo(*t, nodo);
}

void colocarCamiao(Jogo& j) {
    Camiao* t = camiao(j);
    if (!t || !j.viagem.nodoActual || !j.viagem.nodoAnterior) return;
    colocarNaEntrada(*t, *j.viagem.nodoActual, *j.viagem.nodoAnterior);
    t->velocidade = std::min(t->velocidade + 0.1, t->limiteVelocidade);
}

void passoConducao(Jogo& j) {
    Camiao* t = camiao(j);
    if (!t || !j.viagem.nodoActual || !j.viagem.nodoSeguinte) return;
    const Nodo& c = *j.viagem.nodoActual;
    const Nodo& n = *j.viagem.nodoSeguinte;
    // Without a previous node the truck turns as if it had come from C itself (heading +y).
    const Nodo& p = j.viagem.nodoAnterior ? *j.viagem.nodoAnterior : c;
    const double hN = rumoEntre(c, n);
    if (!chegouAoNo(*t, c)) {
        passoEstrada(*t, c, n, hN);
    } else {
        passoRotunda(*t, c, p, hN);
    }
}

Efeitos avancarPercurso(Jogo& j) {
    Viagem& v = j.viagem;
    if (v.percurso.empty()) {
        return mudarEstado(
            j, ESTADO_PLANEAMENTO);  // the node members stay: nodoSeguinte is the node just reached
    }
    // A route node equal to the junction the truck is in (a route that starts where the truck stands, or a
    // node listed twice) is passed over without forgetting the road the truck came in on.
    Nodo* n = v.nodoSeguinte;
    if (n && n != v.nodoActual) {
        v.nodoAnterior = v.nodoActual;
        v.nodoActual = n;
    }
    v.nodoSeguinte = v.percurso.front();
    v.percurso.erase(v.percurso.begin());
    return {};
}

Efeitos tickConducao(Jogo& j) {
    Nodo* n = j.viagem.nodoSeguinte;
    if (!n) return avancarPercurso(j);
    Efeitos efeitos;  // the step asks for a frame when the truck moved (passoJogo)
    if (!chegouAoNo(j, *n) && !alvoDentroDaRotunda(j, *n)) {
        passoConducao(j);
        return efeitos;
    }
    if (j.viagem.nodoActual && camiao(j)) entrarNaRotunda(*camiao(j), *n, *j.viagem.nodoActual);
    // At a delivery point the bay opens for unloading; N stays the target so the next start takes the
    // following node.
    efeitos |= n->pontoEntrega ? mudarEstado(j, ESTADO_CARGA) : avancarPercurso(j);
    return efeitos;
}

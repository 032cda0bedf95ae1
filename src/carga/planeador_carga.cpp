// carga/planeador_carga.cpp — the packing planner.
//
// The bay is filled from the back (right) towards the door (left), last stop first, like a stack: a parcel
// only takes a place it can reach from where it stands now and from which it can still leave through the
// door past every parcel that rides longer. Parcels of a later stop placed afterwards may not block the way
// out of a parcel that leaves earlier; each placed parcel keeps one way out, and a new piece that crosses it
// makes the planner check that stop's unloading again. The work is done on a copy of the grid that follows
// the rules cell for cell (a piece that leaves a cell writes 0 there), so the steps replay exactly.
#include "planeador_carga.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "busca_baia.h"

namespace {

constexpr int X_FORA = BAIA_X_MIN - 1;       // a piece with every cell at or left of this is out of the bay
constexpr int X_APROXIMACAO = X_FORA - 3;    // the way out is searched no further left: the door approach
constexpr int X_ESPERA = X_APROXIMACAO - 1;  // unloaded parcels wait here or further left, clear of the door
constexpr size_t MAX_LUGARES_TENTADOS = 64;  // places tried for one parcel before the next parcel is tried

enum class Fase { PorCarregar, Colocada, Entregar };

struct Parcela {
    Encomenda* encomenda = nullptr;
    FormaPeca forma;
    Pose pose;
    int valor = 1;
    int paragem = 0;  // index into the delivery order
    Fase fase = Fase::PorCarregar;
    int ordemColocacao = 0;   // placed parcels leave their stop in the reverse of this order
    std::vector<Pose> saida;  // while placed: a way out past the parcels that ride longer
};

int quartoDe(int orientacao) {
    return orientacao % 90 == 0 ? ((orientacao / 90) % 4 + 4) % 4 : 0;
}

bool todaAEsquerda(const FormaPeca& forma, const Pose& pose, int xMax) {
    bool sim = true;
    forma.paraCadaCelula(pose, [&](int x, int) { sim = sim && x <= xMax; });
    return sim;
}

// The rules' `dentro`.
bool carregada(const FormaPeca& forma, const Pose& pose) {
    bool sim = true;
    forma.paraCadaCelula(pose, [&](int x, int y) {
        sim = sim && x >= DENTRO_X_MIN && x <= DENTRO_X_MAX && y >= DENTRO_Y_MIN && y <= DENTRO_Y_MAX;
    });
    return sim;
}

// Some cell stands in the bay or its door.
bool tocaBaia(const FormaPeca& forma, const Pose& pose) {
    return !todaAEsquerda(forma, pose, X_FORA);
}

int maximoX(const FormaPeca& forma, const Pose& pose) {
    int m = GRELHA_X_MIN;
    forma.paraCadaCelula(pose, [&](int x, int) { m = std::max(m, x); });
    return m;
}

int minimoX(const FormaPeca& forma, const Pose& pose) {
    int m = GRELHA_X_MAX;
    forma.paraCadaCelula(pose, [&](int x, int) { m = std::min(m, x); });
    return m;
}

// How good a place is for the next parcel: as far from the door as it goes (its nearest cell first, then
// all of it), then low; so the bay fills from the back wall towards the door and the door side stays open.
std::array<int, 3> valorLugar(const FormaPeca& forma, const Pose& pose) {
    int somaX = 0, somaY = 0;
    forma.paraCadaCelula(pose, [&](int x, int y) {
        somaX += x;
        somaY += y;
    });
    return {minimoX(forma, pose), somaX, -somaY};
}

bool cruza(const FormaPeca& forma, const Pose& pose, const Parcela& outra) {
    bool cruza = false;
    forma.paraCadaCelula(pose, [&](int x, int y) {
        for (const Pose& p : outra.saida) {
            outra.forma.paraCadaCelula(p, [&](int ox, int oy) { cruza = cruza || (ox == x && oy == y); });
        }
    });
    return cruza;
}

class Planeador {
  public:
    // `manter`: loaded parcels may stay where they are; false: everything in the bay is packed again.
    Planeador(const Carga& baia, const std::vector<std::string>& paragens, const std::string& noActual,
              bool manter);
    PlanoCarga planear();
    bool manteveAlguma() const { return manteve_; }

  private:
    GrelhaCarga real_;       // the grid as the rules will see it after the steps planned so far
    GrelhaCarga fixoSaida_;  // walls, blocks and closed cells without any parcel, closed left of the approach
    std::vector<Parcela> parcelas_;
    std::string noActual_;
    PlanoCarga plano_;
    BuscaBaia busca_, buscaSaida_, buscaSimulacao_;
    int colocadas_ = 0;
    bool manter_ = true, manteve_ = false;
    // The waiting area beside the bay: what the screen shows and the slots of the parcels waiting off
    // screen. Parcels taken out wait there, and move only within it.
    int areaXMin_ = GRELHA_X_MIN, areaYMin_ = GRELHA_Y_MIN, areaYMax_ = GRELHA_Y_MAX;

    bool naArea(const FormaPeca& forma, const Pose& pose) const;

    void seguir(Parcela& p, const std::vector<Pose>& caminho);
    bool retirar(Parcela& p);
    bool retirarUmaDe(std::vector<Parcela*> candidatas);
    bool descarregarNoActual();
    bool manterOuRetirarCarregadas();
    bool carregar();
    bool colocar(Parcela& p);
    bool simularParagem(int paragem, const Parcela* extra, const Pose& poseExtra, bool guardar);
    void falhar(const std::string& problema);
};

Planeador::Planeador(const Carga& baia, const std::vector<std::string>& paragens, const std::string& noActual,
                     bool manter)
    : real_(baia.grelha), noActual_(noActual), manter_(manter) {
    const size_t parcelas = baia.numParcelas();
    for (size_t i = 0; i < parcelas; ++i) {
        Encomenda* encomenda = baia.pecas[i];
        Parcela p;
        p.encomenda = encomenda;
        p.forma = FormaPeca::de(encomenda->forma);
        p.pose = {encomenda->x, encomenda->y, quartoDe(encomenda->orientacao)};
        p.valor = encomenda->valorGrelha;
        const auto it = std::find(paragens.begin(), paragens.end(), encomenda->destino);
        p.paragem = static_cast<int>(it - paragens.begin());  // off the list: behind every stop
        parcelas_.push_back(std::move(p));
    }
    const RectanguloCarga& area = baia.areaEspera;
    if (area.largura() > 0 && area.altura() > 0) {
        areaXMin_ = std::max(GRELHA_X_MIN, static_cast<int>(std::ceil(area.x0)));
        areaYMin_ = std::max(GRELHA_Y_MIN, static_cast<int>(std::ceil(area.y0)));
        areaYMax_ = std::min(GRELHA_Y_MAX, static_cast<int>(std::floor(area.y1)));
    }
    // Parcels move only within the waiting area (a piece a player left beyond it keeps its cells).
    for (int y = GRELHA_Y_MIN; y <= GRELHA_Y_MAX; ++y) {
        for (int x = GRELHA_X_MIN; x <= GRELHA_X_MAX; ++x) {
            int& valor = real_[static_cast<size_t>(y - GRELHA_Y_MIN)][static_cast<size_t>(x - GRELHA_X_MIN)];
            if (valor == 0 && (x < areaXMin_ || y < areaYMin_ || y > areaYMax_)) valor = VALOR_PAREDE;
        }
    }
    fixoSaida_ = real_;
    for (const Parcela& p : parcelas_) marcarPose(fixoSaida_, p.forma, p.pose, 0);
    for (int y = GRELHA_Y_MIN; y <= GRELHA_Y_MAX; ++y) {
        for (int x = GRELHA_X_MIN; x < X_APROXIMACAO; ++x)
            fixoSaida_[static_cast<size_t>(y - GRELHA_Y_MIN)][static_cast<size_t>(x - GRELHA_X_MIN)] =
                VALOR_PAREDE;
    }
}

bool Planeador::naArea(const FormaPeca& forma, const Pose& pose) const {
    bool sim = true;
    forma.paraCadaCelula(
        pose, [&](int x, int y) { sim = sim && x >= areaXMin_ && y >= areaYMin_ && y <= areaYMax_; });
    return sim;
}

void Planeador::falhar(const std::string& problema) {
    if (plano_.completo) plano_.problema = problema;
    plano_.completo = false;
}

// Appends the steps along `caminho` and moves the piece in the planner's grid the way the rules would.
void Planeador::seguir(Parcela& p, const std::vector<Pose>& caminho) {
    for (size_t i = 1; i < caminho.size(); ++i) {
        const Pose& de = caminho[i - 1];
        const Pose& para = caminho[i];
        plano_.passos.push_back({p.encomenda, de.x == para.x && de.y == para.y, para.x, para.y});
        marcarPose(real_, p.forma, de, 0);
        marcarPose(real_, p.forma, para, p.valor);
    }
    if (!caminho.empty()) p.pose = caminho.back();
}

// Takes a parcel out of the bay to a place clear of the door approach (or at least out of the bay). The
// waiting area fills from its far side towards the door, nearest first among places as far
// from the door:
// parcels parked next to the approach would wall off the rest of the staging area, and the parcels after
// them would then be left in front of the door, shutting in those still in the bay.
bool Planeador::retirar(Parcela& p) {
    GrelhaCarga grelha = real_;
    marcarPose(grelha, p.forma, p.pose, 0);
    busca_.desde(grelha, p.forma, p.pose);
    int destino = -1, foraDaBaia = -1, melhorX = X_ESPERA + 1;
    for (const int indice : busca_.ordem()) {
        const Pose pose = poseDe(indice);
        if (!naArea(p.forma, pose)) continue;
        if (todaAEsquerda(p.forma, pose, X_ESPERA)) {
            const int x = maximoX(p.forma, pose);
            if (x < melhorX) {
                melhorX = x;
                destino = indice;
            }
        } else if (foraDaBaia < 0 && todaAEsquerda(p.forma, pose, X_FORA)) {
            foraDaBaia = indice;
        }
    }
    if (destino < 0) destino = foraDaBaia;
    if (destino < 0) return false;
    seguir(p, busca_.caminhoAte(poseDe(destino)));
    return true;
}

// Takes out the first of the parcels, nearest the door first, that has a way out.
bool Planeador::retirarUmaDe(std::vector<Parcela*> candidatas) {
    std::stable_sort(candidatas.begin(), candidatas.end(), [](const Parcela* a, const Parcela* b) {
        return minimoX(a->forma, a->pose) < minimoX(b->forma, b->pose);
    });
    for (Parcela* p : candidatas) {
        if (retirar(*p)) {
            if (p->fase == Fase::Colocada) p->fase = Fase::PorCarregar;
            return true;
        }
    }
    return false;
}

// At a delivery node: the node's parcels go out. When one is walled in by others, those others go out
// first (they are loaded again afterwards).
bool Planeador::descarregarNoActual() {
    for (Parcela& p : parcelas_) {
        if (p.encomenda->destino == noActual_) p.fase = Fase::Entregar;
    }
    for (;;) {
        std::vector<Parcela*> doNo, outras;
        for (Parcela& p : parcelas_) {
            if (!tocaBaia(p.forma, p.pose)) continue;
            (p.fase == Fase::Entregar ? doNo : outras).push_back(&p);
        }
        if (doNo.empty()) return true;
        if (retirarUmaDe(doNo) || retirarUmaDe(outras)) continue;
        falhar("Arrumacao: as encomendas para " + noActual_ + " nao tem saida pela porta");
        return false;
    }
}

// Loaded parcels stay where they are when every stop can still unload in turn; otherwise everything in the
// bay comes out to be packed again.
bool Planeador::manterOuRetirarCarregadas() {
    std::vector<Parcela*> carregadas;
    for (Parcela& p : parcelas_) {
        if (p.fase != Fase::Entregar && carregada(p.forma, p.pose)) carregadas.push_back(&p);
    }
    std::stable_sort(carregadas.begin(), carregadas.end(),
                     [](const Parcela* a, const Parcela* b) { return a->paragem > b->paragem; });
    int ultimaParagem = -1;
    for (Parcela* p : carregadas) {
        p->fase = Fase::Colocada;
        p->ordemColocacao = colocadas_++;
        ultimaParagem = std::max(ultimaParagem, p->paragem);
    }
    bool coerente = manter_;
    for (int s = 0; s <= ultimaParagem && coerente; ++s) coerente = simularParagem(s, nullptr, {}, true);
    if (coerente) {
        manteve_ = !carregadas.empty();
        return true;
    }

    for (Parcela* p : carregadas) p->fase = Fase::PorCarregar;
    for (;;) {
        std::vector<Parcela*> naBaia;
        for (Parcela& p : parcelas_) {
            if (p.fase != Fase::Entregar && tocaBaia(p.forma, p.pose)) naBaia.push_back(&p);
        }
        if (naBaia.empty()) return true;
        if (!retirarUmaDe(naBaia)) {
            falhar("Arrumacao: ha encomendas presas dentro da baia");
            return false;
        }
    }
}

// Unloading of stop `paragem` with the placed parcels (and `extra` at `poseExtra`, when given): its parcels
// leave one by one, the last placed first, past those of later stops. With `guardar`, each parcel keeps the
// way out found.
bool Planeador::simularParagem(int paragem, const Parcela* extra, const Pose& poseExtra, bool guardar) {
    GrelhaCarga grelha = fixoSaida_;
    std::vector<Parcela*> restantes;
    for (Parcela& p : parcelas_) {
        if (p.fase != Fase::Colocada || p.paragem < paragem) continue;
        marcarPose(grelha, p.forma, p.pose, p.valor);
        if (p.paragem == paragem) restantes.push_back(&p);
    }
    if (extra && extra->paragem > paragem) marcarPose(grelha, extra->forma, poseExtra, extra->valor);
    std::stable_sort(restantes.begin(), restantes.end(), [](const Parcela* a, const Parcela* b) {
        return a->ordemColocacao > b->ordemColocacao;
    });
    while (!restantes.empty()) {
        bool saiu = false;
        for (auto it = restantes.begin(); it != restantes.end() && !saiu; ++it) {
            Parcela& q = **it;
            marcarPose(grelha, q.forma, q.pose, 0);
            buscaSimulacao_.desde(grelha, q.forma, q.pose);
            for (const int indice : buscaSimulacao_.ordem()) {
                if (!todaAEsquerda(q.forma, poseDe(indice), X_FORA)) continue;
                if (guardar) q.saida = buscaSimulacao_.caminhoAte(poseDe(indice));
                saiu = true;
                break;
            }
            if (saiu) {
                restantes.erase(it);
                break;
            }
            marcarPose(grelha, q.forma, q.pose, q.valor);
        }
        if (!saiu) return false;
    }
    return true;
}

// Places one parcel: the best place it can reach now that keeps a way out and blocks no earlier stop.
bool Planeador::colocar(Parcela& p) {
    GrelhaCarga grelha = real_;
    marcarPose(grelha, p.forma, p.pose, 0);
    busca_.desde(grelha, p.forma, p.pose);
    std::vector<Pose> lugares;
    for (const int indice : busca_.ordem()) {
        const Pose pose = poseDe(indice);
        if (carregada(p.forma, pose)) lugares.push_back(pose);
    }
    if (lugares.empty()) return false;

    GrelhaCarga saida = fixoSaida_;
    for (const Parcela& q : parcelas_) {
        if (q.fase == Fase::Colocada && q.paragem >= p.paragem) marcarPose(saida, q.forma, q.pose, q.valor);
    }
    buscaSaida_.ate(saida, p.forma, [&](const Pose& pose) { return todaAEsquerda(p.forma, pose, X_FORA); });
    std::erase_if(lugares, [&](const Pose& pose) { return !buscaSaida_.alcancada(pose); });
    std::stable_sort(lugares.begin(), lugares.end(), [&](const Pose& a, const Pose& b) {
        return valorLugar(p.forma, a) > valorLugar(p.forma, b);
    });
    if (lugares.size() > MAX_LUGARES_TENTADOS) lugares.resize(MAX_LUGARES_TENTADOS);

    for (const Pose& lugar : lugares) {
        std::vector<int> aVerificar;  // earlier stops whose way out this place crosses
        for (const Parcela& q : parcelas_) {
            if (q.fase == Fase::Colocada && q.paragem < p.paragem && cruza(p.forma, lugar, q) &&
                std::find(aVerificar.begin(), aVerificar.end(), q.paragem) == aVerificar.end())
                aVerificar.push_back(q.paragem);
        }
        const bool livre = std::all_of(aVerificar.begin(), aVerificar.end(),
                                       [&](int s) { return simularParagem(s, &p, lugar, false); });
        if (!livre) continue;
        p.saida = buscaSaida_.caminhoDesde(lugar);
        seguir(p, busca_.caminhoAte(lugar));
        for (const int s : aVerificar) simularParagem(s, &p, lugar, true);
        p.fase = Fase::Colocada;
        p.ordemColocacao = colocadas_++;
        return true;
    }
    return false;
}

// Loads the parcels one at a time, the latest stop first among those that can reach the bay now.
bool Planeador::carregar() {
    for (;;) {
        std::vector<Parcela*> pendentes;
        for (Parcela& p : parcelas_) {
            if (p.fase == Fase::PorCarregar) pendentes.push_back(&p);
        }
        if (pendentes.empty()) return true;
        std::stable_sort(pendentes.begin(), pendentes.end(),
                         [](const Parcela* a, const Parcela* b) { return a->paragem > b->paragem; });
        const auto colocada =
            std::find_if(pendentes.begin(), pendentes.end(), [&](Parcela* p) { return colocar(*p); });
        if (colocada == pendentes.end()) {
            falhar("Arrumacao: nao ha lugar na baia para a encomenda " +
                   pendentes.front()->encomenda->idEmissor);
            return false;
        }
    }
}

PlanoCarga Planeador::planear() {
    const bool ok = (noActual_.empty() || descarregarNoActual()) && manterOuRetirarCarregadas();
    if (ok) carregar();
    for (const Parcela& p : parcelas_)
        plano_.lugares.push_back({p.encomenda, p.pose.x, p.pose.y, 90 * p.pose.quarto});
    return std::move(plano_);
}

}  // namespace

PlanoCarga planearCarga(const Carga& baia, const std::vector<std::string>& paragens,
                        const std::string& noActual) {
    // Parcels a player left in the bay may leave too little room for the rest: then everything is packed
    // again from the start.
    Planeador primeiro(baia, paragens, noActual, true);
    PlanoCarga plano = primeiro.planear();
    if (plano.completo || !primeiro.manteveAlguma()) return plano;
    PlanoCarga deNovo = Planeador(baia, paragens, noActual, false).planear();
    return deNovo.completo ? std::move(deNovo) : std::move(plano);
}

const LugarCarga* lugarNoPlano(const PlanoCarga& plano, const Encomenda* peca) {
    for (const LugarCarga& lugar : plano.lugares) {
        if (lugar.peca == peca) return &lugar;
    }
    return nullptr;
}

bool aplicarPasso(const PassoCarga& passo) {
    const auto it = std::find(carga.pecas.begin(), carga.pecas.end(), passo.peca);
    if (!passo.peca || it == carga.pecas.end()) return false;
    Encomenda& peca = *passo.peca;
    carga.seleccionada = static_cast<int>(it - carga.pecas.begin()) + 1;
    carga.arrastando = false;
    if (passo.rodar) {
        const int esperada = (peca.orientacao + 90) % 360;
        rodarSeleccionada();
        return peca.orientacao == esperada;
    }
    if (std::abs(passo.x - peca.x) + std::abs(passo.y - peca.y) != 1) return false;  // one cell at a time
    moverSeleccionada(passo.x, passo.y);
    return peca.x == passo.x && peca.y == passo.y;
}

std::vector<std::string> ordemParagens(const Nodo* seguinte, const std::vector<Nodo*>& percurso,
                                       const Lista<Encomenda>& encomendas, const Grafo& grafo,
                                       const Nodo* origem) {
    std::vector<std::string> destinos;  // each destination once, in parcel order
    for (const auto& e : encomendas) {
        if (std::find(destinos.begin(), destinos.end(), e->destino) == destinos.end())
            destinos.push_back(e->destino);
    }
    std::vector<std::string> ordem;
    auto juntar = [&](const std::string& nome) {
        const bool destino = std::find(destinos.begin(), destinos.end(), nome) != destinos.end();
        if (destino && std::find(ordem.begin(), ordem.end(), nome) == ordem.end()) ordem.push_back(nome);
    };
    if (seguinte) juntar(seguinte->idNodo);
    for (const Nodo* n : percurso) {
        if (n) juntar(n->idNodo);
    }

    struct Resto {
        std::string nome;
        double distancia;  // negative: the destination names no junction
    };
    std::vector<Resto> resto;
    for (const std::string& d : destinos) {
        if (std::find(ordem.begin(), ordem.end(), d) != ordem.end()) continue;
        const Nodo* n = grafo.nodo(grafo.indiceNodo(d));
        const double distancia = !n       ? -1
                                 : origem ? std::hypot(n->posX - origem->posX, n->posY - origem->posY)
                                          : 0;
        resto.push_back({d, distancia});
    }
    std::stable_sort(resto.begin(), resto.end(), [](const Resto& a, const Resto& b) {
        if ((a.distancia < 0) != (b.distancia < 0)) return b.distancia < 0;
        return a.distancia < b.distancia;
    });
    for (const Resto& r : resto) ordem.push_back(r.nome);
    return ordem;
}

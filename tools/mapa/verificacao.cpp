// tools/mapa/verificacao.cpp — the checks of korva-mapa verificar, on top of the reader's own problems.
#include "verificacao.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "alcance.h"
#include "rota/rota.h"

namespace {

using Problemas = std::vector<ProblemaMapa>;

// The line of record i of a section, 0 when unknown.
int linhaDe(const MapaLido& mapa, Seccao seccao, size_t i) {
    // `mapa.linhas` holds one list of record lines per section, indexed by the section's number.
    // An index past the end of that list yields 0, the same line that whole-file problems use, so
    // the final sort places such a record's problems first.
    const auto& linhas = mapa.linhas[static_cast<size_t>(seccao)];
    return i < linhas.size() ? linhas[i] : 0;
}

// Records whose line already has a format problem carry no names worth checking again.
bool linhaComProblema(const MapaLido& mapa, int linha) {
    // Only the reader's own list is searched, and these checks write to a separate copy. A problem
    // added by one check therefore never makes a later check skip a record.
    return std::any_of(mapa.problemas.begin(), mapa.problemas.end(),
                       [linha](const ProblemaMapa& p) { return p.linha == linha; });
}

std::string citar(const std::string& nome) {
    return "'" + nome + "'";
}

// A name must come back from the route planner as the same text: a plain atom or a number without
// leading zeros once lower-cased.
void verificarNome(Problemas& problemas, int linha, const char* papel, const std::string& nome) {
    // The tests run on the lower-cased text, which is what the planner sees; the messages quote
    // the name as written. For example, "007" passes `nomeSimples` and is reported for its leading
    // zeros, while "0" alone passes because its size is 1.
    const std::string minusculas = emMinusculas(nome);
    // The three cases exclude one another, so each name gets at most one problem: the first fault
    // found.
    if (nome.empty()) {
        problemas.push_back({linha, std::string(papel) + " has an empty name"});
    } else if (!nomeSimples(minusculas)) {
        problemas.push_back({linha, std::string(papel) + " " + citar(nome) +
                                        " is not a plain atom (a letter, then letters, digits or _, or only "
                                        "digits): it goes to the planner quoted"});
    } else if (minusculas.size() > 1 && minusculas[0] == '0') {
        problemas.push_back({linha, std::string(papel) + " " + citar(nome) +
                                        " reads back as a number without its leading zeros"});
    }
}

// A delivery point's name is the label the player reads ("Bäckerei", "Café Central"): any text goes to the
// planner quoted and comes back the same, so only an empty name or a control byte is a fault.
void verificarNomeDePonto(Problemas& problemas, int linha, const std::string& nome) {
    if (nome.empty()) {
        problemas.push_back({linha, "delivery point has an empty name"});
        return;
    }
    // Reading bytes as unsigned char keeps UTF-8 letters such as "ä" (bytes of 0x80 and above) out
    // of the test. Only bytes below 0x20 and DEL count, and the name is reported once at the first
    // of them.
    for (unsigned char c : nome) {
        if (c < 0x20 || c == 0x7F) {
            problemas.push_back({linha, "delivery point " + citar(nome) + " holds a control character"});
            return;
        }
    }
}

// Every name that reaches the planner is checked, section by section, and records on a line the
// reader already faulted are skipped. A node that is a delivery point has its node name and its
// point label checked, both on the node's line.
void verificarNomes(const MapaLido& mapa, Problemas& problemas) {
    for (size_t i = 0; i < mapa.nodos.size(); ++i) {
        const int linha = linhaDe(mapa, Seccao::Nodos, i);
        if (linhaComProblema(mapa, linha)) continue;
        verificarNome(problemas, linha, "node", mapa.nodos[i]->idNodo);
        if (mapa.nodos[i]->pontoEntrega)
            verificarNomeDePonto(problemas, linha, mapa.nodos[i]->idPontoEntrega);
    }
    for (size_t i = 0; i < mapa.ramos.size(); ++i) {
        const int linha = linhaDe(mapa, Seccao::Ramos, i);
        if (!linhaComProblema(mapa, linha)) verificarNome(problemas, linha, "road", mapa.ramos[i]->idRamo);
    }
    for (size_t i = 0; i < mapa.restricoes.size(); ++i) {
        const int linha = linhaDe(mapa, Seccao::Restricoes, i);
        if (!linhaComProblema(mapa, linha))
            verificarNome(problemas, linha, "restriction kind", mapa.restricoes[i]->tipo);
    }
    for (size_t i = 0; i < mapa.encomendas.size(); ++i) {
        const int linha = linhaDe(mapa, Seccao::Encomendas, i);
        if (!linhaComProblema(mapa, linha))
            verificarNome(problemas, linha, "parcel", mapa.encomendas[i]->idEmissor);
    }
}

// Exact duplicates, and names that differ only in case (the knowledge base lower-cases them).
void verificarDuplicados(const MapaLido& mapa, Problemas& problemas) {
    // Each map takes a name to the index of its first record. When `emplace` finds a repeat it
    // returns false with an iterator to the first holder, and the first holder's line in the
    // message comes from that index.
    std::map<std::string, size_t> vistos;
    std::map<std::string, size_t> vistosMinusculas;
    std::map<std::string, size_t> pontos;
    for (size_t i = 0; i < mapa.nodos.size(); ++i) {
        const Nodo& nodo = *mapa.nodos[i];
        const int linha = linhaDe(mapa, Seccao::Nodos, i);
        if (linhaComProblema(mapa, linha)) continue;
        if (auto [it, novo] = vistos.emplace(nodo.idNodo, i); !novo) {
            problemas.push_back({linha, "duplicate node name " + citar(nodo.idNodo) + " (first on line " +
                                            std::to_string(linhaDe(mapa, Seccao::Nodos, it->second)) + ")"});
        } else if (auto [it2, novo2] = vistosMinusculas.emplace(emMinusculas(nodo.idNodo), i); !novo2) {
            problemas.push_back({linha, "node name " + citar(nodo.idNodo) + " differs only in case from " +
                                            citar(mapa.nodos[it2->second]->idNodo) + " (line " +
                                            std::to_string(linhaDe(mapa, Seccao::Nodos, it2->second)) + ")"});
        }
        if (nodo.pontoEntrega) {
            // Point labels are compared lower-cased and on their own, apart from the node name. A
            // point is still checked when its node name was a duplicate.
            if (auto [it3, novo3] = pontos.emplace(emMinusculas(nodo.idPontoEntrega), i); !novo3) {
                problemas.push_back({linha, "delivery point " + citar(nodo.idPontoEntrega) +
                                                " is also the delivery point of node " +
                                                citar(mapa.nodos[it3->second]->idNodo) +
                                                ": parcels for it are delivered at the first one"});
            }
        }
    }
}

void verificarLigacoes(const MapaLido& mapa, Problemas& problemas) {
    for (size_t i = 0; i < mapa.ramos.size(); ++i) {
        const Ramo& ramo = *mapa.ramos[i];
        const int linha = linhaDe(mapa, Seccao::Ramos, i);
        if (linhaComProblema(mapa, linha)) continue;
        // A negative index marks an end whose name matched no node. Each end is tested separately,
        // so a road with both ends unknown gets two problems.
        if (ramo.indiceNodo1 < 0)
            problemas.push_back({linha, "road " + citar(ramo.idRamo) + " starts at " + citar(ramo.idNodo1) +
                                            ", which is no node"});
        if (ramo.indiceNodo2 < 0)
            problemas.push_back({linha, "road " + citar(ramo.idRamo) + " ends at " + citar(ramo.idNodo2) +
                                            ", which is no node"});
    }
    // The set takes the roads from every line, including faulted ones. A restriction is therefore
    // not blamed when its road exists but was itself reported.
    std::set<std::string> ramos;
    for (const auto& ramo : mapa.ramos) ramos.insert(ramo->idRamo);
    for (size_t i = 0; i < mapa.restricoes.size(); ++i) {
        const Restricao& r = *mapa.restricoes[i];
        const int linha = linhaDe(mapa, Seccao::Restricoes, i);
        if (!linhaComProblema(mapa, linha) && !ramos.count(r.idRamo))
            problemas.push_back({linha, "restriction on " + citar(r.idRamo) + ", which is no road"});
    }
    for (size_t i = 0; i < mapa.encomendas.size(); ++i) {
        const Encomenda& e = *mapa.encomendas[i];
        const int linha = linhaDe(mapa, Seccao::Encomendas, i);
        if (linhaComProblema(mapa, linha)) continue;
        // Each parcel looks up the first node whose name matches its destination exactly, by a
        // linear search.
        const auto destino = std::find_if(mapa.nodos.begin(), mapa.nodos.end(),
                                          [&e](const auto& n) { return n->idNodo == e.destino; });
        if (destino == mapa.nodos.end()) {
            problemas.push_back({linha, "parcel " + citar(e.idEmissor) + " is bound for " + citar(e.destino) +
                                            ", which is no node"});
        } else if (!(*destino)->pontoEntrega) {
            problemas.push_back(
                {linha, "parcel " + citar(e.idEmissor) + " is bound for node " + citar(e.destino) +
                            ", which is not a delivery point: the truck never stops there, so "
                            "the map cannot be won"});
        }
    }
}

// Flat discs of radius `raio` at each junction: they must keep apart in plan.
void verificarDiscos(const MapaLido& mapa, Problemas& problemas) {
    // Each pair is checked once, with i < j, and the problem goes on the later node's line.
    // Example: nodes at (0,0) and (3,4) are 5 apart; radii 2 and 3 sum to 5 and are reported as
    // touching, while radii 2 and 2 sum to 4 and pass.
    for (size_t j = 0; j < mapa.nodos.size(); ++j) {
        const Nodo& b = *mapa.nodos[j];
        for (size_t i = 0; i < j; ++i) {
            const Nodo& a = *mapa.nodos[i];
            const double distancia = std::hypot(double(b.posX) - a.posX, double(b.posY) - a.posY);
            const double raios = double(a.raio) + b.raio;
            if (distancia > raios) continue;
            problemas.push_back(
                {linhaDe(mapa, Seccao::Nodos, j), "junction disc of " + citar(b.idNodo) +
                                                      (distancia == raios ? " touches" : " overlaps") +
                                                      " the disc of " + citar(a.idNodo) + " (line " +
                                                      std::to_string(linhaDe(mapa, Seccao::Nodos, i)) + ")"});
        }
    }
}

// Delivery points that no route from the start can reach when the game starts: the map cannot be won.
void verificarAlcance(const MapaLido& mapa, Problemas& problemas) {
    // Each unreachable point gives one problem, on the line of its parcel `p.encomenda`. The time
    // comes from the first clock, so hour 8 and minute 5 print as "8:05".
    for (const PontoInalcancavel& p : pontosInalcancaveis(mapa)) {
        const Relogio& relogio = *mapa.relogios[0];
        char hora[16];
        std::snprintf(hora, sizeof hora, "%d:%02d", relogio.hora, relogio.minuto);
        problemas.push_back({linhaDe(mapa, Seccao::Encomendas, p.encomenda),
                             "no route from the start node " + citar(mapa.camioes[0]->noInicio) +
                                 " reaches the delivery point " + citar(p.ponto) + " at " + citar(p.nodo) +
                                 " at " + hora + " with its parcels on board: the map cannot be won"});
    }
}

// The knowledge base writes "_" for the value of a restriction at a road's fim end: a width, height, weight
// or speed limit there never reaches the planner. (Explosive and flammable closures take no value.)
void verificarValoresNoFim(const MapaLido& mapa, Problemas& problemas) {
    for (size_t i = 0; i < mapa.restricoes.size(); ++i) {
        const Restricao& r = *mapa.restricoes[i];
        const int linha = linhaDe(mapa, Seccao::Restricoes, i);
        // Skipped are restrictions at the inicio end, the value -1, the two closure kinds, and
        // lines the reader faulted.
        if (r.inicio || r.valor == -1 || r.tipo == "explosivo" || r.tipo == "inflamavel" ||
            linhaComProblema(mapa, linha))
            continue;
        char valor[32];
        // `%g` prints the shortest form, so 3.5 becomes "3.5" and 40.0 becomes "40".
        std::snprintf(valor, sizeof valor, "%g", r.valor);
        problemas.push_back({linha, "restriction " + r.tipo + " on " + citar(r.idRamo) +
                                        " at its fim end carries " + valor +
                                        ", which the planner never gets (the value at fim is written _): put "
                                        "the limit at inicio on a road drawn the other way, or write -1"});
    }
}

void verificarArranque(MapaLido& mapa, Problemas& problemas) {
    // The problem goes on the line of the first parcel past the limit. For example, with a limit
    // of 10 and 12 parcels, it is the line of the 11th parcel.
    if (mapa.encomendas.size() > MAX_ENCOMENDAS) {
        problemas.push_back({linhaDe(mapa, Seccao::Encomendas, MAX_ENCOMENDAS),
                             std::to_string(mapa.encomendas.size()) + " parcels: the bay holds at most " +
                                 std::to_string(MAX_ENCOMENDAS)});
    }
    // The game's own verdict, without the parcel count that is reported above.
    Lista<Encomenda> excesso;
    // The surplus is moved off the back so that `motivoMapaInjogavel` sees at most MAX_ENCOMENDAS
    // parcels. `excesso` works as a stack: the restore loop pushes back the lowest index first, so
    // the parcels return in their original order.
    while (mapa.encomendas.size() > MAX_ENCOMENDAS) {
        excesso.push_back(std::move(mapa.encomendas.back()));
        mapa.encomendas.pop_back();
    }
    const std::string motivo = motivoMapaInjogavel(mapa);
    while (!excesso.empty()) {
        mapa.encomendas.push_back(std::move(excesso.back()));
        excesso.pop_back();
    }
    if (!motivo.empty()) problemas.push_back({0, "the game cannot start this map: " + motivo});
}

}  // namespace

std::vector<ProblemaMapa> verificarMapa(MapaLido& mapa) {
    // The list starts from the reader's own problems. The per-record checks run only when
    // `mapa.aberto` is set, while the start check always runs.
    Problemas problemas = mapa.problemas;
    if (mapa.aberto) {
        verificarNomes(mapa, problemas);
        verificarDuplicados(mapa, problemas);
        verificarLigacoes(mapa, problemas);
        verificarDiscos(mapa, problemas);
        verificarAlcance(mapa, problemas);
        verificarValoresNoFim(mapa, problemas);
    }
    verificarArranque(mapa, problemas);
    // The sort is stable, so problems on one line keep the order they were added: the reader's
    // first, then each check in call order.
    std::stable_sort(problemas.begin(), problemas.end(),
                     [](const ProblemaMapa& a, const ProblemaMapa& b) { return a.linha < b.linha; });
    return problemas;
}

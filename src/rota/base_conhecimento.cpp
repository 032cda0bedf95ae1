// rota/base_conhecimento.cpp — writes the loaded map as the Prolog facts of "bc.pl" for the route planner.
//
// The layout is fixed line for line (the rule file and map authors read it). Names go out lower-cased and,
// unless they already read as a plain atom or a number, as quoted atoms, so no map can smuggle Prolog text
// into the file; the plate is always quoted.
#include "base_conhecimento.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "nomes_prolog.h"

namespace {

const std::string TRACO_LONGO = "%" + std::string(84, '-');
const std::string TRACO_MEDIO = "%" + std::string(59, '-');
const std::string TRACO_CURTO = "%" + std::string(72, '-');
const std::string TRACO_CAMIAO = "%" + std::string(77, '-');

// A value the way an output stream with default settings writes it: %g with 6 significant digits, with a
// '.' whatever the C locale says.
std::string numero(double valor) {
    char texto[64];
    const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::general, 6);
    if (erro != std::errc()) return "0";
    return std::string(texto, fim);
}

// Straight-line distance in three dimensions, every step in 32-bit floats as the planner has always seen it.
float distancia(const Nodo& a, const Nodo& b) {
    const float dx = b.posX - a.posX;
    const float dy = b.posY - a.posY;
    const float dz = b.posZ - a.posZ;
    const float soma = dx * dx + dy * dy + dz * dz;
    return std::sqrt(soma);
}

void escreverCabecalho(std::ofstream& f) {
    f << TRACO_LONGO << '\n'
      << "% kick-off p/KORVA e VESKO\n"
      << TRACO_LONGO << '\n'
      << ":-dynamic nodo/4,ramo/4.\n"
      << ":-dynamic restricao/6,ponto_entrega/2,camiao/5,encomenda/3,relogio/2.\n"
      << TRACO_LONGO
      << '\n'
      // "Caracterização" in Latin-1: c-cedilla E7, a-tilde E3.
      << "% Caracteriza\xE7\xE3o grafo\n"
      << TRACO_LONGO << '\n';
}

void escreverNodos(std::ofstream& f, const Lista<Nodo>& nodos) {
    f << TRACO_MEDIO << '\n' << "% nodo(IdNodo,PosX,PosY)\n" << TRACO_MEDIO << '\n';
    for (const auto& nodo : nodos) {
        f << "nodo(" << nomeProlog(nodo->idNodo) << ',' << numero(nodo->posX) << ',' << numero(nodo->posY)
          << ',' << numero(nodo->posZ) << ").\n";
    }
}

// A road whose end names no node of the map cannot be driven and has no length: it is left out.
void escreverRamos(std::ofstream& f, const Lista<Nodo>& nodos, const Lista<Ramo>& ramos) {
    f << TRACO_MEDIO << '\n' << "% ramo(IdRamo,IdNodo1,IdNodo2,Distancia)\n" << TRACO_MEDIO << '\n';
    const auto noIndice = [&nodos](int32_t i) -> const Nodo* {
        return i >= 0 && static_cast<size_t>(i) < nodos.size() ? nodos[static_cast<size_t>(i)].get()
                                                               : nullptr;
    };
    for (const auto& ramo : ramos) {
        const Nodo* a = noIndice(ramo->indiceNodo1);
        const Nodo* b = noIndice(ramo->indiceNodo2);
        if (!a || !b) continue;
        f << "ramo(" << nomeProlog(ramo->idRamo) << ',' << nomeProlog(a->idNodo) << ','
          << nomeProlog(b->idNodo) << ',' << numero(distancia(*a, *b)) << ").\n";
    }
}

void escreverRestricoes(std::ofstream& f, const Lista<Restricao>& restricoes) {
    f << TRACO_MEDIO << '\n'
      << "% restricao(IdRamo,InicoOuFim,Tipo,Valor,Hora,Minuto)\n"
      << "%\n"
      << "% Tipo: velocidade, largura, altura, explosivo, inflamavel, peso, ...\n"
      << TRACO_MEDIO << '\n';
    for (const auto& r : restricoes) {
        f << "restricao(" << nomeProlog(r->idRamo) << ',' << (r->inicio ? "inicio" : "fim") << ','
          << nomeProlog(r->tipo);
        if (r->inicio && r->valor != -1) {
            f << ',' << numero(r->valor) << ',';
        } else {
            f << ",_,";
        }
        f << r->hora << ',' << r->minuto << ").\n";
    }
}

void escreverPontosEntrega(std::ofstream& f, const Lista<Nodo>& nodos) {
    f << TRACO_CURTO << '\n'
      << "% ponto_entrega(IdPontoEntrega,IdNodo)\n"
      << "% - IdNodo: define qual o nodo do grafo em que se localiza a ponto_entrega\n"
      << TRACO_CURTO << '\n';
    for (const auto& nodo : nodos) {
        if (!nodo->pontoEntrega) continue;
        f << "ponto_entrega(" << nomeProlog(nodo->idPontoEntrega) << ',' << nomeProlog(nodo->idNodo)
          << ").\n";
    }
}

void escreverCamioes(std::ofstream& f, const Lista<Camiao>& camioes) {
    f << TRACO_CAMIAO << '\n'
      << "% camiao(Matricula,NoInicio,Peso,Largura, Altura,VelocidadeMax)\n"
      << TRACO_CAMIAO << '\n';
    for (const auto& c : camioes) {
        f << "camiao(" << atomoCitado(emMinusculas(c->matricula)) << ", " << nomeProlog(c->noInicio) << ','
          << numero(c->peso) << ", " << numero(c->largura) << ", " << numero(c->altura) << ", "
          << numero(c->velocidadeMax) << ").\n";
    }
}

void escreverEncomendas(std::ofstream& f, const Lista<Nodo>& nodos, const Lista<Encomenda>& encomendas) {
    f << TRACO_CURTO << '\n' << "% encomenda(IdEmissor,Tipo,PontoEntrega)\n" << TRACO_CURTO << '\n';
    for (const auto& e : encomendas) {
        const char* tipos = e->inflamavel ? (e->explosivo ? "[inflamavel,explosivo]" : "[inflamavel]")
                                          : (e->explosivo ? "[explosivo]" : "[]");
        // The last node of that name gives the delivery point; with none, the destination itself.
        const std::string* ponto = &e->destino;
        for (const auto& nodo : nodos) {
            if (nodo->idNodo == e->destino) ponto = &nodo->idPontoEntrega;
        }
        f << "encomenda(" << nomeProlog(e->idEmissor) << ',' << tipos << ',' << nomeProlog(*ponto) << ").\n";
    }
}

void escreverRelogios(std::ofstream& f, const Lista<Relogio>& relogios) {
    f << TRACO_CURTO << '\n' << "% relogio(Hora,Minuto)\n" << TRACO_CURTO << '\n';
    for (const auto& r : relogios) f << "relogio(" << r->hora << ',' << r->minuto << ").\n";
}

}  // namespace

void exportarBaseConhecimento(const std::string& ficheiroBase, const Lista<Nodo>& nodos,
                              const Lista<Ramo>& ramos, const Lista<Restricao>& restricoes,
                              const Lista<Camiao>& camioes, const Lista<Encomenda>& encomendas,
                              const Lista<Relogio>& relogios) {
    std::ofstream f(ficheiroBase, std::ios::out | std::ios::trunc);
    if (!f) return;
    escreverCabecalho(f);
    escreverNodos(f, nodos);
    escreverRamos(f, nodos, ramos);
    escreverRestricoes(f, restricoes);
    escreverPontosEntrega(f, nodos);
    escreverCamioes(f, camioes);
    escreverEncomendas(f, nodos, encomendas);
    escreverRelogios(f, relogios);
}

void escreverBaseConhecimento(const MapaLido& mapa, const std::string& ficheiroBase) {
    exportarBaseConhecimento(ficheiroBase, mapa.nodos, mapa.ramos, mapa.restricoes, mapa.camioes,
                             mapa.encomendas, mapa.relogios);
}

void carregarMapa(const FicheirosMapa& ficheiros, Lista<Nodo>& nodos, Lista<Ramo>& ramos,
                  Lista<Restricao>& restricoes, Lista<Camiao>& camioes, Lista<Encomenda>& encomendas,
                  Lista<Relogio>& relogios, Lista<Meteorologia>& meteorologia) {
    if (ficheiros.ficheiroMapa.empty() || ficheiros.ficheiroBase.empty()) throw ErroFicheirosMapa();
    MapaLido mapa = lerMapa(ficheiros.ficheiroMapa);
    escreverBaseConhecimento(mapa, ficheiros.ficheiroBase);
    instalarMapa(std::move(mapa), nodos, ramos, restricoes, camioes, encomendas, relogios, meteorologia);
}

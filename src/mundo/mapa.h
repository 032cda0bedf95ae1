// mundo/mapa.h — the map file reader: seven sections of comma-separated lines become the world records.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "mundo.h"

// Splits `texto` at every `separador`. A trailing separator (or an empty text) gives no empty last field.
std::vector<std::string> dividirCampos(const std::string& texto, char separador);
// Removes the blanks " \f\n\r\t\v" from both ends.
std::string aparar(const std::string& texto);

// Whole number the way atoi reads it (sign, digits, stop at the first other byte), saturated to 32 bits.
int32_t lerInteiro(const std::string& texto);
// Decimal the way atof reads it; no number gives 0.
double lerDecimal(const std::string& texto);
// A flag is true unless its text is exactly "0".
bool lerFlag(const std::string& texto);

// The two names handed to the loader: the map file and the knowledge base to write ("bc.pl").
struct FicheirosMapa {
    std::string ficheiroMapa;
    std::string ficheiroBase;
};

// Raised by carregarMapa when a file name is missing.
class ErroFicheirosMapa : public std::runtime_error {
  public:
    ErroFicheirosMapa() : std::runtime_error("Nome de ficheiros em falta.") {}
};

enum class Seccao { Nodos, Ramos, Restricoes, Camioes, Encomendas, Relogios, Meteorologia };
inline constexpr int NUM_SECCOES = 7;
const char* nomeSeccao(Seccao seccao);

// Something a map author should fix, at a 1-based line of the file (0 when it concerns the whole file).
struct ProblemaMapa {
    int linha = 0;
    std::string texto;
};

// A map as read from its file, before it is handed to the game: records in file order, already linked.
struct MapaLido {
    Lista<Nodo> nodos;
    Lista<Ramo> ramos;
    Lista<Restricao> restricoes;
    Lista<Camiao> camioes;
    Lista<Encomenda> encomendas;
    Lista<Relogio> relogios;
    Lista<Meteorologia> meteorologia;

    bool aberto = false;                               // the file could be opened
    std::vector<ProblemaMapa> problemas;               // format problems met while reading
    std::array<std::vector<int>, NUM_SECCOES> linhas;  // line number of every record, per section
};

// Reads and links a map file. Never throws on file content: whatever is malformed is noted in `problemas`.
MapaLido lerMapa(const std::string& caminho);
// The same from a map's text held in memory.
MapaLido lerMapaDeTexto(const std::string& conteudo);

// The most parcels a game can carry: the bay has 27 starting slots.
inline constexpr size_t MAX_ENCOMENDAS = 27;

// Why a game cannot start on this map (no truck or clock, an unknown start node, too many parcels...), or an
// empty text when it can. A map without weather starts under a clear sky.
std::string motivoMapaInjogavel(const MapaLido& mapa);

// Hands a map that was read to the game's lists (previous records discarded). The knowledge base is written
// apart (route/base_conhecimento.h), by whoever starts the map.
void instalarMapa(MapaLido&& mapa, Lista<Nodo>& nodos, Lista<Ramo>& ramos, Lista<Restricao>& restricoes,
                  Lista<Camiao>& camioes, Lista<Encomenda>& encomendas, Lista<Relogio>& relogios,
                  Lista<Meteorologia>& meteorologia);

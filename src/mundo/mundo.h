// mundo/mundo.h — the records a city map becomes, and the road graph that holds its junctions and roads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A colour used directly as OpenGL components (each meaningful as 0 or 1 in map files).
struct Cor {
    float r = 0, g = 0, b = 0;
};

// Colour of a parcel whose destination names no junction of the map.
inline constexpr Cor COR_SEM_DESTINO{0.5f, 0.5f, 0.5f};

// A junction: a flat disc of radius `raio` at the node's height. Coordinates are whole map units.
struct Nodo {
    float posX = 0, posY = 0, posZ = 0;
    float raio = 0;
    Cor cor;
    std::string idNodo;
    std::string idPontoEntrega;  // delivery-point name, shown as the junction's label
    bool pontoEntrega = false;
};

// A road stored from node 1 to node 2. An end that names no node keeps index -1.
struct Ramo {
    std::string idRamo;
    std::string idNodo1;
    std::string idNodo2;
    int32_t indiceNodo1 = -1;
    int32_t indiceNodo2 = -1;
    float largura = 1;  // road width in map units
};

// A restriction at the start (`inicio`) or end of a road; only the route planner gives it meaning.
struct Restricao {
    std::string idRamo;
    std::string tipo;
    int32_t hora = 0;
    int32_t minuto = 0;
    bool inicio = false;
    double valor = 0;  // -1 means "no value"
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// A truck; element 0 of the truck list is the player's.
struct Camiao {
    Vec3 posicao;           // map units, written by driving
    double inclinacao = 0;  // pitch in degrees on a slope
    double rumo = 0;        // yaw in degrees: faces (-sin r, cos r)
    std::string matricula;
    std::string noInicio;
    double peso = 0, largura = 0, altura = 0;
    double velocidade = 0;          // map units per 50 ms tick
    double limiteVelocidade = 0.1;  // upper bound of `velocidade`
    double velocidadeMax = 0;       // from the map; only exported to the planner
};

// One cell of a parcel's piece: offset from the piece's reference cell and the piece's colour.
struct Celula {
    int dx = 0, dy = 0;
    float r = 0, g = 0, b = 0;
};

// A parcel; also the record of the bay's grey blocks (forma 8).
struct Encomenda {
    std::string idEmissor;
    std::string destino;
    bool explosivo = false;
    bool inflamavel = false;
    bool dentro = false;  // every cell lies inside the cargo bay
    int x = 0, y = 0;     // bay cell of the reference cell
    Cor cor = COR_SEM_DESTINO;
    std::array<Celula, 4> celulas{};
    int orientacao = 0;   // degrees: 0, 90, 180 or 270
    int forma = 1;        // shape 1..8
    int valorGrelha = 1;  // value written into the bay grid: 5 flammable, 1 other parcel, 9 block
};

// Fills `celulas` from `forma`, `orientacao` and `cor`. A shape outside 1..8 is laid out as a single-cell
// block.
void calcularCelulas(Encomenda& encomenda);

struct Relogio {
    int32_t hora = 0;
    int32_t minuto = 0;
};

struct Meteorologia {
    bool reservado = false;
    bool nublado = false;
};

template <typename T>
using Lista = std::vector<std::unique_ptr<T>>;

// Index of the first node whose lower-cased name, or whose exact name, equals `nome`; -1 when none.
int32_t procurarNodo(const Lista<Nodo>& nodos, const std::string& nome);

// The road graph of the loaded map. Indices into `nodos` are how roads refer to junctions.
struct Grafo {
    Lista<Nodo> nodos;
    Lista<Ramo> ramos;

    int32_t indiceNodo(const std::string& nome) const { return procurarNodo(nodos, nome); }
    // Index of the first road stored from node i to node j; -1 when none.
    int32_t indiceRamo(int32_t i, int32_t j) const;

    // The node at index i, or nullptr when i is out of range (roads with an unknown end carry -1).
    Nodo* nodo(int32_t i) const {
        return i >= 0 && static_cast<size_t>(i) < nodos.size() ? nodos[static_cast<size_t>(i)].get()
                                                               : nullptr;
    }
};

// Lower-cases A..Z only, byte by byte, as the knowledge base and the node lookup do.
std::string emMinusculas(std::string texto);

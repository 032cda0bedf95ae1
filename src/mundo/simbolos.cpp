// mundo/simbolos.cpp — delivery point shapes, numbered in node order.
#include "simbolos.h"

#include "mundo.h"

int32_t simboloDoNodo(const Grafo& grafo, int32_t i) {
    const Nodo* alvo = grafo.nodo(i);
    if (!alvo || !alvo->pontoEntrega) return -1;
    int32_t antes = 0;
    for (int32_t k = 0; k < i; ++k)
        if (grafo.nodos[static_cast<size_t>(k)]->pontoEntrega) ++antes;
    return antes % NUM_SIMBOLOS;
}

int32_t simboloDoDestino(const Grafo& grafo, const std::string& destino) {
    // The map loader colours a parcel by the first node of that exact name; the shape follows the same node.
    for (size_t k = 0; k < grafo.nodos.size(); ++k)
        if (grafo.nodos[k]->idNodo == destino) return simboloDoNodo(grafo, static_cast<int32_t>(k));
    return -1;
}

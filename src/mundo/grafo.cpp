// mundo/grafo.cpp — the two lookups of the road graph.
#include "mundo.h"

// Lowercases ASCII letters only; every other byte is left unchanged.
std::string emMinusculas(std::string texto) {
    for (char& c : texto) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return texto;
}

// Returns the first node whose id equals `nome` exactly, or whose ASCII-lowercased id does; -1 if
// none. So a lowercase `nome` finds an id in any case.
int32_t procurarNodo(const Lista<Nodo>& nodos, const std::string& nome) {
    for (size_t i = 0; i < nodos.size(); ++i) {
        const std::string& id = nodos[i]->idNodo;
        if (emMinusculas(id) == nome || id == nome) return static_cast<int32_t>(i);
    }
    return -1;
}

// Directed lookup: only a road stored from `i` to `j` matches, never one from `j` to `i`. Returns
// -1 if none.
int32_t Grafo::indiceRamo(int32_t i, int32_t j) const {
    for (size_t r = 0; r < ramos.size(); ++r) {
        if (ramos[r]->indiceNodo1 == i && ramos[r]->indiceNodo2 == j) return static_cast<int32_t>(r);
    }
    return -1;
}

// mundo/nomes_lugares.cpp — the names a player reads for junctions and parcel destinations.
#include "nomes_lugares.h"

#include <algorithm>

std::string nomeLugar(const Nodo& n) {
    // A delivery point without a name falls back to "cruzamento", so the map's internal node id is
    // never shown.
    if (!n.pontoEntrega || n.idPontoEntrega.empty()) return NOME_CRUZAMENTO;
    std::string nome = n.idPontoEntrega;
    std::replace(nome.begin(), nome.end(), '_', ' ');
    return nome;
}

std::string nomeDestino(const Grafo& grafo, const std::string& destino) {
    // An unknown id gives index -1, which nodo turns into nullptr, selecting the fallback text.
    const Nodo* n = grafo.nodo(grafo.indiceNodo(destino));
    return n ? nomeLugar(*n) : "destino desconhecido";
}

std::string nomeMapaLegivel(const std::string& nomeFicheiro) {
    std::string nome = nomeFicheiro;
    // Only underscores change: "porto_noite" becomes "porto noite", and any folder or extension is
    // kept.
    std::replace(nome.begin(), nome.end(), '_', ' ');
    return nome;
}

// tests/mundo/nomes_lugares_test.cpp — the names a player reads for junctions and parcel destinations.
#include <gtest/gtest.h>

#include <memory>

#include "mundo/mundo.h"

namespace {

Nodo nodo(const std::string& id, const std::string& ponto, bool entrega) {
    Nodo n;
    n.idNodo = id;
    n.idPontoEntrega = ponto;
    n.pontoEntrega = entrega;
    return n;
}

TEST(NomesLugares, ADeliveryPointReadsAsTheMapSpellsItAndAnyOtherJunctionAsCruzamento) {
    const struct {
        Nodo n;
        std::string nome;
    } casos[] = {
        {nodo("largo", "padaria", true), "padaria"},
        {nodo("b3", "mercado_velho", true), "mercado velho"},  // an underscore reads as a space
        {nodo("e1", "serração", true), "serração"},            // accents kept as they are
        {nodo("c3", "c3", false), "cruzamento"},               // never the junction's id
        {nodo("igreja", "igreja", false), "cruzamento"},       // a plain junction, whatever its field says
        {nodo("x", "", true), "cruzamento"},                   // a delivery point without a name
    };
    for (const auto& k : casos) EXPECT_EQ(nomeLugar(k.n), k.nome) << k.n.idNodo;
}

TEST(NomesLugares, AParcelsDestinationIsFoundByItsJunctionsId) {
    Grafo grafo;
    grafo.nodos.push_back(std::make_unique<Nodo>(nodo("largo", "padaria", true)));
    grafo.nodos.push_back(std::make_unique<Nodo>(nodo("c1", "c1", false)));
    EXPECT_EQ(nomeDestino(grafo, "largo"), "padaria");
    EXPECT_EQ(nomeDestino(grafo, "c1"), "cruzamento");
    EXPECT_EQ(nomeDestino(grafo, "nenhum"), "destino desconhecido");
}

TEST(NomesLugares, AMapsNameReadsWithSpacesForItsUnderscores) {
    EXPECT_EQ(nomeMapaLegivel("porto_noite"), "porto noite");
    EXPECT_EQ(nomeMapaLegivel("serra_nublada_2"), "serra nublada 2");
    EXPECT_EQ(nomeMapaLegivel("aldeia"), "aldeia");
    EXPECT_EQ(nomeMapaLegivel(""), "");
}

}  // namespace

// rota/base_conhecimento.h — writes the loaded map as the Prolog facts the route planner consults ("bc.pl").
#pragma once

#include <string>

#include "mundo/mundo.h"

// Creates or truncates `ficheiroBase` and writes every fact of the map. A file that cannot be written is
// silently skipped: a later route query then finds no route.
void exportarBaseConhecimento(const std::string& ficheiroBase, const Lista<Nodo>& nodos,
                              const Lista<Ramo>& ramos, const Lista<Restricao>& restricoes,
                              const Lista<Camiao>& camioes, const Lista<Encomenda>& encomendas,
                              const Lista<Relogio>& relogios);

// Writes the knowledge base of a map that was read: the same bytes a map load writes.
void escreverBaseConhecimento(const MapaLido& mapa, const std::string& ficheiroBase);

// Loads a map into the given lists (previous records discarded), links names to indices and writes the
// knowledge base. Throws ErroFicheirosMapa before touching anything when a file name is empty.
void carregarMapa(const FicheirosMapa& ficheiros, Lista<Nodo>& nodos, Lista<Ramo>& ramos,
                  Lista<Restricao>& restricoes, Lista<Camiao>& camioes, Lista<Encomenda>& encomendas,
                  Lista<Relogio>& relogios, Lista<Meteorologia>& meteorologia);

// route/base_conhecimento.h — writes the loaded map as the Prolog facts the route planner consults ("bc.pl").
#pragma once

#include <string>

#include "world/mundo.h"

// Creates or truncates `ficheiroBase` and writes every fact of the map. A file that cannot be written is
// silently skipped: a later route query then finds no route.
void exportarBaseConhecimento(const std::string& ficheiroBase, const Lista<Nodo>& nodos,
                              const Lista<Ramo>& ramos, const Lista<Restricao>& restricoes,
                              const Lista<Camiao>& camioes, const Lista<Encomenda>& encomendas,
                              const Lista<Relogio>& relogios);

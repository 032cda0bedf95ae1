// rota/gps.h — the GPS: asks the Prolog route planner for the route from the truck's node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "int386w.h"
#include "mundo/mundo.h"

// The planner's route from `inicio` as nodes of `grafo`, into `percurso`, and the delivery points that route
// leaves out because it cannot reach them into `fora` (names as the planner wrote them). False (and both
// untouched) when no route comes back: the planner's "!" line, an empty list, a short answer or a name that
// is no node of the map.
bool percursoDoGps(int32_t minutos, Int386w& prolog, const Nodo& inicio, const Lista<Encomenda>& entregues,
                   const Grafo& grafo, std::vector<Nodo*>& percurso, std::vector<std::string>& fora);
// Prints the line "GPS não retornou nenhum nó".
void avisarSemPercurso();
// Prints one line naming the delivery points a route leaves out; nothing when there are none.
void avisarInalcancaveis(const std::vector<std::string>& pontos);

// Consults "exemplo.pl" from the working directory and "bc.pl" from the game's writing folder, withdraws the
// delivered parcels, asks for the route from `inicio` at game minute `minutos` and returns the names on the
// answer's third line, as the engine wrote them (quoted atoms stay quoted). Empty when the answer has fewer
// than three lines. The whole answer text goes to `resposta` when given (map tools show the planner's reason
// from it).
std::vector<std::string> pedirPercurso(int32_t minutos, Int386w& prolog, const Nodo& inicio,
                                       const Lista<Encomenda>& entregues, std::string* resposta = nullptr);

// The delivery points that the planner's route leaves out because it cannot reach them: the names on the
// line after the route (a list like the route's), as the engine wrote them. Empty when that line is missing
// or is no list.
std::vector<std::string> pontosInalcancaveis(const std::string& resposta);

// Sends one goal (text ending in ".\n") and drops its answer.
void executarObjectivo(Int386w& prolog, const std::string& objectivo);

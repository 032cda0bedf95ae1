// route/gps.h — the "GPS": asks the Prolog route planner for the route from the truck's node.
#pragma once

#include <string>
#include <vector>

#include "route/int386w.h"
#include "world/mundo.h"

// Replaces `percurso` with the planner's route from the truck's node, or prints "GPS não retornou nenhum nó".
void consultarGps();
// The node names of the route from `inicio` at game minute `minutos`, after withdrawing delivered parcels.
std::vector<std::string> pedirPercurso(int32_t minutos, Int386w& prolog, const Nodo& inicio,
                                       const Lista<Encomenda>& entregues);
// Sends one goal and ignores its answer.
void executarObjectivo(Int386w& prolog, const std::string& objectivo);

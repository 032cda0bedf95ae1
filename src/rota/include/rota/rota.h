// rota/rota.h — the face of rota: the route planner: the Prolog engine, the knowledge base and the GPS. The
// only header other folders include; the rest of src/rota is private to it (its include folder is not on
// their path).
#pragma once

// clang-format off
#include "../../int386w.h"  // the engine
#include "../../base_conhecimento.h"  // the knowledge-base writer (bc.pl)
#include "../../nomes_prolog.h"  // how map names become Prolog atoms
#include "../../gps.h"  // the GPS query
#include "../../qualidade_percurso.h"  // a route's quality
// clang-format on

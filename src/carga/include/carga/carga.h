// carga/carga.h — the face of carga: the cargo bay's record and rules. The only header other folders include;
// the rest of src/carga is private to it (its include folder is not on their path).
#pragma once

// clang-format off
#include "../../carga.h"  // the bay record, its moves, loading and unloading
#include "../../paragem.h"  // a stop's bay work
#include "../../planeador_carga.h"  // the packing planner
#include "../../ajuda_carga.h"  // the bay help
// clang-format on

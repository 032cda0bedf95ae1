// torneio/torneio.h — the face of torneio: the tournament client and the player's files. The only header
// other folders include; the rest of src/torneio is private to it (its include folder is not on their path).
#pragma once

// clang-format off
#include "../../cliente_torneio.h"  // the SOAP client
#include "../../endereco_torneio.h"  // the endpoint setting
#include "../../credenciais_torneio.h"  // the player's credentials
#include "../../envio_pontuacao.h"  // sending scores
#include "../../jogador.h"  // the player file
#include "../../fila_pontuacoes.h"  // the queue of unsent scores and the best times
#include "../../ficheiro_atomico.h"  // writing a file atomically
// clang-format on

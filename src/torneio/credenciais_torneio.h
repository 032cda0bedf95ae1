// torneio/credenciais_torneio.h — the player's tournament credentials: from the environment or from the
// player's own file in the config folder, never from the command line (where every user's ps shows them).
#pragma once

#include <optional>
#include <string>

#include "torneio/cliente_torneio.h"

struct CredenciaisTorneio {
    int utilizador = 0;
    std::string senha;
    int torneio = ID_TORNEIO;  // the tournament the game submits to
};

// The player's file: $XDG_CONFIG_HOME/korva/jogador, else ~/.config/korva/jogador.
std::string ficheiroCredenciais();
// Reads the lines "jogador=ID", "senha=TEXT" and (optional) "torneio=ID" of a file readable by its
// owner only (mode 0600 or stricter); `erro` says why nothing came back from a file that exists.
std::optional<CredenciaisTorneio> lerCredenciais(const std::string& ficheiro, std::string& erro);
// KORVA_TORNEIO_JOGADOR and KORVA_TORNEIO_SENHA (and KORVA_TORNEIO_ID) when both are set, else the
// player's file; nothing when neither holds credentials. A file refused is reported on standard output.
std::optional<CredenciaisTorneio> credenciaisTorneio();

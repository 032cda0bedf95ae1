// torneio/credenciais_torneio.h — the player's tournament credentials: from the environment or from the
// player file (torneio/jogador.h), never from the command line (where every user's ps shows them).
#pragma once

#include <optional>
#include <string>

#include "cliente_torneio.h"

struct CredenciaisTorneio {
    int utilizador = 0;
    std::string nome;          // the player's name from the player file; empty from the environment
    std::string senha;         // the password's MD5 in lower-case hex, as HTTP Basic and login carry it
    int torneio = ID_TORNEIO;  // the tournament the score goes to: the player's closed one when set
};

// The player file: $XDG_CONFIG_HOME/korva/jogador, else ~/.config/korva/jogador.
std::string ficheiroCredenciais();
// The player's number, name, password MD5 and closed tournament from the player file (read by lerJogador,
// which refuses a file other users can read); `erro` says why nothing came back from a file that exists
// (refused, or a player with no password).
std::optional<CredenciaisTorneio> lerCredenciais(const std::string& ficheiro, std::string& erro);
// KORVA_TORNEIO_JOGADOR and KORVA_TORNEIO_SENHA (the password itself; its MD5 is what is sent) and
// KORVA_TORNEIO_ID when both are set, else the player file; nothing when neither holds credentials. A file
// refused is reported on standard output.
std::optional<CredenciaisTorneio> credenciaisTorneio();

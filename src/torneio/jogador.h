// torneio/jogador.h — the player: a name, the number the game submits as, and for a closed tournament its
// id and the password's MD5; plus the tournament chosen on each map. Kept in one file of the player's
// config folder, readable by the player only, never printed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Longest name, in characters (UTF-8 code points).
inline constexpr size_t MAXIMO_NOME_JOGADOR = 24;
// The number every score carries when no player is set up (the service's seeded "Jogador").
inline constexpr int32_t UTILIZADOR_OMISSAO = 1;

struct Jogador {
    int32_t numero = 0;  // this player's own number on the services; 0 until the player is saved once
    std::string nome;    // UTF-8, up to MAXIMO_NOME_JOGADOR characters, no control characters; empty: not
                         // named yet (the scores then go as UTILIZADOR_OMISSAO)
    int32_t torneioFechado = 0;           // a closed tournament's id; 0: none
    std::string senhaMd5;                 // the password's MD5 in lower-case hex; empty: no password
    std::map<int32_t, int32_t> escolhas;  // map number -> tournament chosen on the list
};

// True for UTF-8 text of 1 .. MAXIMO_NOME_JOGADOR characters with no control characters, that does not
// start or end with a space.
bool nomeJogadorValido(const std::string& nome);
// The MD5 of a text as 32 lower-case hex digits.
std::string md5Hex(const std::string& texto);
// A new player number: random, 2 .. INT32_MAX (1 is the player everybody shares when none is set up).
int32_t novoNumeroJogador();

struct JogadorLido {
    std::optional<Jogador> jogador;  // nothing: no file, or a refused one
    std::string erro;                // why a file there was refused; empty otherwise
};

// The number the player's scores carry: their own once they have a name, else UTILIZADOR_OMISSAO.
int32_t utilizadorDe(const Jogador* jogador);

// Reads the player file; a missing file is no player and no error. A file other users may read (mode
// not 0600 or stricter), or a link, is refused.
JogadorLido lerJogador(const std::string& caminho);
// Writes it atomically with mode 0600. False with the reason in `erro`.
bool gravarJogador(const std::string& caminho, const Jogador& jogador, std::string& erro);

// torneio/ficheiro_atomico.h — the player's small files written so that a crash or a full disc leaves
// either the old file or the new one, never a mix.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Writes `conteudo` to a temporary file beside `caminho` (mode `modo`), flushes it to the disc and renames
// it over `caminho`, then flushes the folder. Creates the folder (0700) when missing. False, with the reason
// in `erro`, when any step fails; the old file is then untouched.
bool gravarAtomico(const std::string& caminho, const std::string& conteudo, mode_t modo, std::string& erro);
// The whole file; nothing when it does not exist or cannot be read. Files longer than `maximo` bytes are
// refused (nothing, with `demasiadoGrande` set).
std::optional<std::string> lerPequeno(const std::string& caminho, size_t maximo,
                                      bool* demasiadoGrande = nullptr);

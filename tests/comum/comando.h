// tests/comum/comando.h — runs a shell command line, as the tests of the command-line tools do, and gives
// back its exit status and what it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ResultadoComando {
    int estado = -1;    // the exit status; -1 when the command did not start or did not exit normally
    std::string saida;  // its standard output (the line adds "2>&1" to read its errors too)
};

inline ResultadoComando correrComando(const std::string& linha) {
    ResultadoComando r;
    std::FILE* tubo = ::popen(linha.c_str(), "r");
    if (!tubo) return r;
    char bloco[4096];
    size_t n;
    while ((n = std::fread(bloco, 1, sizeof bloco, tubo)) > 0) r.saida.append(bloco, n);
    const int estado = ::pclose(tubo);
    r.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return r;
}

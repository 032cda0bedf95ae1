// rota/nomes_prolog.h — how map names are written into Prolog text and read back from the planner's answer.
#pragma once

#include <string>

// True when `nome` reads as a Prolog atom or integer as it stands: [a-z][a-z0-9_]* or [0-9]+.
bool nomeSimples(const std::string& nome);
// `nome` between single quotes, each backslash doubled and each single quote written \'.
std::string atomoCitado(const std::string& nome);
// A map name as the knowledge base and the planner's goals write it: lower-cased (A-Z only), then bare when
// simple, else quoted. An empty name is ''.
std::string nomeProlog(const std::string& nome);
// Undoes the quoting of a name as the engine writes it back: 'a b' gives a b, with \\ \' and '' undone;
// any other text is returned as it stands.
std::string nomeSemAspas(const std::string& nome);

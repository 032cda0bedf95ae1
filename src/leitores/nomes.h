// leitores/nomes.h — the file-name rules shared by the texture and model loaders.
#pragma once

#include <string>

// A name holding a double quote stands for its first quoted run: the text after any leading quotes up to
// the next quote ("\"a.jpg\" x" -> "a.jpg"). Any other name is returned as it is.
std::string textoEntreAspas(const std::string& nome);

std::string minusculas(std::string texto);

// The name with only its last path component ("/" or "\" separated) lower-cased.
std::string comNomeEmMinusculas(const std::string& caminho);

// Everything up to and including the last separator: "/" when the name has one, else "\"; empty without.
std::string pastaDe(const std::string& nome);

// leitores/nomes.cpp — quoted names, lower-casing and folder prefixes of asset file names.
#include "nomes.h"

#include <algorithm>
#include <cctype>

// Example: for `x ""a.jpg" y`, the first quote is at 2; both quotes are skipped to 'a', and the
// text stops at the next quote, giving "a.jpg". Quotes with nothing after them give empty; an
// unclosed run goes to the end.
std::string textoEntreAspas(const std::string& nome) {
    const auto primeira = nome.find('"');
    if (primeira == std::string::npos) return nome;
    const auto inicio = nome.find_first_not_of('"', primeira);
    if (inicio == std::string::npos) return {};
    const auto fim = nome.find('"', inicio);
    return nome.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

// Each byte goes through unsigned char so bytes above 0x7F are valid tolower input. Multi-byte
// UTF-8 letters are left as they are.
std::string minusculas(std::string texto) {
    std::transform(texto.begin(), texto.end(), texto.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return texto;
}

std::string pastaDe(const std::string& nome) {
    // A name that mixes both separators is cut only at its last '/': "a\b/c\d" gives "a\b/".
    const char separador = nome.find('/') != std::string::npos ? '/' : '\\';
    const auto ultimo = nome.rfind(separador);
    return ultimo == std::string::npos ? std::string{} : nome.substr(0, ultimo + 1);
}

std::string comNomeEmMinusculas(const std::string& caminho) {
    const auto ultimo = caminho.find_last_of("/\\");
    const auto inicio = ultimo == std::string::npos ? 0 : ultimo + 1;
    return caminho.substr(0, inicio) + minusculas(caminho.substr(inicio));
}

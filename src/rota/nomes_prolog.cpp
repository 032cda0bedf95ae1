// rota/nomes_prolog.cpp — quoting map names for Prolog text and unquoting the planner's answer.
#include "nomes_prolog.h"

#include "mundo/mundo.h"

namespace {

// Both tests cover ASCII only, so a name holding any 8-bit Latin-1 byte is never simple and always
// ends up quoted.
bool minuscula(char c) {
    return c >= 'a' && c <= 'z';
}
bool digito(char c) {
    return c >= '0' && c <= '9';
}

// Returns the digit's value only when it is below `base`, else -1; for example '8' in base 8 gives
// -1, which ends an octal run.
int valorDigito(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

// Reads the escape that starts after a backslash at `i`; appends its byte and returns the index after it.
size_t lerEscape(const std::string& texto, size_t i, std::string& saida) {
    // `i` is the character after the backslash, which the caller keeps inside the quotes; the
    // return value is where the caller resumes.
    const char c = texto[i];
    switch (c) {
        case 'n':
            saida += '\n';
            return i + 1;
        case 't':
            saida += '\t';
            return i + 1;
        case 'r':
            saida += '\r';
            return i + 1;
        case 'a':
            saida += '\a';
            return i + 1;
        case 'b':
            saida += '\b';
            return i + 1;
        case 'f':
            saida += '\f';
            return i + 1;
        case 'v':
            saida += '\v';
            return i + 1;
        case 'e':
            saida += '\x1b';
            return i + 1;
        case 's':
            saida += ' ';
            return i + 1;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case 'x': {
            // \x41\ and \101\ : hexadecimal or octal code, closed by a backslash.
            const int base = c == 'x' ? 16 : 8;
            size_t j = c == 'x' ? i + 1 : i;
            long codigo = 0;
            int d;
            while (j < texto.size() && (d = valorDigito(texto[j], base)) >= 0) {
                codigo = codigo * base + d;
                // Clamping keeps a long run of digits from overflowing `codigo`.
                if (codigo > 0x10FFFF) codigo = 0x10FFFF;
                ++j;
            }
            if (j < texto.size() && texto[j] == '\\') ++j;
            // Each escape yields one byte, the code's low 8 bits.
            saida += static_cast<char>(codigo & 0xFF);
            return j;
        }
        default:
            saida += c;
            return i + 1;  // \\ \' \" \` and anything else stand for themselves
    }
}

}  // namespace

// Passes a [a-z][a-z0-9_]* atom or an all-digit integer; "42" and "rua_1" pass, while "_x" and
// "Rua" do not.
bool nomeSimples(const std::string& nome) {
    if (nome.empty()) return false;
    if (minuscula(nome[0])) {
        for (char c : nome) {
            if (!minuscula(c) && !digito(c) && c != '_') return false;
        }
        return true;
    }
    for (char c : nome) {
        if (!digito(c)) return false;
    }
    return true;
}

// For example, d'ouro becomes 'd\'ouro' and a\b becomes 'a\\b'.
std::string atomoCitado(const std::string& nome) {
    std::string saida = "'";
    for (char c : nome) {
        if (c == '\\')
            saida += "\\\\";
        else if (c == '\'')
            saida += "\\'";
        else
            saida += c;
    }
    saida += '\'';
    return saida;
}

// Lower-casing comes first, so "Largo" is written bare as largo, while "Rua 1" becomes 'rua 1'
// because of its space.
std::string nomeProlog(const std::string& nome) {
    std::string minusculas = emMinusculas(nome);
    return nomeSimples(minusculas) ? minusculas : atomoCitado(minusculas);
}

std::string nomeSemAspas(const std::string& nome) {
    if (nome.size() < 2 || nome.front() != '\'' || nome.back() != '\'') return nome;
    std::string saida;
    const size_t fim = nome.size() - 1;
    // The loop stops before the closing quote, so a backslash just before it has no escape to read
    // and is copied as it stands; '' inside the quotes gives one quote.
    for (size_t i = 1; i < fim;) {
        const char c = nome[i];
        if (c == '\\' && i + 1 < fim) {
            i = lerEscape(nome, i + 1, saida);
        } else if (c == '\'' && i + 1 < fim && nome[i + 1] == '\'') {
            saida += '\'';
            i += 2;
        } else {
            saida += c;
            ++i;
        }
    }
    return saida;
}

// menus/campo_texto.h — one line of text typed in the window: UTF-8 kept, the window's Latin-1 keys
// turned into it, backspace taking one whole character.
#pragma once

#include <cstddef>
#include <string>

struct CampoTexto {
    std::string texto;       // UTF-8
    size_t maximo = 24;      // characters (code points)
    bool soDigitos = false;  // a number: only 0-9 are taken
    bool oculto = false;     // a password: shown as one '*' per character
};

// Backspace and delete codes as the window delivers them.
inline constexpr unsigned char TECLA_APAGAR = 8;
inline constexpr unsigned char TECLA_SUPRIMIR = 127;

// One key of the window: a printable character is appended (a Latin-1 code 0xA0..0xFF as its UTF-8 form),
// backspace or delete takes the last character off. True when the text changed; other keys change nothing.
bool teclaCampo(CampoTexto& campo, unsigned char tecla);
// Characters (code points) of UTF-8 text.
size_t caracteresUtf8(const std::string& texto);
// What the screen shows: the text, or one '*' per character of a password.
std::string textoVisivel(const CampoTexto& campo);

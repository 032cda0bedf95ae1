// menus/campo_texto.cpp — typing into a text field; no drawing here.
#include "campo_texto.h"

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), one per code point. An 'é' stored
// as C3 A9 counts once.
size_t caracteresUtf8(const std::string& texto) {
    size_t n = 0;
    for (unsigned char c : texto)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool teclaCampo(CampoTexto& campo, unsigned char tecla) {
    if (tecla == TECLA_APAGAR || tecla == TECLA_SUPRIMIR) {
        if (campo.texto.empty()) return false;
        // Back over continuation bytes to the character's first byte.
        size_t fim = campo.texto.size() - 1;
        while (fim > 0 && (static_cast<unsigned char>(campo.texto[fim]) & 0xC0) == 0x80) --fim;
        campo.texto.erase(fim);
        return true;
    }
    // Accepts ASCII 0x20 to 0x7E and Latin-1 0xA0 to 0xFF; control codes and 0x80 to 0x9F are
    // refused.
    const bool imprimivel = (tecla >= 0x20 && tecla < 0x7F) || tecla >= 0xA0;
    // The limit is in characters, not bytes: a full field of 24 'é' holds 48 bytes.
    if (!imprimivel || caracteresUtf8(campo.texto) >= campo.maximo) return false;
    if (campo.soDigitos && (tecla < '0' || tecla > '9')) return false;
    if (tecla < 0x80) {
        campo.texto += static_cast<char>(tecla);
    } else {
        // Two-byte UTF-8 form of a Latin-1 code: 0xE9 gives 0xC3 then 0x29|0x80 = 0xA9.
        campo.texto += static_cast<char>(0xC0 | (tecla >> 6));
        campo.texto += static_cast<char>(0x80 | (tecla & 0x3F));
    }
    return true;
}

std::string textoVisivel(const CampoTexto& campo) {
    return campo.oculto ? std::string(caracteresUtf8(campo.texto), '*') : campo.texto;
}

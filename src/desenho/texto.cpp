// desenho/texto.cpp — text centred on a point, in the loaded font or the stroke font.
#include "texto.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "fonte.h"

namespace {

constexpr double MEIA_ALTURA_MAIUSCULAS = 59.525;  // half the Roman font's cap height

// The ASCII letter that stands for a Latin-1 letter (code points 0xC0..0xFF), or 0 for none.
char letraSemAcento(unsigned codigo) {
    static const char* const LATIN1 =
        "AAAAAAACEEEEIIII"   // C0..CF
        "DNOOOOOxOUUUUYTs"   // D0..DF
        "aaaaaaaceeeeiiii"   // E0..EF
        "dnooooo/ouuuuyty";  // F0..FF
    return codigo >= 0xC0 && codigo <= 0xFF ? LATIN1[codigo - 0xC0] : 0;
}

// The stroke font knows only ASCII: accented Latin-1 letters lose their accent rather than the letter,
// dashes become "-" and the ellipsis "...".
std::string paraAscii(char32_t p) {
    if (p < 128) return std::string(1, static_cast<char>(p));
    if (p == 0x2014 || p == 0x2013) return "-";
    if (p == 0x2026) return "...";
    if (const char letra = letraSemAcento(static_cast<unsigned>(p))) return std::string(1, letra);
    return "?";
}

// The loaded face is drawn at the stroke font's average width, so the game's layouts (written for that
// font) keep their lines inside their panels; capitals come out a little under 119.05 units.
double escalaFonte() {
    static double escala = 0;
    static bool medida = false;
    if (!medida && fonteCarregada()) {
        const std::string referencia = "Hora Actual: 12h 34m 56s Tempo decorrido abcdefghijklmnopqrstuvwxyz";
        double traco = 0;
        for (unsigned char c : referencia) traco += glutStrokeWidth(GLUT_STROKE_ROMAN, c);
        const double fonte = larguraFonte(pontosDeCodigo(referencia));
        escala = fonte > 0 ? std::min(1.0, traco / fonte) : 1.0;
        medida = true;
    }
    return escala;
}

}  // namespace

std::string textoTracavel(const std::string& texto) {
    std::string saida;
    saida.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        if (c < 0x80) {
            saida += static_cast<char>(c);
            ++i;
            continue;
        }
        // One UTF-8 sequence: its length from the lead byte, its code point from the continuation bytes.
        const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned codigo = n == 4 ? c & 0x07u : n == 3 ? c & 0x0Fu : c & 0x1Fu;
        bool valido = n > 1 && i + n <= texto.size();
        for (size_t k = 1; valido && k < n; ++k) {
            const unsigned char seguinte = static_cast<unsigned char>(texto[i + k]);
            valido = (seguinte & 0xC0u) == 0x80u;
            codigo = (codigo << 6) | (seguinte & 0x3Fu);
        }
        i += valido ? n : 1;
        if (!valido) {
            saida += '?';
        } else if (codigo == 0x2014 || codigo == 0x2013) {  // em and en dash
            saida += '-';
        } else if (codigo == 0x2026) {  // ellipsis
            saida += "...";
        } else if (const char letra = letraSemAcento(codigo)) {
            saida += letra;
        } else {
            saida += '?';
        }
    }
    return saida;
}

double larguraTexto(const std::string& texto) {
    const std::u32string pontos = pontosDeCodigo(texto);
    if (fonteCarregada()) return larguraFonte(pontos) * escalaFonte();
    double largura = 0;
    for (char32_t p : pontos)
        for (unsigned char c : paraAscii(p)) largura += glutStrokeWidth(GLUT_STROKE_ROMAN, c);
    return largura;
}

namespace {

std::vector<std::string>* registoTextos = nullptr;

}  // namespace

void registarTextos(std::vector<std::string>* destino) {
    registoTextos = destino;
}

std::vector<std::string> quebrarLinhas(const std::string& texto, double largura, double escala) {
    std::vector<std::string> linhas;
    std::string linha, palavra;
    auto juntar = [&] {
        if (palavra.empty()) return;
        const std::string tentativa = linha.empty() ? palavra : linha + " " + palavra;
        if (!linha.empty() && larguraTexto(tentativa) * escala > largura) {
            linhas.push_back(linha);
            linha = palavra;
        } else {
            linha = tentativa;
        }
        palavra.clear();
    };
    for (char c : texto) {
        if (c == ' ') {
            juntar();
        } else {
            palavra += c;
        }
    }
    juntar();
    if (!linha.empty()) linhas.push_back(linha);
    return linhas;
}

void tracarTexto(const std::string& texto) {
    if (registoTextos) registoTextos->push_back(texto);
    const std::u32string pontos = pontosDeCodigo(texto);
    if (fonteCarregada()) {
        glPushMatrix();
        const double e = escalaFonte();
        glScaled(e, e, e);
        desenharFonte(pontos);
        glPopMatrix();
        return;
    }
    glPushMatrix();
    for (char32_t p : pontos)
        for (unsigned char c : paraAscii(p)) glutStrokeCharacter(GLUT_STROKE_ROMAN, c);
    glPopMatrix();
}

void textoCentrado(const std::string& texto, double x, double y, double z, double escala) {
    glPushMatrix();
    glTranslated(x - 0.5 * larguraTexto(texto) * escala, y - MEIA_ALTURA_MAIUSCULAS * escala, z);
    glScaled(escala, escala, escala);
    tracarTexto(texto);
    glPopMatrix();
}

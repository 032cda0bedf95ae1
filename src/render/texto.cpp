// render/texto.cpp — text centred on a point, in the loaded font or the stroke font.
#include "render/texto.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "render/fonte.h"

namespace {

constexpr double MEIA_ALTURA_MAIUSCULAS = 59.525;  // half the Roman font's cap height

// The stroke font knows only ASCII: accented Latin-1 letters lose their accent rather than the letter.
unsigned char paraAscii(char32_t p) {
    static const char* const SEM_ACENTO =  // U+00C0 .. U+00FF
        "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (p < 128) return static_cast<unsigned char>(p);
    if (p >= 0xC0 && p <= 0xFF) return static_cast<unsigned char>(SEM_ACENTO[p - 0xC0]);
    return '?';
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

double larguraTexto(const std::string& texto) {
    const std::u32string pontos = pontosDeCodigo(texto);
    if (fonteCarregada()) return larguraFonte(pontos) * escalaFonte();
    double largura = 0;
    for (char32_t p : pontos) largura += glutStrokeWidth(GLUT_STROKE_ROMAN, paraAscii(p));
    return largura;
}

void tracarTexto(const std::string& texto) {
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
    for (char32_t p : pontos) glutStrokeCharacter(GLUT_STROKE_ROMAN, paraAscii(p));
    glPopMatrix();
}

void textoCentrado(const std::string& texto, double x, double y, double z, double escala) {
    glPushMatrix();
    glTranslated(x - 0.5 * larguraTexto(texto) * escala, y - MEIA_ALTURA_MAIUSCULAS * escala, z);
    glScaled(escala, escala, escala);
    tracarTexto(texto);
    glPopMatrix();
}

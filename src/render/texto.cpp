// render/texto.cpp — stroke-font text centred on a point.
#include "render/texto.h"

#include <GL/freeglut.h>

namespace {

constexpr double MEIA_ALTURA_MAIUSCULAS = 59.525;  // half the Roman font's cap height

}  // namespace

double larguraTexto(const std::string& texto) {
    double largura = 0;
    for (unsigned char c : texto) largura += glutStrokeWidth(GLUT_STROKE_ROMAN, c);
    return largura;
}

void textoCentrado(const std::string& texto, double x, double y, double z, double escala) {
    glPushMatrix();
    glTranslated(x - 0.5 * larguraTexto(texto) * escala, y - MEIA_ALTURA_MAIUSCULAS * escala, z);
    glScaled(escala, escala, escala);
    for (unsigned char c : texto) glutStrokeCharacter(GLUT_STROKE_ROMAN, c);
    glPopMatrix();
}

void tracarTexto(const std::string& texto) {
    for (unsigned char c : texto) glutStrokeCharacter(GLUT_STROKE_ROMAN, c);
}

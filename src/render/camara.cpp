// render/camara.cpp — the camera and light globals and their reset values.
#include "render/camara.h"

#include "partida/jogo.h"

int32_t modoCamara = CAMARA_LIVRE;
float campoVisao = 60;
double elevacaoCamara = 0.7853981633974483;
double azimuteCamara = -0.7853981633974483;
float distanciaCamara = 100;
double centroCamara[3] = {0, 0, 0};
bool luzGlobal = false;
bool mostrarNormais = false;
int32_t observadorLocal =
    0;  // OpenGL starts with a non-local viewer; reporCamara sets 1 without passing it on
float posicaoLuz0[4] = {-5, 5, 5, 0};
float posicaoLuz1[4] = {5, -15, 5, 0};
double anguloCeuHorizontal = 0;
double anguloCeuVertical = 0;

void reporCamara() {
    elevacaoCamara = 0.7853981633974483;
    modoCamara = CAMARA_LIVRE;
    luzGlobal = false;
    mostrarNormais = false;
    azimuteCamara = -0.7853981633974483;
    observadorLocal = 1;
    buzinaActiva = false;
    campoVisao = 60;
    distanciaCamara = 100;
    centroCamara[0] = centroCamara[1] = centroCamara[2] = 0;
}

void reporLuzes() {
    const float luz0[4] = {-5, 5, 5, 0};
    const float luz1[4] = {5, -15, 5, 0};
    for (int i = 0; i < 4; ++i) {
        posicaoLuz0[i] = luz0[i];
        posicaoLuz1[i] = luz1[i];
    }
}

// tools/recursos/pintura.h — the painter's kit: seeded randomness, smooth noise, soft-edged shapes and text.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "imagem.h"

// A small seeded generator (splitmix64): the same seed gives the same sequence on every run and machine.
class Acaso {
  public:
    explicit Acaso(uint64_t semente) : estado_(semente) {}
    uint32_t proximo();
    float real() { return static_cast<float>(proximo() >> 8) * (1.0f / 16777216.0f); }  // 0 <= r < 1
    float entre(float a, float b) { return a + (b - a) * real(); }
    int inteiro(int n) { return static_cast<int>(proximo() % static_cast<uint32_t>(n)); }  // 0 .. n-1

  private:
    uint64_t estado_;
};

// A hash of integer coordinates to 0 <= v < 1: the lattice values of the noise functions.
float acasoEm(int x, int y, int z, uint32_t semente);

float suave(float t);  // smoothstep on 0..1
float limitar(float v, float lo, float hi);
float passoSuave(float borda0, float borda1, float v);

// Value noise in 0..1 on a unit lattice. With periodo > 0 the noise repeats every `periodo` units in x and y,
// so a texture sampled over one period tiles without a seam.
float ruido2(float x, float y, int periodo, uint32_t semente);
// Sum of `oitavas` octaves (each twice the frequency and half the amplitude), normalised to 0..1.
// The period doubles with the frequency, so a periodic fBm stays periodic.
float fbm2(float x, float y, int oitavas, int periodo, uint32_t semente);
// Three-dimensional value noise in 0..1 (for functions of a direction, such as the sky).
float ruido3(float x, float y, float z, uint32_t semente);
float fbm3(float x, float y, float z, int oitavas, uint32_t semente);

// Grain over the whole canvas: brightness varies by about +-amplitude, with a noise of `celulas` lattice
// cells across that repeats over the canvas, so a tiling picture still tiles.
void grao(Tela& tela, int celulas, float amplitude, uint32_t semente);

// Paints `cor` where the signed distance `sdf(px, py)` (in pixels, negative inside) is below zero, with a
// one-pixel soft edge, over the pixels of the box [x0, x1) x [y0, y1). Pixel (i, j) is sampled at its centre.
template <typename Distancia>
void pintarSdf(Tela& tela, float x0, float y0, float x1, float y1, Distancia sdf, const Rgba& cor) {
    int i0 = static_cast<int>(std::floor(x0)) - 1, j0 = static_cast<int>(std::floor(y0)) - 1;
    int i1 = static_cast<int>(std::ceil(x1)) + 1, j1 = static_cast<int>(std::ceil(y1)) + 1;
    if (i0 < 0) i0 = 0;
    if (j0 < 0) j0 = 0;
    if (i1 > tela.largura()) i1 = tela.largura();
    if (j1 > tela.altura()) j1 = tela.altura();
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            float d = sdf(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
            float cobertura = limitar(0.5f - d, 0.0f, 1.0f);
            if (cobertura > 0) tela.pintar(i, j, cor, cobertura);
        }
}

struct Ponto {
    float x = 0, y = 0;
};

// Shapes in pixel coordinates (x right, y down), all soft-edged.
void retangulo(Tela& tela, float x0, float y0, float x1, float y1, const Rgba& cor, float raioCanto = 0);
void circulo(Tela& tela, float cx, float cy, float raio, const Rgba& cor);
void anel(Tela& tela, float cx, float cy, float raioInterior, float raioExterior, const Rgba& cor);
void linha(Tela& tela, float x0, float y0, float x1, float y1, float espessura, const Rgba& cor);
// A simple polygon (any winding; even-odd inside test).
void poligono(Tela& tela, const std::vector<Ponto>& pontos, const Rgba& cor);
// Vertical gradient over the whole canvas: `topo` at row 0, `base` at the last row.
void gradienteVertical(Tela& tela, const Rgba& topo, const Rgba& base);

// A TrueType face through FreeType, for the words painted into menu entries and the truck's livery.
class Fonte {
  public:
    // Throws std::runtime_error when the file cannot be opened as a font.
    explicit Fonte(const std::string& caminho);
    ~Fonte();
    Fonte(const Fonte&) = delete;
    Fonte& operator=(const Fonte&) = delete;

    // Advance width of a UTF-8 text at the given pixel height.
    float largura(const std::string& texto, int tamanho);
    // Height of a capital letter above the baseline at that size.
    float alturaMaiuscula(int tamanho);
    // Draws the text with its baseline at y, starting at x.
    void escrever(Tela& tela, const std::string& texto, int tamanho, float x, float y, const Rgba& cor);
    // Draws the text centred horizontally on cx, its capitals centred vertically on cy.
    void escreverCentrado(Tela& tela, const std::string& texto, int tamanho, float cx, float cy,
                          const Rgba& cor);

  private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// The bold sans-serif face of fonts-dejavu-core, used for every painted word.
inline constexpr const char* FONTE_NEGRITO = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

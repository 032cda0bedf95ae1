// tools/recursos/imagem.h — the generator's pictures: a float canvas to paint on, and the JPEG/BMP/TGA/PNG
// writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A colour with straight (not premultiplied) alpha, every component in 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba rgb(float r, float g, float b, float a = 1) {
    return Rgba{r, g, b, a};
}
// Colour from 0..255 components, the way a painter picks them.
inline Rgba rgb8(int r, int g, int b, float a = 1) {
    return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a};
}
// Linear mix of two colours (alpha included); t = 0 gives a, t = 1 gives b.
Rgba misturar(const Rgba& a, const Rgba& b, float t);
// The colour scaled in brightness (alpha unchanged), clamped to 0..1.
Rgba escurecer(const Rgba& c, float fator);

// A painting surface. Row 0 is the top of the picture, as it is seen; writers decide the file's row order.
class Tela {
  public:
    Tela(int largura, int altura, Rgba fundo = Rgba{0, 0, 0, 0});

    int largura() const { return largura_; }
    int altura() const { return altura_; }
    Rgba& em(int x, int y) {
        return px_[static_cast<size_t>(y) * static_cast<size_t>(largura_) + static_cast<size_t>(x)];
    }
    const Rgba& em(int x, int y) const {
        return px_[static_cast<size_t>(y) * static_cast<size_t>(largura_) + static_cast<size_t>(x)];
    }
    // Paints `cor` over pixel (x, y) with the given coverage (0..1), the usual "over" operator.
    // Pixels outside the canvas are ignored.
    void pintar(int x, int y, const Rgba& cor, float cobertura = 1);

  private:
    int largura_, altura_;
    std::vector<Rgba> px_;
};

// Packed 8-bit pixels, rows top first, no padding: what the writers take.
struct ImagemGerada {
    int largura = 0, altura = 0, canais = 3;  // 3 = RGB, 4 = RGBA
    std::vector<uint8_t> px;
};

// Rounds the canvas to 8 bits with 3 (alpha dropped) or 4 channels.
ImagemGerada quantizar(const Tela& tela, int canais);

// The writers throw std::runtime_error naming the file when it cannot be written.
// Baseline JPEG, colour, rows in the canvas order (first row = top of the file's picture).
void escreverJpeg(const std::string& caminho, const ImagemGerada& imagem, int qualidade = 90);
// Windows BMP, 24 bits, bottom row first, as every BMP viewer expects. Needs 3 channels.
void escreverBmp(const std::string& caminho, const ImagemGerada& imagem);
// Uncompressed true-colour TGA (type 2), bottom row first; 24 bits for RGB, 32 bits for RGBA.
void escreverTga(const std::string& caminho, const ImagemGerada& imagem);
// PNG, 8 bits per channel, RGB or RGBA (alpha kept), zlib-compressed: the format of desktop icons.
void escreverPng(const std::string& caminho, const ImagemGerada& imagem);
// Writes raw bytes; used by every writer, throws like them.
void escreverBytes(const std::string& caminho, const std::vector<uint8_t>& bytes);

// menus/imagens_menu.cpp — decodes a menu or preview image and uploads it with the menu's filters.
#include "menus/imagens_menu.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <vector>

#include "render/bmp.h"
#include "render/textura.h"

namespace {

// The match is case-sensitive: "x.BMP" does not end in ".bmp", so it goes to the JPEG reader.
bool terminaEm(const std::string& texto, const std::string& fim) {
    return texto.size() >= fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0;
}

}  // namespace

// Returns 0 when the image cannot be decoded, the same value prepararMenu stores for a map without
// a preview.
unsigned carregarImagemMenu(const std::string& caminho) {
    std::vector<std::uint8_t> pixels;
    std::int32_t largura = 0, altura = 0, componentes = 0;
    if (terminaEm(caminho, ".bmp")) {
        Imagem imagem = lerBmp(caminho);
        if (!imagem.valida()) return 0;
        pixels = std::move(imagem.pixels);
        largura = imagem.largura;
        altura = imagem.altura;
    } else if (!lerJpeg(caminho, pixels, largura, altura, componentes)) {
        return 0;
    }
    GLuint textura = 0;
    glGenTextures(1, &textura);
    // Rows are tightly packed 3-byte RGB, so the default 4-byte alignment would misread widths
    // that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, textura);
    // gluBuild2DMipmaps also rescales sizes that are not powers of two before building the levels.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, largura, altura, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // REPLACE makes the texture colour ignore the current glColor.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return textura;
}

// desenho/textura.cpp — the OpenGL side of image loading: uploads with mipmaps, GLTexture, the scene table.
#include "textura.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "leitores/leitores.h"

std::array<unsigned, 8> texturas{};
std::array<float, 3> corMediaAreia{0.5f, 0.5f, 0.5f};
GLTexture texturaCasas;

namespace {

// Uploads a decoded image with a full mipmap chain into a new texture, left bound. 0 when GLU refuses it.
unsigned criarTextura(const Imagem& imagem, GLint filtroMin, GLint filtroMag) {
    const GLenum formato = imagem.componentes == 4 ? GL_RGBA : GL_RGB;
    GLuint nome = 0;
    glGenTextures(1, &nome);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are tightly packed
    glBindTexture(GL_TEXTURE_2D, nome);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtroMin);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtroMag);
    if (gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(formato), imagem.largura, imagem.altura, formato,
                          GL_UNSIGNED_BYTE, imagem.pixels.data()) != 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &nome);
        return 0;
    }
    return nome;
}

}  // namespace

std::array<float, 4> corMenorMipmap(unsigned textura) {
    std::array<float, 4> cor{0, 0, 0, 1};
    if (textura == 0 || !glIsTexture(textura)) return cor;
    glBindTexture(GL_TEXTURE_2D, textura);
    // The chain ends at its 1 x 1 level; a texture without one ends at its last level made.
    GLint nivel = 0, largura = 0;
    for (GLint n = 0; n < 32; ++n) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_WIDTH, &largura);
        if (largura <= 0) break;
        nivel = n;
    }
    GLint l = 0, a = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nivel, GL_TEXTURE_WIDTH, &l);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nivel, GL_TEXTURE_HEIGHT, &a);
    if (l > 0 && a > 0) {
        std::vector<float> texeis(static_cast<size_t>(l) * static_cast<size_t>(a) * 4);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, nivel, GL_RGBA, GL_FLOAT, texeis.data());
        glPopClientAttrib();
        cor = {0, 0, 0, 0};
        for (size_t k = 0; k < texeis.size(); ++k) cor[k % 4] += texeis[k] / static_cast<float>(l * a);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return cor;
}

bool lerJpeg(const std::string& ficheiro, std::vector<std::uint8_t>& pixels, std::int32_t& largura,
             std::int32_t& altura, std::int32_t& componentes) {
    Imagem imagem = lerImagemJpeg(ficheiro);
    if (!imagem.valida()) return false;
    pixels = std::move(imagem.pixels);
    largura = imagem.largura;
    altura = imagem.altura;
    componentes = imagem.componentes;
    return true;
}

bool carregarTextura(bool bmp, const std::string& ficheiro, unsigned& textura, float modoAmbiente,
                     bool mipmaps, std::array<float, 3>* media) {
    if (ficheiro.empty()) return false;
    const Imagem imagem = bmp ? lerBmp(ficheiro) : lerImagemJpeg(ficheiro);
    if (!imagem.valida()) return false;
    const size_t componentes = static_cast<size_t>(imagem.componentes);
    if (media && componentes >= 3) {
        std::array<double, 3> soma{};
        const size_t pixeis = imagem.pixels.size() / componentes;
        for (size_t p = 0; p < pixeis; ++p)
            for (size_t c = 0; c < 3; ++c) soma[c] += imagem.pixels[p * componentes + c];
        for (size_t c = 0; c < 3; ++c)
            (*media)[c] =
                static_cast<float>(soma[c] / (255.0 * static_cast<double>(std::max<size_t>(pixeis, 1))));
    }
    const unsigned nome = criarTextura(imagem, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST, GL_NEAREST);
    if (nome == 0) return false;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modoAmbiente);
    glBindTexture(GL_TEXTURE_2D, 0);
    textura = nome;
    return true;
}

bool GLTexture::carregar(const std::string& ficheiro) {
    const std::string nome = textoEntreAspas(ficheiro);
    nomeFicheiro = minusculas(nome);
    const std::string caminho = comNomeEmMinusculas(nome);
    bool carregou = false;
    if (nomeFicheiro.find(".jpg") != std::string::npos) carregou = carregarJpeg(caminho) || carregou;
    if (nomeFicheiro.find(".bmp") != std::string::npos) carregou = carregarBmp(caminho) || carregou;
    if (nomeFicheiro.find(".tga") != std::string::npos) carregou = carregarTga(caminho) || carregou;
    return carregou;
}

namespace {

// Makes the texture of a decoded image for a GLTexture; false (and the texture untouched) when it fails.
bool adoptarImagem(GLTexture& destino, const Imagem& imagem) {
    if (!imagem.valida()) return false;
    const unsigned nome = criarTextura(imagem, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
    if (nome == 0) return false;
    destino.textura = nome;
    destino.largura = imagem.largura;
    destino.altura = imagem.altura;
    return true;
}

}  // namespace

bool GLTexture::carregarJpeg(const std::string& ficheiro) {
    const Imagem imagem = lerImagemJpeg(ficheiro);
    if (!imagem.valida()) {
        std::fputs("JPEG read error\n", stderr);
        return false;
    }
    return adoptarImagem(*this, imagem);
}

bool GLTexture::carregarBmp(const std::string& ficheiro) {
    return adoptarImagem(*this, lerBmp(ficheiro));
}

bool GLTexture::carregarTga(const std::string& ficheiro) {
    const Imagem imagem = lerTga(ficheiro);
    if (imagem.largura != 0 || imagem.altura != 0) {
        largura = imagem.largura;
        altura = imagem.altura;
    }
    return adoptarImagem(*this, imagem);
}

bool GLTexture::criarCorSolida(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Imagem imagem;
    imagem.largura = imagem.altura = 2;
    imagem.componentes = 3;
    // Filled in place: GCC 12 at -O2 warns falsely on inserting a three-byte list here.
    imagem.pixels.resize(12);
    for (size_t i = 0; i < imagem.pixels.size(); i += 3)
        imagem.pixels[i] = r, imagem.pixels[i + 1] = g, imagem.pixels[i + 2] = b;
    const unsigned nome = criarTextura(imagem, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
    if (nome == 0) return false;
    textura = nome;
    return true;
}

void carregarTexturasCena() {
    for (std::size_t i = 0; i < FICHEIROS_TEXTURAS_CENA.size(); ++i) {
        const std::string ficheiro = FICHEIROS_TEXTURAS_CENA[i];
        // Only an exact ".bmp" ending counts here: a ".BMP" slot would be read as JPEG.
        const bool bmp = ficheiro.size() >= 4 && ficheiro.compare(ficheiro.size() - 4, 4, ".bmp") == 0;
        if (!carregarTextura(bmp, "images/" + ficheiro, texturas[i], GL_REPLACE, i >= 3,
                             i == TEXTURA_AREIA ? &corMediaAreia : nullptr))
            std::printf("Error loading texture %s \n", ficheiro.c_str());
    }
    // The sand covers most of every 3D view: its nearest mipmap texel is read once per pixel instead of
    // four blended (about a fifth of the ground's cost; the fine grain looks the same).
    if (texturas[TEXTURA_AREIA] != 0) {
        glBindTexture(GL_TEXTURE_2D, texturas[TEXTURA_AREIA]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    texturaCasas.carregarTga("images/houses1.tga");
}

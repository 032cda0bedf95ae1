// desenho/fonte.cpp — the glyph atlas: FreeType renders every Latin-1 character once at start-up into one
// alpha texture; a text is then one textured quad per character.
#include "fonte.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr double ALTURA_MAIUSCULAS = 119.05;  // the stroke font's capital height, the unit callers scale by
constexpr int PIXEIS_EM = 48;                 // glyphs are rendered this many pixels to the em
constexpr int MARGEM = 4;  // empty pixels round each glyph, so smaller mipmaps do not mix them
constexpr int LARGURA_ATLAS = 1024;

struct Glifo {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad, in stroke units from the pen on the baseline
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;  // its place in the atlas
    float avanco = 0;                      // pen advance, stroke units
};

struct Atlas {
    GLuint textura = 0;
    std::map<char32_t, Glifo> glifos;
};

Atlas atlas;

// Releases the FreeType library and face on every way out of the atlas build.
struct BibliotecaFreetype {
    FT_Library biblioteca = nullptr;
    FT_Face face = nullptr;
    ~BibliotecaFreetype() {
        if (face) FT_Done_Face(face);
        if (biblioteca) FT_Done_FreeType(biblioteca);
    }
};

std::vector<char32_t> caracteresDoAtlas() {
    std::vector<char32_t> c;
    for (char32_t p = 32; p < 127; ++p) c.push_back(p);
    for (char32_t p = 160; p < 256; ++p) c.push_back(p);
    // Dashes, quotes, ellipsis, bullet and the euro sign turn up in names typed on modern keyboards.
    for (char32_t p : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC})
        c.push_back(p);
    return c;
}

struct Bitmap {
    char32_t ponto;
    int largura, altura, esquerda, topo;
    float avanco;  // pixels
    std::vector<std::uint8_t> alfa;
};

const Glifo* glifo(char32_t p) {
    auto i = atlas.glifos.find(p);
    if (i == atlas.glifos.end()) i = atlas.glifos.find(U'?');
    return i == atlas.glifos.end() ? nullptr : &i->second;
}

// One continuation byte of UTF-8 at texto[i], or -1.
int continuacao(const std::string& texto, size_t i) {
    if (i >= texto.size()) return -1;
    const auto b = static_cast<unsigned char>(texto[i]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
}

// Decodes well-formed UTF-8 (no overlong forms, no surrogates); false at the first fault.
bool decodificarUtf8(const std::string& texto, std::u32string& saida) {
    for (size_t i = 0; i < texto.size();) {
        const auto b = static_cast<unsigned char>(texto[i]);
        int n = 0;
        char32_t p = 0, minimo = 0;
        if (b < 0x80) {
            p = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 1, p = b & 0x1F, minimo = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, p = b & 0x0F, minimo = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, p = b & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            const int c = continuacao(texto, i + static_cast<size_t>(k));
            if (c < 0) return false;
            p = (p << 6) | static_cast<char32_t>(c);
        }
        if (p < minimo || p > 0x10FFFF || (p >= 0xD800 && p <= 0xDFFF)) return false;
        saida.push_back(p);
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& caminhosFonte() {
    static const std::vector<std::string> caminhos = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian, Ubuntu (fonts-dejavu-core)
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",           // Fedora
        "/usr/share/fonts/TTF/DejaVuSans.ttf",              // Arch
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    return caminhos;
}

std::u32string pontosDeCodigo(const std::string& texto) {
    std::u32string saida;
    if (decodificarUtf8(texto, saida)) return saida;
    saida.clear();
    for (unsigned char b : texto) saida.push_back(b);
    return saida;
}

bool fonteCarregada() {
    return atlas.textura != 0;
}

void descarregarFonte() {
    if (atlas.textura) glDeleteTextures(1, &atlas.textura);
    atlas = Atlas{};
}

bool carregarFonte(const std::vector<std::string>& caminhos) {
    BibliotecaFreetype ft;
    std::string aberto;
    if (FT_Init_FreeType(&ft.biblioteca) == 0) {
        for (const std::string& caminho : caminhos) {
            if (FT_New_Face(ft.biblioteca, caminho.c_str(), 0, &ft.face) == 0) {
                aberto = caminho;
                break;
            }
            ft.face = nullptr;
        }
    }
    if (aberto.empty() || FT_Set_Pixel_Sizes(ft.face, 0, PIXEIS_EM) != 0) {
        std::printf("Fonte DejaVuSans.ttf não encontrada (pacote fonts-dejavu-core): texto em traço\n");
        return false;
    }

    std::vector<Bitmap> bitmaps;
    for (char32_t p : caracteresDoAtlas()) {
        if (FT_Load_Char(ft.face, p, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = ft.face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        if (bm.pitch < 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        Bitmap b{p,
                 static_cast<int>(bm.width),
                 static_cast<int>(bm.rows),
                 g->bitmap_left,
                 g->bitmap_top,
                 static_cast<float>(g->advance.x) / 64.0f,
                 {}};
        b.alfa.resize(static_cast<size_t>(b.largura) * static_cast<size_t>(b.altura));
        for (int y = 0; y < b.altura; ++y)
            std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, b.largura,
                        b.alfa.begin() + static_cast<ptrdiff_t>(y) * b.largura);
        bitmaps.push_back(std::move(b));
    }
    // The capital H sets the scale that makes this font as tall as the stroke font.
    float alturaH = static_cast<float>(PIXEIS_EM) * 0.73f;
    for (const Bitmap& b : bitmaps)
        if (b.ponto == U'H' && b.topo > 0) alturaH = static_cast<float>(b.topo);
    const float unidade = static_cast<float>(ALTURA_MAIUSCULAS) / alturaH;

    // Shelf packing, row by row, then the height rounded up to a power of two.
    struct Lugar {
        int x, y;
    };
    std::vector<Lugar> lugares;
    int x = 0, y = 0, alturaLinha = 0;
    for (const Bitmap& b : bitmaps) {
        const int w = b.largura + 2 * MARGEM, h = b.altura + 2 * MARGEM;
        if (x + w > LARGURA_ATLAS) x = 0, y += alturaLinha, alturaLinha = 0;
        lugares.push_back({x + MARGEM, y + MARGEM});
        x += w;
        alturaLinha = std::max(alturaLinha, h);
    }
    int alturaAtlas = 1;
    while (alturaAtlas < y + alturaLinha) alturaAtlas *= 2;
    std::vector<std::uint8_t> pixeis(static_cast<size_t>(LARGURA_ATLAS) * static_cast<size_t>(alturaAtlas),
                                     0);

    Atlas novo;
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        const Lugar l = lugares[i];
        for (int r = 0; r < b.altura; ++r)
            std::copy_n(b.alfa.begin() + static_cast<ptrdiff_t>(r) * b.largura, b.largura,
                        pixeis.begin() + static_cast<ptrdiff_t>(l.y + r) * LARGURA_ATLAS + l.x);
        Glifo gl;
        gl.x0 = static_cast<float>(b.esquerda) * unidade;
        gl.x1 = static_cast<float>(b.esquerda + b.largura) * unidade;
        gl.y1 = static_cast<float>(b.topo) * unidade;
        gl.y0 = static_cast<float>(b.topo - b.altura) * unidade;
        gl.s0 = static_cast<float>(l.x) / LARGURA_ATLAS;
        gl.s1 = static_cast<float>(l.x + b.largura) / LARGURA_ATLAS;
        gl.t0 = static_cast<float>(l.y + b.altura) / static_cast<float>(alturaAtlas);  // bottom of the glyph
        gl.t1 = static_cast<float>(l.y) / static_cast<float>(alturaAtlas);
        gl.avanco = b.avanco * unidade;
        novo.glifos[b.ponto] = gl;
    }

    GLint ligada = 0, alinhamento = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &ligada);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alinhamento);
    glGenTextures(1, &novo.textura);
    glBindTexture(GL_TEXTURE_2D, novo.textura);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_ALPHA, LARGURA_ATLAS, alturaAtlas, GL_ALPHA, GL_UNSIGNED_BYTE,
                      pixeis.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alinhamento);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(ligada));

    descarregarFonte();
    atlas = std::move(novo);
    return true;
}

double larguraFonte(const std::u32string& texto) {
    double largura = 0;
    for (char32_t p : texto)
        if (const Glifo* g = glifo(p)) largura += g->avanco;
    return largura;
}

void desenharFonte(const std::u32string& texto) {
    if (!fonteCarregada()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlas.textura);
    // The atlas holds only coverage: the colour comes from the current colour, whatever the game's
    // textures leave the environment at.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);  // the clear space round each glyph leaves the depth buffer alone
    glAlphaFunc(GL_GREATER, 0.02f);
    float caneta = 0;
    glBegin(GL_QUADS);
    for (char32_t p : texto) {
        const Glifo* g = glifo(p);
        if (!g) continue;
        if (g->x1 > g->x0) {
            glTexCoord2f(g->s0, g->t0);
            glVertex2f(caneta + g->x0, g->y0);
            glTexCoord2f(g->s1, g->t0);
            glVertex2f(caneta + g->x1, g->y0);
            glTexCoord2f(g->s1, g->t1);
            glVertex2f(caneta + g->x1, g->y1);
            glTexCoord2f(g->s0, g->t1);
            glVertex2f(caneta + g->x0, g->y1);
        }
        caneta += g->avanco;
    }
    glEnd();
    glPopAttrib();
}

// tools/recursos/gerar_cena.cpp — the scene's textures: road surfaces, junction disc, ground and house
// facades.
//
// How the scene maps them: a road texture spans the road's width once and repeats once per map unit along
// it (the JPEG's top row at the start of each unit), so road pictures tile top to bottom; the ground repeats
// every 2 x 2 map units and tiles both ways; houses1.tga repeats once per map unit along a road, 0.75 units
// high, drawn with alpha blending; houses2.bmp rings a junction that no road touches, drawn without blending.
#include <cmath>
#include <vector>

#include "gerar_partes.h"
#include "pintura.h"

namespace {

// Paints in facade units: u runs along the street (0..largura), v up from the ground (0..altura).
class Fachada {
  public:
    Fachada(Tela& tela, float largura, float altura)
        : tela_(tela),
          ex_(static_cast<float>(tela.largura()) / largura),
          ey_(static_cast<float>(tela.altura()) / altura),
          altura_(altura) {}
    float x(float u) const { return u * ex_; }
    float y(float v) const { return (altura_ - v) * ey_; }
    void caixa(float u0, float v0, float u1, float v1, const Rgba& cor) const {
        retangulo(tela_, x(u0), y(v1), x(u1), y(v0), cor);
    }
    void forma(const std::vector<Ponto>& uv, const Rgba& cor) const {
        std::vector<Ponto> px;
        for (const Ponto& p : uv) px.push_back({x(p.x), y(p.y)});
        poligono(tela_, px, cor);
    }
    void traco(float u0, float v0, float u1, float v1, float espessura, const Rgba& cor) const {
        linha(tela_, x(u0), y(v0), x(u1), y(v1), espessura * ex_, cor);
    }
    Tela& tela() const { return tela_; }

  private:
    Tela& tela_;
    float ex_, ey_, altura_;
};

// A transparent pixel takes the colour of the nearest opaque pixel below it, so that filtering at the roof
// line does not pull in black from the clear sky part.
void sangrarCor(Tela& tela) {
    for (int x = 0; x < tela.largura(); ++x) {
        Rgba ultima = tela.em(x, tela.altura() - 1);
        for (int y = tela.altura() - 1; y >= 0; --y) {
            Rgba& p = tela.em(x, y);
            if (p.a >= 0.5f)
                ultima = p;
            else
                p = Rgba{ultima.r, ultima.g, ultima.b, p.a};
        }
    }
}

// Something painted at (x, y) and again one canvas width or height away, so that it tiles across the edges.
template <typename Pintar>
void repetirNosBordos(const Tela& tela, float x, float y, Pintar pintar) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            pintar(x + static_cast<float>(dx * tela.largura()), y + static_cast<float>(dy * tela.altura()));
}

const Rgba ASFALTO = rgb8(74, 76, 80);
const Rgba PASSEIO = rgb8(170, 166, 156);
const Rgba BRANCO_TINTA = rgb8(232, 232, 226);

void passeio(Tela& tela, float x0, float x1, int lajes) {
    retangulo(tela, x0, 0, x1, static_cast<float>(tela.altura()), PASSEIO);
    const float passo = static_cast<float>(tela.altura()) / static_cast<float>(lajes);
    for (int k = 0; k < lajes; ++k)
        retangulo(tela, x0, passo * static_cast<float>(k), x1, passo * static_cast<float>(k) + 1.5f,
                  rgb8(128, 124, 118));
}

Tela estradaLarga() {
    const int n = 256;
    Tela t(n, n, ASFALTO);
    const float fn = static_cast<float>(n);
    passeio(t, 0, fn * 0.05f, 4);
    passeio(t, fn * 0.95f, fn, 4);
    retangulo(t, fn * 0.05f, 0, fn * 0.062f, fn, rgb8(110, 108, 104));  // kerb stones
    retangulo(t, fn * 0.938f, 0, fn * 0.95f, fn, rgb8(110, 108, 104));
    for (float u : {0.28f, 0.38f, 0.62f, 0.72f})
        retangulo(t, fn * u, 0, fn * (u + 0.05f), fn, rgb8(64, 65, 68, 0.6f));
    retangulo(t, fn * 0.09f, 0, fn * 0.11f, fn, BRANCO_TINTA);  // edge lines
    retangulo(t, fn * 0.89f, 0, fn * 0.91f, fn, BRANCO_TINTA);
    retangulo(t, fn * 0.488f, fn * 0.2f, fn * 0.512f, fn * 0.7f, BRANCO_TINTA, 1);  // one dash per map unit
    grao(t, 16, 0.10f, 11);
    return t;
}

Tela estradaEstreita() {
    const int n = 256;
    Tela t(n, n, rgb8(92, 88, 82));  // mortar
    const float fn = static_cast<float>(n);
    Acaso acaso(21);
    const int filas = 8, pedras = 6;
    const float alto = fn / filas, largo = fn * 0.9f / pedras;
    for (int f = 0; f < filas; ++f)
        for (int p = -1; p <= pedras; ++p) {
            float x0 = fn * 0.05f + static_cast<float>(p) * largo + ((f & 1) ? largo / 2 : 0);
            float y0 = static_cast<float>(f) * alto;
            float tom = acaso.entre(0.8f, 1.15f);
            Rgba cor = escurecer(misturar(rgb8(150, 146, 138), rgb8(140, 128, 112), acaso.real()), tom);
            retangulo(t, x0 + 2, y0 + 2, x0 + largo - 2, y0 + alto - 2, cor, 6);
            retangulo(t, x0 + 5, y0 + 4, x0 + largo - 8, y0 + alto * 0.45f, escurecer(cor, 1.12f), 5);
        }
    // Kerbs along both edges.
    retangulo(t, 0, 0, fn * 0.05f, fn, rgb8(176, 172, 164));
    retangulo(t, fn * 0.95f, 0, fn, fn, rgb8(176, 172, 164));
    for (int k = 0; k < 4; ++k) {
        float y = fn / 4 * static_cast<float>(k);
        retangulo(t, 0, y, fn * 0.05f, y + 1.5f, rgb8(120, 116, 110));
        retangulo(t, fn * 0.95f, y, fn, y + 1.5f, rgb8(120, 116, 110));
    }
    grao(t, 16, 0.08f, 23);
    return t;
}

Tela rua() {
    const int n = 256;
    Tela t(n, n, rgb8(84, 84, 88));
    const float fn = static_cast<float>(n);
    passeio(t, 0, fn * 0.18f, 6);
    passeio(t, fn * 0.82f, fn, 6);
    retangulo(t, fn * 0.18f, 0, fn * 0.2f, fn, rgb8(112, 110, 106));
    retangulo(t, fn * 0.8f, 0, fn * 0.82f, fn, rgb8(112, 110, 106));
    // A zebra crossing at the start of every unit, and a drain grate.
    for (int k = 0; k < 6; ++k) {
        float x = fn * (0.23f + 0.095f * static_cast<float>(k));
        retangulo(t, x, fn * 0.04f, x + fn * 0.05f, fn * 0.2f, BRANCO_TINTA);
    }
    retangulo(t, fn * 0.21f, fn * 0.6f, fn * 0.27f, fn * 0.66f, rgb8(40, 40, 42), 2);
    grao(t, 16, 0.09f, 31);
    return t;
}

// The ground repeats every 10 x 10 world units, so it stays low in contrast: large features would show the
// repetition across the whole map. Fine mottling, a few pebbles and tufts of grass.
Tela areia() {
    const int n = 256;
    Tela t(n, n);
    const float fn = static_cast<float>(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / fn * 16, v = static_cast<float>(y) / fn * 16;
            float m = fbm2(u, v, 3, 16, 41);
            float relva = passoSuave(0.6f, 0.75f, fbm2(u * 0.5f, v * 0.5f, 2, 8, 43));
            Rgba solo = misturar(rgb8(192, 170, 128), rgb8(172, 148, 108), m);
            t.em(x, y) = misturar(solo, rgb8(150, 150, 92), relva * 0.45f);
        }
    Acaso acaso(47);
    for (int k = 0; k < 70; ++k) {
        float x = acaso.entre(0, fn), y = acaso.entre(0, fn), r = acaso.entre(0.8f, 2.2f);
        Rgba cor = escurecer(rgb8(150, 136, 118), acaso.entre(0.75f, 1.15f));
        repetirNosBordos(t, x, y, [&](float px, float py) {
            circulo(t, px + 0.6f, py + 0.8f, r, rgb8(110, 92, 70, 0.4f));
            circulo(t, px, py, r, cor);
        });
    }
    for (int k = 0; k < 40; ++k) {
        float x = acaso.entre(0, fn), y = acaso.entre(0, fn);
        Rgba cor = misturar(rgb8(110, 130, 60), rgb8(140, 150, 70), acaso.real());
        repetirNosBordos(t, x, y, [&](float px, float py) {
            for (int f = 0; f < 5; ++f) {
                float a = -1.2f + 0.6f * static_cast<float>(f);
                linha(t, px, py, px + 5 * std::sin(a), py - 6 * std::cos(a), 1.2f, cor);
            }
        });
    }
    grao(t, 32, 0.05f, 49);
    return t;
}

Tela rotunda() {
    const int n = 256;
    const float fn = static_cast<float>(n), c = fn / 2, r = fn / 2;
    Tela t(n, n, rgb8(120, 150, 80));          // outside the disc: never seen
    circulo(t, c, c, r, rgb8(150, 146, 138));  // kerb ring
    circulo(t, c, c, r * 0.95f, ASFALTO);      // carriageway
    const int tracos = 24;                     // dashed lane line
    for (int k = 0; k < tracos; ++k) {
        float a0 = static_cast<float>(k) * 6.2831853f / tracos, a1 = a0 + 6.2831853f / tracos * 0.55f;
        for (int s = 0; s < 6; ++s) {
            float a = a0 + (a1 - a0) * static_cast<float>(s) / 6,
                  b = a0 + (a1 - a0) * static_cast<float>(s + 1) / 6;
            linha(t, c + r * 0.82f * std::cos(a), c + r * 0.82f * std::sin(a), c + r * 0.82f * std::cos(b),
                  c + r * 0.82f * std::sin(b), 3, BRANCO_TINTA);
        }
    }
    // The island's kerb in red and white, just outside the coloured centre the scene draws on top.
    const int blocos = 32;
    for (int k = 0; k < blocos; ++k) {
        float a0 = static_cast<float>(k) * 6.2831853f / blocos, a1 = a0 + 6.2831853f / blocos;
        std::vector<Ponto> p;
        for (int s = 0; s <= 4; ++s) {
            float a = a0 + (a1 - a0) * static_cast<float>(s) / 4;
            p.push_back({c + r * 0.72f * std::cos(a), c + r * 0.72f * std::sin(a)});
        }
        for (int s = 4; s >= 0; --s) {
            float a = a0 + (a1 - a0) * static_cast<float>(s) / 4;
            p.push_back({c + r * 0.64f * std::cos(a), c + r * 0.64f * std::sin(a)});
        }
        poligono(t, p, (k & 1) ? rgb8(200, 40, 36) : rgb8(236, 236, 230));
    }
    circulo(t, c, c, r * 0.645f, rgb8(96, 130, 60));
    grao(t, 16, 0.07f, 53);
    return t;
}

// Windows with a frame, a sill and four panes; lit is a warm glass, otherwise a sky reflection.
void janela(const Fachada& f, float u0, float v0, float u1, float v1, const Rgba& moldura, bool persianas) {
    float m = 0.012f;
    if (persianas) {
        float w = (u1 - u0) * 0.42f;
        f.caixa(u0 - w, v0, u0 - 0.004f, v1, rgb8(60, 110, 70));
        f.caixa(u1 + 0.004f, v0, u1 + w, v1, rgb8(60, 110, 70));
        for (float v = v0 + 0.012f; v < v1; v += 0.018f) {
            f.traco(u0 - w, v, u0 - 0.004f, v, 0.003f, rgb8(40, 80, 50));
            f.traco(u1 + 0.004f, v, u1 + w, v, 0.003f, rgb8(40, 80, 50));
        }
    }
    f.caixa(u0, v0, u1, v1, moldura);
    f.caixa(u0 + m, v0 + m, u1 - m, v1 - m, rgb8(70, 96, 120));
    f.caixa(u0 + m, (v0 + v1) / 2, u1 - m, v1 - m, rgb8(120, 150, 176));
    f.traco((u0 + u1) / 2, v0 + m, (u0 + u1) / 2, v1 - m, 0.006f, moldura);
    f.traco(u0 + m, (v0 + v1) / 2, u1 - m, (v0 + v1) / 2, 0.006f, moldura);
    f.caixa(u0 - 0.01f, v0 - 0.012f, u1 + 0.01f, v0, rgb8(200, 196, 186));
}

void porta(const Fachada& f, float u0, float u1, float altura, const Rgba& cor) {
    f.caixa(u0 - 0.012f, 0, u1 + 0.012f, altura + 0.012f, rgb8(210, 204, 190));
    f.caixa(u0, 0.012f, u1, altura, cor);
    f.caixa(u0 + 0.012f, altura * 0.55f, u1 - 0.012f, altura - 0.015f, escurecer(cor, 0.75f));
    f.caixa(u0 + 0.012f, 0.03f, u1 - 0.012f, altura * 0.48f, escurecer(cor, 0.85f));
    f.caixa(u1 - 0.03f, altura * 0.5f, u1 - 0.02f, altura * 0.5f + 0.012f, rgb8(220, 190, 90));
    f.caixa(u0 - 0.03f, 0, u1 + 0.03f, 0.014f, rgb8(150, 146, 140));  // step
}

void telhado(const Fachada& f, float u0, float u1, float base, float cumeeira, const Rgba& cor) {
    const float beiral = 0.015f;
    f.forma({{u0 - beiral, base}, {u1 + beiral, base}, {u1 - 0.05f, cumeeira}, {u0 + 0.05f, cumeeira}}, cor);
    for (float v = base + 0.02f; v < cumeeira - 0.005f; v += 0.025f) {
        float t = (v - base) / (cumeeira - base);
        float a = u0 - beiral + (0.05f + beiral) * t, b = u1 + beiral - (0.05f + beiral) * t;
        f.traco(a, v, b, v, 0.004f, escurecer(cor, 0.7f));
    }
    f.caixa(u0 - beiral, base - 0.01f, u1 + beiral, base + 0.004f, rgb8(230, 226, 214));
}

constexpr int LINHAS_CLARAS_EM_BAIXO = 4;

// One map unit of street: a cottage with a tiled roof, then a two-storey house with a shop below.
Tela casas1() {
    Tela t(512, 384);
    Fachada f(t, 1.0f, 0.75f);
    // Cottage, 0 .. 0.46.
    f.caixa(0.3f, 0.5f, 0.35f, 0.7f, rgb8(150, 80, 60));  // chimney behind the roof
    f.caixa(0.29f, 0.69f, 0.36f, 0.71f, rgb8(110, 60, 46));
    f.caixa(0.0f, 0.0f, 0.46f, 0.44f, rgb8(236, 214, 160));
    f.caixa(0.0f, 0.0f, 0.46f, 0.05f, rgb8(170, 150, 120));  // plinth
    telhado(f, 0.0f, 0.46f, 0.44f, 0.64f, rgb8(178, 84, 52));
    porta(f, 0.06f, 0.16f, 0.27f, rgb8(52, 96, 140));
    janela(f, 0.27f, 0.17f, 0.38f, 0.34f, rgb8(245, 245, 240), true);
    f.caixa(0.255f, 0.13f, 0.395f, 0.16f, rgb8(140, 90, 50));  // flower box
    for (int k = 0; k < 6; ++k)
        circulo(t, f.x(0.265f + 0.022f * static_cast<float>(k)), f.y(0.165f), 4.0f,
                (k & 1) ? rgb8(220, 60, 80) : rgb8(250, 200, 60));
    // Town house, 0.46 .. 1.0.
    f.caixa(0.46f, 0.0f, 1.0f, 0.66f, rgb8(150, 184, 200));
    f.caixa(0.46f, 0.62f, 1.0f, 0.68f, rgb8(232, 230, 222));   // cornice
    f.caixa(0.46f, 0.30f, 1.0f, 0.315f, rgb8(232, 230, 222));  // floor band
    f.caixa(0.49f, 0.04f, 0.75f, 0.26f, rgb8(70, 70, 74));     // shop window
    f.caixa(0.5f, 0.05f, 0.74f, 0.22f, rgb8(120, 160, 180));
    f.caixa(0.5f, 0.05f, 0.74f, 0.11f, rgb8(230, 200, 120));  // goods on display
    f.forma({{0.48f, 0.26f}, {0.76f, 0.26f}, {0.78f, 0.22f}, {0.46f, 0.22f}}, rgb8(200, 60, 50));  // awning
    for (int k = 0; k < 7; ++k) {
        float u = 0.48f + 0.04f * static_cast<float>(k);
        f.forma({{u, 0.26f}, {u + 0.02f, 0.26f}, {u + 0.02f, 0.22f}, {u - 0.003f, 0.22f}},
                rgb8(240, 236, 226));
    }
    porta(f, 0.83f, 0.95f, 0.27f, rgb8(120, 60, 40));
    janela(f, 0.52f, 0.38f, 0.64f, 0.56f, rgb8(240, 240, 236), false);
    janela(f, 0.82f, 0.38f, 0.94f, 0.56f, rgb8(240, 240, 236), false);
    f.caixa(0.5f, 0.36f, 0.66f, 0.375f, rgb8(60, 60, 64));  // balcony
    for (float u = 0.505f; u < 0.66f; u += 0.02f) f.traco(u, 0.375f, u, 0.43f, 0.004f, rgb8(60, 60, 64));
    f.traco(0.5f, 0.43f, 0.66f, 0.43f, 0.006f, rgb8(60, 60, 64));
    f.caixa(0.455f, 0.0f, 0.465f, 0.68f, rgb8(200, 198, 190));  // the party wall between the two
    grao(t, 16, 0.05f, 61);
    Tela final = reamostrar(t, 512, 256);
    sangrarCor(final);
    // The texture wraps top to bottom, and its filter blends the top rows with the bottom ones at the
    // strip's upper edge. Bottom rows as clear as the sky keep that edge from showing a dotted line, in the
    // picture and in its first smaller mipmap levels; four rows are 0.012 units, a hairline at the foot.
    for (int y = final.altura() - LINHAS_CLARAS_EM_BAIXO; y < final.altura(); ++y)
        for (int x = 0; x < final.largura(); ++x) final.em(x, y).a = 0;
    return final;
}

// The lights of houses1.tga's windows after dark: warm glass where the day picture has windows and glazed
// doors, everything else clear. The game adds it over the facades at night, so the two must line up.
Tela casas1Luzes() {
    Tela t(512, 384);
    Fachada f(t, 1.0f, 0.75f);
    const auto vidro = [&f](float u0, float v0, float u1, float v1, bool caixilhos) {
        const float m = 0.012f;
        f.caixa(u0 + m, v0 + m, u1 - m, v1 - m, rgb8(255, 214, 130));
        f.caixa(u0 + m, (v0 + v1) / 2, u1 - m, v1 - m, rgb8(255, 232, 170));
        if (!caixilhos) return;
        f.caixa((u0 + u1) / 2 - 0.003f, v0 + m, (u0 + u1) / 2 + 0.003f, v1 - m, Rgba{0, 0, 0, 0});
        f.caixa(u0 + m, (v0 + v1) / 2 - 0.003f, u1 - m, (v0 + v1) / 2 + 0.003f, Rgba{0, 0, 0, 0});
    };
    vidro(0.27f, 0.17f, 0.38f, 0.34f, true);
    vidro(0.52f, 0.38f, 0.64f, 0.56f, true);
    vidro(0.82f, 0.38f, 0.94f, 0.56f, true);
    f.caixa(0.5f, 0.11f, 0.74f, 0.22f, rgb8(255, 236, 180));  // the shop window above its goods
    f.caixa(0.84f, 0.27f * 0.55f, 0.94f, 0.27f - 0.015f, rgb8(230, 170, 90));  // the glass of a door
    Tela final = reamostrar(t, 512, 256);
    for (int y = final.altura() - LINHAS_CLARAS_EM_BAIXO; y < final.altura(); ++y)
        for (int x = 0; x < final.largura(); ++x) final.em(x, y).a = 0;
    return final;
}

// The ring of terraced houses around a junction without roads: opaque to the top, so no sky is painted.
// The mask marks the front facades (white) against the buildings seen behind them (black).
void casas2(Tela& cor, Tela& mascara) {
    Tela t(512, 384, rgb8(120, 112, 108));  // the back row of buildings
    Tela m(512, 384, rgb(0, 0, 0));
    Fachada f(t, 1.0f, 0.75f), fm(m, 1.0f, 0.75f);
    for (int k = 0; k < 10; ++k)
        f.caixa(0.05f + 0.1f * static_cast<float>(k), 0.66f, 0.08f + 0.1f * static_cast<float>(k), 0.72f,
                rgb8(90, 86, 84));
    struct Predio {
        float u0, u1, altura;
        Rgba parede;
    };
    const Predio predios[] = {{0.0f, 0.36f, 0.75f, rgb8(214, 150, 120)},
                              {0.36f, 0.7f, 0.62f, rgb8(230, 220, 190)},
                              {0.7f, 1.0f, 0.7f, rgb8(160, 190, 150)}};
    for (const Predio& p : predios) {
        f.caixa(p.u0, 0, p.u1, p.altura, p.parede);
        fm.caixa(p.u0, 0, p.u1, p.altura, rgb(1, 1, 1));
        f.caixa(p.u0, p.altura - 0.04f, p.u1, p.altura, escurecer(p.parede, 0.8f));
        f.caixa(p.u0, 0, p.u1, 0.04f, escurecer(p.parede, 0.7f));
        float meio = (p.u0 + p.u1) / 2;
        porta(f, meio - 0.05f, meio + 0.05f, 0.26f, escurecer(p.parede, 0.45f));
        for (float v : {0.36f, 0.52f}) {
            if (v + 0.12f > p.altura - 0.05f) continue;
            janela(f, p.u0 + 0.04f, v, p.u0 + 0.12f, v + 0.11f, rgb8(245, 245, 240), false);
            janela(f, p.u1 - 0.12f, v, p.u1 - 0.04f, v + 0.11f, rgb8(245, 245, 240), false);
        }
    }
    grao(t, 16, 0.05f, 67);
    cor = reamostrar(t, 512, 256);
    mascara = reamostrar(m, 512, 256);
}

}  // namespace

void gerarCena(Saida& saida) {
    escreverJpeg(saida.caminho("images/pavement-road.jpg"), quantizar(estradaLarga(), 3));
    escreverJpeg(saida.caminho("images/pavement-stone.jpg"), quantizar(estradaEstreita(), 3));
    escreverJpeg(saida.caminho("images/pavement-street.jpg"), quantizar(rua(), 3));
    escreverJpeg(saida.caminho("images/sand.jpg"), quantizar(areia(), 3));
    escreverJpeg(saida.caminho("images/rotunda.jpg"), quantizar(rotunda(), 3));
    escreverTga(saida.caminho("images/houses1.tga"), quantizar(casas1(), 4));
    escreverTga(saida.caminho("images/houses1_lights.tga"), quantizar(casas1Luzes(), 4));
    Tela cor(1, 1), mascara(1, 1);
    casas2(cor, mascara);
    escreverBmp(saida.caminho("images/houses2.bmp"), quantizar(cor, 3));
    escreverBmp(saida.caminho("images/houses2_mask.bmp"), quantizar(mascara, 3));
}

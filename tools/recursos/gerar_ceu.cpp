// tools/recursos/gerar_ceu.cpp — the four sky boxes: one sky function of the view direction sampled on six
// faces.
//
// The game draws each face as a quad of the cube of half-size 10 in eye space (y up), with the texture
// coordinates (m, m), (1-m, m), (1-m, 1-m), (m, 1-m) at its four vertices and m = 1/512. With 256 texels a
// side, the first and last texel centres of a row sit exactly at s = m and s = 1-m, that is on the cube's
// edges: neighbouring faces sample the very same directions along a shared edge, so the box has no seam.
#include <array>
#include <cmath>

#include "desenho/desenho.h"
#include "gerar_partes.h"
#include "pintura.h"

namespace {

constexpr int LADO = 256;
constexpr double MARGEM = MARGEM_CEU;  // the texture-coordinate inset the game draws every face with

struct V3 {
    double x, y, z;
};

V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(double k, V3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
double ponto(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 normalizar(V3 a) {
    double n = std::sqrt(ponto(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

// The four vertices of each face in drawing order (left, front, right, back, down, up).
constexpr std::array<std::array<V3, 4>, 6> FACES = {{
    {{{-10, -10, 10}, {-10, -10, -10}, {-10, 10, -10}, {-10, 10, 10}}},
    {{{-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}}},
    {{{10, -10, -10}, {10, -10, 10}, {10, 10, 10}, {10, 10, -10}}},
    {{{10, -10, 10}, {-10, -10, 10}, {-10, 10, 10}, {10, 10, 10}}},
    {{{-10, -10, 10}, {10, -10, 10}, {10, -10, -10}, {-10, -10, -10}}},
    {{{-10, 10, -10}, {10, 10, -10}, {10, 10, 10}, {-10, 10, 10}}},
}};
constexpr std::array<const char*, 6> NOMES_FACES = {"left", "front", "right", "back", "down", "up"};

struct Ceu {
    const char* nome;
    bool noite;
    bool nublado;
};

// x to a whole power by repeated squaring: the glow terms need high powers for every texel.
float potencia(float x, int n) {
    float r = 1;
    for (; n > 0; n >>= 1, x *= x)
        if (n & 1) r *= x;
    return r;
}

Rgba somar(Rgba a, Rgba b, float k) {
    return Rgba{a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, 1};
}

// Low hills along the horizon: their height (as the sine of an elevation) for a horizontal direction.
double alturaColinas(V3 d) {
    double h = std::sqrt(d.x * d.x + d.z * d.z);
    if (h < 1e-9) return 0;
    double x = d.x / h, z = d.z / h;
    double n = fbm3(static_cast<float>(x * 2.2 + 5), static_cast<float>(z * 2.2 + 5), 0.5f, 4, 71u);
    return 0.008 + 0.16 * std::max(0.0, n - 0.35);
}

// Stars: points jittered inside the cells of a 3-D lattice around the unit sphere, each a soft dot.
float estrelas(V3 d) {
    const double k = 90;
    double qx = d.x * k, qy = d.y * k, qz = d.z * k;
    double fx = std::floor(qx), fy = std::floor(qy), fz = std::floor(qz);
    int sx = qx - fx < 0.5 ? -1 : 1, sy = qy - fy < 0.5 ? -1 : 1, sz = qz - fz < 0.5 ? -1 : 1;
    float luz = 0;
    for (int c = 0; c < 8; ++c) {
        int ix = static_cast<int>(fx) + ((c & 1) ? sx : 0);
        int iy = static_cast<int>(fy) + ((c & 2) ? sy : 0);
        int iz = static_cast<int>(fz) + ((c & 4) ? sz : 0);
        if (acasoEm(ix, iy, iz, 501u) > 0.07f) continue;  // most cells hold no star
        // The star lies in the middle half of its cell, so only the eight nearest cells can reach this point.
        double px = ix + 0.25 + 0.5 * acasoEm(ix, iy, iz, 502u);
        double py = iy + 0.25 + 0.5 * acasoEm(ix, iy, iz, 503u);
        double pz = iz + 0.25 + 0.5 * acasoEm(ix, iy, iz, 504u);
        double dist = std::sqrt((qx - px) * (qx - px) + (qy - py) * (qy - py) + (qz - pz) * (qz - pz));
        float brilho = std::pow(acasoEm(ix, iy, iz, 505u), 3.0f) * 0.9f + 0.1f;
        float forma = std::exp(-static_cast<float>(dist * dist) / 0.06f) *
                      (1 - passoSuave(0.5f, 0.75f, static_cast<float>(dist)));
        luz += brilho * forma;
    }
    return luz;
}

// The sky seen along the unit direction d (y up).
Rgba corDoCeu(V3 d, const Ceu& ceu) {
    const V3 astro = normalizar(ceu.noite ? V3{-0.45, 0.62, -0.65} : V3{0.55, 0.5, -0.67});
    const double elevacao = d.y;
    const float cosAstro = static_cast<float>(ponto(d, astro));

    // The horizon's colour is also the haze the game's ground fades into far away (its fog colour), so
    // below the horizon the box shows that haze: from a high camera the far ground and the box meet without
    // a band, and from a low one the ground meets the sky at the horizon.
    Rgba zenite, horizonte;
    if (!ceu.noite) {
        zenite = ceu.nublado ? rgb(0.42f, 0.47f, 0.55f) : rgb(0.16f, 0.38f, 0.80f);
        horizonte = ceu.nublado ? rgb(0.70f, 0.72f, 0.75f) : rgb(0.72f, 0.84f, 0.96f);
    } else {
        zenite = ceu.nublado ? rgb(0.04f, 0.045f, 0.06f) : rgb(0.01f, 0.02f, 0.07f);
        horizonte = ceu.nublado ? rgb(0.11f, 0.11f, 0.13f) : rgb(0.06f, 0.09f, 0.18f);
    }

    Rgba c = horizonte;
    if (elevacao >= 0) c = misturar(horizonte, zenite, static_cast<float>(std::sqrt(elevacao)));

    // Sun or moon: a disc and a glow, behind the clouds.
    if (!ceu.noite) {
        float brilho = ceu.nublado ? 0.25f : 0.55f;
        c = somar(c, rgb(1.0f, 0.9f, 0.7f), brilho * potencia(std::max(cosAstro, 0.0f), 40));
        if (!ceu.nublado) c = misturar(c, rgb(1.0f, 0.98f, 0.9f), passoSuave(0.9990f, 0.9994f, cosAstro));
    } else {
        if (!ceu.nublado && elevacao > 0) {
            // A faint band of the galaxy along a great circle, and the stars.
            const V3 eixo = normalizar(V3{0.3, 0.35, 0.89});
            float faixa = std::exp(-static_cast<float>(ponto(d, eixo) * ponto(d, eixo)) / 0.02f);
            float nuvem = fbm3(static_cast<float>(d.x * 6), static_cast<float>(d.y * 6),
                               static_cast<float>(d.z * 6), 4, 91u);
            float fade = passoSuave(0.0f, 0.15f, static_cast<float>(elevacao));
            c = somar(c, rgb(0.16f, 0.16f, 0.22f), faixa * nuvem * fade);
            c = somar(c, rgb(0.95f, 0.95f, 1.0f), std::min(1.0f, estrelas(d)) * fade);
        }
        c = somar(c, rgb(0.35f, 0.4f, 0.5f),
                  (ceu.nublado ? 0.15f : 0.3f) * potencia(std::max(cosAstro, 0.0f), 60));
        if (!ceu.nublado) c = misturar(c, rgb(0.92f, 0.93f, 0.85f), passoSuave(0.99955f, 0.99975f, cosAstro));
    }

    // Clouds on a flat layer overhead; they thin out towards the horizon, where the layer is seen edge-on.
    if (elevacao > 0.0) {
        double u = d.x / (elevacao + 0.08) * 1.6, w = d.z / (elevacao + 0.08) * 1.6;
        float n = fbm2(static_cast<float>(u) + 40, static_cast<float>(w) + 40, 4, 0, ceu.noite ? 33u : 17u);
        float limiar = ceu.nublado ? 0.36f : (ceu.noite ? 0.66f : 0.62f);
        float densidade = passoSuave(limiar, limiar + (ceu.nublado ? 0.25f : 0.12f), n);
        densidade *= passoSuave(0.0f, 0.12f, static_cast<float>(elevacao));
        float sombra =
            densidade > 0 ? fbm2(static_cast<float>(u) + 41.3f, static_cast<float>(w) + 39.1f, 3, 0, 23u) : 0;
        Rgba nuvem;
        if (!ceu.noite)
            nuvem = ceu.nublado ? misturar(rgb(0.80f, 0.81f, 0.83f), rgb(0.45f, 0.47f, 0.52f), sombra)
                                : misturar(rgb(1.0f, 1.0f, 1.0f), rgb(0.72f, 0.76f, 0.84f), sombra);
        else
            nuvem = ceu.nublado ? misturar(rgb(0.17f, 0.17f, 0.20f), rgb(0.07f, 0.07f, 0.09f), sombra)
                                : misturar(rgb(0.22f, 0.24f, 0.32f), rgb(0.08f, 0.09f, 0.14f), sombra);
        c = misturar(c, nuvem, densidade * (ceu.nublado ? 0.95f : 0.85f));
    }

    // Distant hills rising above the horizon line, their feet lost in the haze. Their outline is blended over
    // about one texel, so the magnified sky shows a soft ridge instead of stair steps.
    constexpr double MEIO_TEXEL = 0.5 * 1.5707963267948966 / LADO;  // of elevation, at the horizon
    const double cimo = alturaColinas(d);
    if (elevacao >= 0 && elevacao < cimo + MEIO_TEXEL) {
        Rgba colina = !ceu.noite ? (ceu.nublado ? rgb(0.33f, 0.38f, 0.37f) : rgb(0.36f, 0.48f, 0.42f))
                                 : (ceu.nublado ? rgb(0.04f, 0.04f, 0.045f) : rgb(0.025f, 0.035f, 0.06f));
        const float pe = 1 - passoSuave(0.0f, 0.03f, static_cast<float>(elevacao));
        const float cobertura =
            1 - passoSuave(static_cast<float>(cimo - MEIO_TEXEL), static_cast<float>(cimo + MEIO_TEXEL),
                           static_cast<float>(elevacao));
        c = misturar(c, misturar(misturar(colina, horizonte, 0.3f), horizonte, pe), cobertura);
    }
    c.a = 1;
    return c;
}

}  // namespace

void gerarCeus(Saida& saida) {
    const Ceu ceus[] = {{"day_clear", false, false},
                        {"day_cloud", false, true},
                        {"night_clear", true, false},
                        {"night_cloud", true, true}};
    for (const Ceu& ceu : ceus)
        for (size_t f = 0; f < FACES.size(); ++f) {
            const auto& v = FACES[f];
            Tela tela(LADO, LADO);
            for (int linha = 0; linha < LADO; ++linha)
                for (int coluna = 0; coluna < LADO; ++coluna) {
                    // The game reads BMP rows bottom first: texture t grows from the picture's bottom row up.
                    double s = (coluna + 0.5) / LADO, t = (LADO - 1 - linha + 0.5) / LADO;
                    double a = (s - MARGEM) / (1 - 2 * MARGEM), b = (t - MARGEM) / (1 - 2 * MARGEM);
                    V3 p = v[0] + a * (v[1] - v[0]) + b * (v[3] - v[0]);
                    tela.em(coluna, linha) = corDoCeu(normalizar(p), ceu);
                }
            escreverBmp(saida.caminho(std::string("images/") + ceu.nome + "_" + NOMES_FACES[f] + ".bmp"),
                        quantizar(tela, 3));
        }
}

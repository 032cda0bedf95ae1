// tools/recursos/pintura.cpp — noise, soft-edged shapes and FreeType text for the asset painters.
#include "pintura.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace {

// Mixes all 32 bits so that nearby inputs give unrelated outputs; acasoEm and ruido2 use it to
// turn lattice coordinates into values.
uint32_t avalanche(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// C++ % keeps the sign of v, so -1 % 8 is -1; adding m gives 7, which keeps wrapped lattice
// indices in 0..m-1.
int moduloPositivo(int v, int m) {
    int r = v % m;
    return r < 0 ? r + m : r;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Projects p onto the line through a and b, clamps the parameter to the segment, and measures the
// gap to that point; a zero-length segment measures to a.
float distanciaSegmento(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float comp = dx * dx + dy * dy;
    float t = comp > 0 ? ((px - ax) * dx + (py - ay) * dy) / comp : 0;
    t = limitar(t, 0, 1);
    float qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// Decodes UTF-8 into code points; a malformed byte stands for itself.
std::vector<uint32_t> codigos(const std::string& texto) {
    std::vector<uint32_t> r;
    for (size_t i = 0; i < texto.size();) {
        auto c = static_cast<unsigned char>(texto[i]);
        // The lead byte sets how many continuation bytes follow. Bytes below 0xC0, stray
        // continuation bytes included, count as one code point each.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For example, "é" is C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) | (0xA9 & 0x3F) =
        // 0xE9.
        uint32_t v = extra == 0 ? c : (c & (0x3Fu >> extra));
        // A sequence that would run past the end is not read; its lead byte is kept alone as a
        // code point.
        if (i + static_cast<size_t>(extra) >= texto.size()) {  // truncated sequence
            extra = 0;
            v = c;
        }
        for (int k = 1; k <= extra; ++k) v = (v << 6) | (static_cast<unsigned char>(texto[i + k]) & 0x3Fu);
        r.push_back(v);
        i += 1 + static_cast<size_t>(extra);
    }
    return r;
}

}  // namespace

// Each call advances the state by a fixed odd constant and scrambles the result, so one seed
// always yields the same sequence; the high 32 bits of the mixed value are returned.
uint32_t Acaso::proximo() {
    estado_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = estado_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Hashes a 3D lattice point with the seed and keeps the top 24 bits divided by 2^24, so the result
// lies in 0..1, is just under 1 at most, and each step is exact in a float.
float acasoEm(int x, int y, int z, uint32_t semente) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(z) * 0xcb1ab31fu ^ semente * 0x165667b1u;
    h = avalanche(h + semente);
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Smoothstep: 0 at 0, 0.5 at 0.5, 1 at 1, and flat at both ends, so adjacent noise cells join
// without creases.
float suave(float t) {
    return t * t * (3 - 2 * t);
}

float limitar(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Maps borda0 to 0 and borda1 to 1, clamps, then smooths: edges 2 and 4 with v = 3 give 0.5.
float passoSuave(float borda0, float borda1, float v) {
    return suave(limitar((v - borda0) / (borda1 - borda0), 0, 1));
}

// The lattice hash and the interpolation are written out in place: the noise is the generator's inner
// loop, and debug builds do not inline.
float ruido2(float x, float y, int periodo, uint32_t semente) {
    // Value noise: random values at the four surrounding lattice corners, blended by the
    // fractional position after smoothing.
    const float fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy), x1 = x0 + 1, y1 = y0 + 1;
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // A positive periodo wraps the corner indices, so the noise repeats every periodo units. With
    // periodo 4 and x = 3.5, the right corner 4 wraps to 0, and the cell blends back into the
    // start.
    if (periodo > 0) {
        x0 = moduloPositivo(x0, periodo);
        x1 = moduloPositivo(x1, periodo);
        y0 = moduloPositivo(y0, periodo);
        y1 = moduloPositivo(y1, periodo);
    }
    float v[4];
    const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 4; ++k) {
        uint32_t h = static_cast<uint32_t>(xs[k]) * 0x8da6b343u ^ static_cast<uint32_t>(ys[k]) * 0xd8163841u ^
                     semente * 0x165667b1u;  // acasoEm(x, y, 0, semente), written out
        h += semente;
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        v[k] = static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
    }
    // Bilinear blend, first along x on the lower and upper rows, then along y; the result stays in
    // 0..1.
    const float a = v[0] + (v[1] - v[0]) * tx, b = v[2] + (v[3] - v[2]) * tx;
    return a + (b - a) * ty;
}

// Each octave doubles the frequency, halves the amplitude and offsets the seed by 101. Dividing by
// the amplitude total keeps the sum in 0..1; with 3 octaves that total is 1 + 0.5 + 0.25 = 1.75.
float fbm2(float x, float y, int oitavas, int periodo, uint32_t semente) {
    float soma = 0, amplitude = 1, total = 0, f = 1;
    for (int o = 0; o < oitavas; ++o) {
        soma += amplitude *
                ruido2(x * f, y * f, periodo > 0 ? periodo * static_cast<int>(f) : 0, semente + 101u * o);
        total += amplitude;
        amplitude *= 0.5f;
        f *= 2;
    }
    return soma / total;
}

// The 3D counterpart of ruido2, with no period: eight corners from acasoEm are blended along x,
// then y, then z.
float ruido3(float x, float y, float z, uint32_t semente) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float tx = suave(x - fx), ty = suave(y - fy), tz = suave(z - fz);
    float c[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) c[k][j][i] = acasoEm(ix + i, iy + j, iz + k, semente);
    float p0 = lerp(lerp(c[0][0][0], c[0][0][1], tx), lerp(c[0][1][0], c[0][1][1], tx), ty);
    float p1 = lerp(lerp(c[1][0][0], c[1][0][1], tx), lerp(c[1][1][0], c[1][1][1], tx), ty);
    return lerp(p0, p1, tz);
}

float fbm3(float x, float y, float z, int oitavas, uint32_t semente) {
    float soma = 0, amplitude = 1, total = 0, f = 1;
    for (int o = 0; o < oitavas; ++o) {
        soma += amplitude * ruido3(x * f, y * f, z * f, semente + 101u * o);
        total += amplitude;
        amplitude *= 0.5f;
        f *= 2;
    }
    return soma / total;
}

// The noise has celulas cells along each side and wraps there, so the grain matches across
// opposite edges of the canvas.
void grao(Tela& tela, int celulas, float amplitude, uint32_t semente) {
    for (int y = 0; y < tela.altura(); ++y)
        for (int x = 0; x < tela.largura(); ++x) {
            float u =
                static_cast<float>(x) / static_cast<float>(tela.largura()) * static_cast<float>(celulas);
            float v = static_cast<float>(y) / static_cast<float>(tela.altura()) * static_cast<float>(celulas);
            float n = fbm2(u, v, 3, celulas, semente) - 0.5f;
            float fino = acasoEm(x, y, 0, semente + 7) - 0.5f;
            Rgba& p = tela.em(x, y);
            // n and fino each lie in -0.5..0.5, so the brightness factor stays within 1 ± 1.05 ×
            // amplitude; amplitude 0.1 gives 0.895 to 1.105. Alpha is untouched.
            p = escurecer(p, 1 + amplitude * (1.6f * n + 0.5f * fino));
        }
}

// Each shape hands pintarSdf a bounding box and a signed distance function that is negative inside
// and positive outside.
void retangulo(Tela& tela, float x0, float y0, float x1, float y1, const Rgba& cor, float raioCanto) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // The corner radius is capped at half the shorter side, so a 20 × 10 box asked for radius 8
    // gets 5.
    float r = std::min(raioCanto, std::min(hx, hy));
    pintarSdf(
        tela, x0, y0, x1, y1,
        [=](float px, float py) {
            // q is how far the point lies beyond the box shrunk by r. Outside, the distance is the
            // length of the positive parts of q; inside, it is the larger component. Subtracting r
            // rounds the corners.
            float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
            float fora =
                std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
            return fora + std::min(std::max(qx, qy), 0.0f) - r;
        },
        cor);
}

void circulo(Tela& tela, float cx, float cy, float raio, const Rgba& cor) {
    pintarSdf(
        tela, cx - raio, cy - raio, cx + raio, cy + raio,
        [=](float px, float py) { return std::hypot(px - cx, py - cy) - raio; }, cor);
}

void anel(Tela& tela, float cx, float cy, float raioInterior, float raioExterior, const Rgba& cor) {
    // The ring is the band around the middle circle: inner 10 and outer 14 give meio 12 and
    // half-width 2, so a point at radius 11 scores -1, inside.
    float meio = (raioInterior + raioExterior) / 2, meiaLargura = (raioExterior - raioInterior) / 2;
    pintarSdf(
        tela, cx - raioExterior, cy - raioExterior, cx + raioExterior, cy + raioExterior,
        [=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - meio) - meiaLargura; },
        cor);
}

void linha(Tela& tela, float x0, float y0, float x1, float y1, float espessura, const Rgba& cor) {
    // A capsule: the distance to the segment minus half the thickness, so the ends come out round,
    // and the box is widened by that same half thickness.
    float m = espessura / 2;
    pintarSdf(
        tela, std::min(x0, x1) - m, std::min(y0, y1) - m, std::max(x0, x1) + m, std::max(y0, y1) + m,
        [=](float px, float py) { return distanciaSegmento(px, py, x0, y0, x1, y1) - m; }, cor);
}

void poligono(Tela& tela, const std::vector<Ponto>& pontos, const Rgba& cor) {
    // Fewer than three points enclose no area, so nothing is painted.
    if (pontos.size() < 3) return;
    float x0 = pontos[0].x, x1 = x0, y0 = pontos[0].y, y1 = y0;
    for (const Ponto& p : pontos) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    pintarSdf(
        tela, x0, y0, x1, y1,
        [&](float px, float py) {
            float d = 1e30f;
            bool dentro = false;
            // j trails i, so the first edge checked is the closing one from the last point back to
            // the first. Each edge updates the nearest distance, and a ray to the right toggles
            // dentro at each crossing (even-odd rule).
            for (size_t i = 0, j = pontos.size() - 1; i < pontos.size(); j = i++) {
                const Ponto& a = pontos[i];
                const Ponto& b = pontos[j];
                d = std::min(d, distanciaSegmento(px, py, a.x, a.y, b.x, b.y));
                // The half-open test on y counts a vertex shared by two edges once and skips
                // horizontal edges, so the division never has a zero divisor.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    dentro = !dentro;
            }
            return dentro ? -d : d;
        },
        cor);
}

void gradienteVertical(Tela& tela, const Rgba& topo, const Rgba& base) {
    for (int y = 0; y < tela.altura(); ++y) {
        // t runs from 0 on the top row to 1 on the bottom row, and a one-row canvas gets topo;
        // with height 5, row 2 gets t = 0.5.
        float t = tela.altura() > 1 ? static_cast<float>(y) / static_cast<float>(tela.altura() - 1) : 0;
        Rgba c = misturar(topo, base, t);
        for (int x = 0; x < tela.largura(); ++x) tela.em(x, y) = c;
    }
}

// The FreeType library and face of one Fonte, created in its constructor and released in its
// destructor.
struct Fonte::Estado {
    FT_Library biblioteca = nullptr;
    FT_Face face = nullptr;
};

Fonte::Fonte(const std::string& caminho) : estado_(std::make_unique<Estado>()) {
    if (FT_Init_FreeType(&estado_->biblioteca) != 0) throw std::runtime_error("FreeType cannot start");
    // A constructor that throws runs no destructor, so the library is released here before the
    // exception.
    if (FT_New_Face(estado_->biblioteca, caminho.c_str(), 0, &estado_->face) != 0) {
        FT_Done_FreeType(estado_->biblioteca);
        throw std::runtime_error("cannot open the font " + caminho + " (package fonts-dejavu-core)");
    }
}

Fonte::~Fonte() {
    FT_Done_Face(estado_->face);
    FT_Done_FreeType(estado_->biblioteca);
}

// The pixel size is set on every call because the face keeps whatever size was set last. Advances
// are in 1/64 pixel, and characters that fail to load add nothing.
float Fonte::largura(const std::string& texto, int tamanho) {
    FT_Set_Pixel_Sizes(estado_->face, 0, static_cast<FT_UInt>(tamanho));
    float total = 0;
    for (uint32_t c : codigos(texto)) {
        if (FT_Load_Char(estado_->face, c, FT_LOAD_DEFAULT) != 0) continue;
        total += static_cast<float>(estado_->face->glyph->advance.x) / 64.0f;
    }
    return total;
}

float Fonte::alturaMaiuscula(int tamanho) {
    FT_Set_Pixel_Sizes(estado_->face, 0, static_cast<FT_UInt>(tamanho));
    // The cap height is the height of 'H' above the baseline; if 'H' cannot be loaded, 0.73 of the
    // pixel size is returned.
    if (FT_Load_Char(estado_->face, 'H', FT_LOAD_DEFAULT) != 0) return static_cast<float>(tamanho) * 0.73f;
    return static_cast<float>(estado_->face->glyph->metrics.horiBearingY) / 64.0f;
}

// y is the baseline, and the pen moves right by each glyph's advance with no kerning.
void Fonte::escrever(Tela& tela, const std::string& texto, int tamanho, float x, float y, const Rgba& cor) {
    FT_Set_Pixel_Sizes(estado_->face, 0, static_cast<FT_UInt>(tamanho));
    float caneta = x;
    const int base = static_cast<int>(std::lround(y));
    for (uint32_t c : codigos(texto)) {
        if (FT_Load_Char(estado_->face, c, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = estado_->face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const int ox = static_cast<int>(std::lround(caneta)) + g->bitmap_left;
        // bitmap_top is the bitmap's top edge above the baseline, and canvas rows grow downward,
        // so the first bitmap row lands at baseline minus bitmap_top.
        const int oy = base - g->bitmap_top;
        for (unsigned int j = 0; j < bm.rows; ++j)
            for (unsigned int i = 0; i < bm.width; ++i) {
                unsigned char v = bm.buffer[static_cast<int>(j) * bm.pitch + static_cast<int>(i)];
                // Each nonzero byte of the glyph bitmap is taken as coverage, so glyph edges blend
                // through pintar, which also drops pixels off the canvas.
                if (v) tela.pintar(ox + static_cast<int>(i), oy + static_cast<int>(j), cor, v / 255.0f);
            }
        caneta += static_cast<float>(g->advance.x) / 64.0f;
    }
}

void Fonte::escreverCentrado(Tela& tela, const std::string& texto, int tamanho, float cx, float cy,
                             const Rgba& cor) {
    float l = largura(texto, tamanho);
    float h = alturaMaiuscula(tamanho);
    // Putting the baseline at cy + h/2 centres capitals on cy. For example, text 100 wide at cx
    // 200 starts at 150, and a cap height of 20 at cy 50 puts the baseline at 60.
    escrever(tela, texto, tamanho, cx - l / 2, cy + h / 2, cor);
}

// tests/desenho/escritores_teste.h — writers of small BMP, TGA, JPEG and 3DS files for tests, fuzz seeds and
// benchmarks: every byte of an asset under test is made here, field by field, independently of the readers.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>  // after <cstdio>: it uses size_t and FILE without including them
// clang-format on

namespace teste {

using Bytes = std::vector<std::uint8_t>;

inline void poe16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void poe32(Bytes& b, std::uint32_t v) {
    poe16(b, v & 0xFFFF);
    poe16(b, v >> 16);
}
inline void poeFloat(Bytes& b, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    poe32(b, v);
}
inline void poeTexto(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}
inline Bytes juntar(std::initializer_list<Bytes> partes) {
    Bytes todos;
    for (const auto& p : partes) todos.insert(todos.end(), p.begin(), p.end());
    return todos;
}
inline void gravar(const std::filesystem::path& caminho, const Bytes& b) {
    std::filesystem::create_directories(caminho.parent_path());
    std::ofstream(caminho, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// ---- 3DS: a chunk is a 16-bit id and a 32-bit length that counts its own 6-byte header ----

inline Bytes bloco(std::uint16_t id, const Bytes& conteudo) {
    Bytes b;
    poe16(b, id);
    poe32(b, static_cast<std::uint32_t>(conteudo.size() + 6));
    b.insert(b.end(), conteudo.begin(), conteudo.end());
    return b;
}
inline Bytes texto(const std::string& s) {
    Bytes b;
    poeTexto(b, s);
    return b;
}
inline Bytes nomeMaterial(const std::string& nome) {
    return bloco(0xA000, texto(nome));
}
inline Bytes corFloat(float r, float g, float b, std::uint16_t id = 0x0010) {
    Bytes c;
    for (float v : {r, g, b}) poeFloat(c, v);
    return bloco(0xA020, bloco(id, c));
}
inline Bytes corBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint16_t id = 0x0011) {
    return bloco(0xA020, bloco(id, Bytes{r, g, b}));
}
inline Bytes mapaTextura(const std::string& ficheiro, std::uint16_t id = 0xA200) {
    return bloco(id, bloco(0xA300, texto(ficheiro)));
}
inline Bytes material(const Bytes& conteudo) {
    return bloco(0xAFFF, conteudo);
}
inline Bytes vertices(const std::vector<std::array<float, 3>>& vs) {
    Bytes b;
    poe16(b, static_cast<std::uint32_t>(vs.size()));
    for (const auto& v : vs)
        for (float c : v) poeFloat(b, c);
    return bloco(0x4110, b);
}
inline Bytes coordTextura(const std::vector<std::array<float, 2>>& cs) {
    Bytes b;
    poe16(b, static_cast<std::uint32_t>(cs.size()));
    for (const auto& c : cs)
        for (float v : c) poeFloat(b, v);
    return bloco(0x4140, b);
}
inline Bytes grupo(const std::string& nomeMaterial, const std::vector<std::uint16_t>& faces) {
    Bytes b = texto(nomeMaterial);
    poe16(b, static_cast<std::uint32_t>(faces.size()));
    for (auto f : faces) poe16(b, f);
    return bloco(0x4130, b);
}
inline Bytes faces(const std::vector<std::array<std::uint16_t, 3>>& fs, const Bytes& grupos = {}) {
    Bytes b;
    poe16(b, static_cast<std::uint32_t>(fs.size()));
    for (const auto& f : fs) {
        for (auto v : f) poe16(b, v);
        poe16(b, 7);  // edge flags, not read
    }
    b.insert(b.end(), grupos.begin(), grupos.end());
    return bloco(0x4120, b);
}
inline Bytes malha(const Bytes& conteudo) {
    return bloco(0x4100, conteudo);
}
inline Bytes objecto(const std::string& nome, const Bytes& conteudo) {
    return bloco(0x4000, juntar({texto(nome), conteudo}));
}
inline Bytes ficheiro3ds(const Bytes& editor) {
    return bloco(0x4D4D, bloco(0x3D3D, editor));
}

// A bumpy grid of (nx + 1) x (ny + 1) vertices and 2 nx ny faces in one object and one material group.
inline Bytes grelha3ds(int nx, int ny, const std::string& mapa = "") {
    std::vector<std::array<float, 3>> vs;
    std::vector<std::array<std::uint16_t, 3>> fs;
    std::vector<std::uint16_t> todas;
    for (int y = 0; y <= ny; ++y)
        for (int x = 0; x <= nx; ++x) vs.push_back({float(x), float(y), float((x * y) % 7)});
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const auto v = static_cast<std::uint16_t>(y * (nx + 1) + x);
            fs.push_back({v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + nx + 2)});
            fs.push_back({v, static_cast<std::uint16_t>(v + nx + 2), static_cast<std::uint16_t>(v + nx + 1)});
        }
    for (std::size_t f = 0; f < fs.size(); ++f) todas.push_back(static_cast<std::uint16_t>(f));
    const Bytes mat = material(
        juntar({nomeMaterial("CHAPA"), corBytes(200, 30, 30), mapa.empty() ? Bytes{} : mapaTextura(mapa)}));
    return ficheiro3ds(
        juntar({mat, objecto("grelha", malha(juntar({vertices(vs), faces(fs, grupo("CHAPA", todas))})))}));
}

// ---- BMP: header fields written one by one; `valores` are palette indices or packed pixels ----

struct Bmp {
    std::int32_t largura = 0;
    std::int32_t altura = 0;  // written negated when deCimaParaBaixo
    int bits = 24;
    std::uint32_t cabecalho = 40;  // 12 (OS/2), 40, 108 (V4) or 124 (V5)
    std::uint32_t compressao = 0;
    bool deCimaParaBaixo = false;
    std::vector<std::array<std::uint8_t, 3>> paleta;  // r, g, b
    std::array<std::uint32_t, 3> mascaras{};          // written for compression 3
    std::vector<std::uint32_t> valores;               // row by row in file order; 24-bit values are 0xRRGGBB
    Bytes comprimidos;                                // RLE data, written instead of `valores` when not empty

    Bmp() = default;
    Bmp(std::int32_t l, std::int32_t a, int b, std::uint32_t cab = 40)
        : largura(l), altura(a), bits(b), cabecalho(cab) {}

    Bytes bytes() const {
        Bytes info;
        poe32(info, cabecalho);
        if (cabecalho == 12) {
            poe16(info, static_cast<std::uint32_t>(largura));
            poe16(info, static_cast<std::uint32_t>(altura));
            poe16(info, 1);
            poe16(info, static_cast<std::uint32_t>(bits));
        } else {
            poe32(info, static_cast<std::uint32_t>(largura));
            poe32(info, static_cast<std::uint32_t>(deCimaParaBaixo ? -altura : altura));
            poe16(info, 1);
            poe16(info, static_cast<std::uint32_t>(bits));
            poe32(info, compressao);
            poe32(info, 0);  // image size: may be 0 for uncompressed data
            poe32(info, 2835);
            poe32(info, 2835);
            poe32(info, static_cast<std::uint32_t>(paleta.size()));
            poe32(info, 0);
            if (cabecalho > 40) {
                for (auto m : mascaras) poe32(info, m);
                info.resize(cabecalho, 0);
            } else if (compressao == 3) {
                for (auto m : mascaras) poe32(info, m);
            }
        }
        for (const auto& c : paleta) {
            info.insert(info.end(), {c[2], c[1], c[0]});
            if (cabecalho != 12) info.push_back(0);
        }
        Bytes pixeis = comprimidos;
        if (pixeis.empty()) {
            const std::size_t passo = (static_cast<std::size_t>(largura) * bits + 31) / 32 * 4;
            for (std::int32_t y = 0; y < altura; ++y) {
                Bytes linha(passo, 0);
                for (std::int32_t x = 0; x < largura; ++x) {
                    const std::uint32_t v = valores[static_cast<std::size_t>(y) * largura + x];
                    const std::size_t bit = static_cast<std::size_t>(x) * bits;
                    if (bits < 8)
                        linha[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
                    else
                        for (int k = 0; k < bits / 8; ++k)
                            linha[bit / 8 + k] = static_cast<std::uint8_t>(v >> (8 * k));
                }
                pixeis.insert(pixeis.end(), linha.begin(), linha.end());
            }
        }
        Bytes b{'B', 'M'};
        poe32(b, static_cast<std::uint32_t>(14 + info.size() + pixeis.size()));
        poe32(b, 0);
        poe32(b, static_cast<std::uint32_t>(14 + info.size()));
        return juntar({b, info, pixeis});
    }
};

// A 24-bit bottom-up BMP of a smooth pattern; pixel (x, y) from the bottom is (x, y, x + y) mod 256.
inline Bytes bmpPadrao(std::int32_t largura, std::int32_t altura) {
    Bmp bmp(largura, altura, 24);
    bmp.valores.reserve(static_cast<std::size_t>(largura) * altura);
    for (std::int32_t y = 0; y < altura; ++y)
        for (std::int32_t x = 0; x < largura; ++x)
            bmp.valores.push_back(((x & 255u) << 16) | ((y & 255u) << 8) | ((x + y) & 255u));
    return bmp.bytes();
}

// ---- TGA: type 2, no identifier or colour map; `bgra` holds the file's B, G, R(, A) bytes ----

inline Bytes tga(std::uint16_t largura, std::uint16_t altura, std::uint8_t bits, const Bytes& bgra,
                 std::uint8_t tipo = 2) {
    Bytes b{0, 0, tipo, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    poe16(b, largura);
    poe16(b, altura);
    b.push_back(bits);
    b.push_back(bits == 32 ? 8 : 0);
    b.insert(b.end(), bgra.begin(), bgra.end());
    return b;
}

// ---- JPEG through libjpeg's compressor: `pixels` rows top first, `componentes` per pixel ----

inline Bytes jpeg(int largura, int altura, int componentes, J_COLOR_SPACE espaco, const Bytes& pixels,
                  int qualidade = 100) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr erro{};
    cinfo.err = jpeg_std_error(&erro);
    jpeg_create_compress(&cinfo);
    unsigned char* memoria = nullptr;
    unsigned long tamanho = 0;
    jpeg_mem_dest(&cinfo, &memoria, &tamanho);
    cinfo.image_width = static_cast<JDIMENSION>(largura);
    cinfo.image_height = static_cast<JDIMENSION>(altura);
    cinfo.input_components = componentes;
    cinfo.in_color_space = espaco;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, qualidade, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW linha =
            const_cast<JSAMPROW>(&pixels[cinfo.next_scanline * static_cast<std::size_t>(largura) *
                                         static_cast<std::size_t>(componentes)]);
        jpeg_write_scanlines(&cinfo, &linha, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes b(memoria, memoria + tamanho);
    jpeg_destroy_compress(&cinfo);
    std::free(memoria);
    return b;
}

// A colour JPEG whose pixel (x, y) from the top is (4x, 4y, 128) (smooth, so quality 100 keeps it close).
inline Bytes jpegPadrao(int largura, int altura) {
    Bytes pixels;
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y), 128});
    return jpeg(largura, altura, 3, JCS_RGB, pixels);
}

}  // namespace teste

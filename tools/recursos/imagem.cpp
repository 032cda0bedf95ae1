// tools/recursos/imagem.cpp — canvas operations and the JPEG (libjpeg), BMP, TGA and PNG (zlib) writers.
#include "imagem.h"

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// Clamps a channel to 0..1, so no colour or coverage that passes through it can leave that range.
float limitar01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Clamps, then rounds to 0..255: 0.5 becomes lround(127.5) = 128, and 1.2 becomes 255.
uint8_t paraByte(float v) {
    return static_cast<uint8_t>(std::lround(limitar01(v) * 255.0f));
}

// Appends the low 16 bits of v, least significant byte first, which is the order the BMP and TGA
// headers use; higher bits are dropped.
void escreverU16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Little-endian 32 bits, written as two 16-bit halves with the low half first: 0x12345678 is
// written 78 56 34 12.
void escreverU32(std::vector<uint8_t>& b, uint32_t v) {
    escreverU16(b, v & 0xFFFF);
    escreverU16(b, v >> 16);
}

// PNG stores its integers most significant byte first, so the shift runs from 24 down to 0:
// 0x12345678 is written 12 34 56 78.
void escreverU32BigEndian(std::vector<uint8_t>& b, uint32_t v) {
    for (int deslocamento = 24; deslocamento >= 0; deslocamento -= 8)
        b.push_back(static_cast<uint8_t>((v >> deslocamento) & 0xFF));
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void escreverBlocoPng(std::vector<uint8_t>& b, const char* tipo, const std::vector<uint8_t>& dados) {
    escreverU32BigEndian(b, static_cast<uint32_t>(dados.size()));
    // The CRC does not cover the length field. It covers only the four type bytes and the data, so
    // the position where the type starts is remembered here.
    const size_t inicio = b.size();
    b.insert(b.end(), tipo, tipo + 4);
    b.insert(b.end(), dados.begin(), dados.end());
    // crc32(0, Z_NULL, 0) yields zlib's initial CRC value, and the outer call runs it over the
    // type and data just appended.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), b.data() + inicio, static_cast<uInt>(b.size() - inicio));
    escreverU32BigEndian(b, static_cast<uint32_t>(crc));
}

// libjpeg reports fatal errors through a callback that must not return; we jump back into escreverJpeg.
struct ErroJpeg {
    // base must stay the first member, because libjpeg hands back only the jpeg_error_mgr pointer
    // and sairJpeg casts it to the whole ErroJpeg.
    jpeg_error_mgr base;
    std::jmp_buf retorno;
    // Filled by sairJpeg with libjpeg's text for the error, which then becomes the exception
    // message.
    char mensagem[JMSG_LENGTH_MAX];
};

void sairJpeg(j_common_ptr info) {
    // info->err points at erro.base of the running escreverJpeg, so the cast reaches that call's
    // jump buffer and message.
    auto* erro = reinterpret_cast<ErroJpeg*>(info->err);
    (*info->err->format_message)(info, erro->mensagem);
    // Control resumes at the setjmp in escreverJpeg, which now sees 1 and takes its cleanup path,
    // so the callback never returns into libjpeg.
    std::longjmp(erro->retorno, 1);
}

}  // namespace

// No clamping is done, so t outside 0..1 extrapolates: t = 2 from 0.2 to 0.4 gives 0.6.
Rgba misturar(const Rgba& a, const Rgba& b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Only r, g and b are scaled and clamped, so fator 1.5 on a channel of 0.8 gives 1, not 1.2.
Rgba escurecer(const Rgba& c, float fator) {
    return Rgba{limitar01(c.r * fator), limitar01(c.g * fator), limitar01(c.b * fator), c.a};
}

// Every pixel starts as fundo, which defaults to transparent black, so the first pintar over it
// starts from zero alpha.
Tela::Tela(int largura, int altura, Rgba fundo)
    : largura_(largura),
      altura_(altura),
      px_(static_cast<size_t>(largura) * static_cast<size_t>(altura), fundo) {}

void Tela::pintar(int x, int y, const Rgba& cor, float cobertura) {
    // Writes outside the canvas are dropped here, so the shape painters may pass coordinates past
    // the edges.
    if (x < 0 || y < 0 || x >= largura_ || y >= altura_) return;
    // The effective opacity is the colour's alpha times the coverage; a zero result leaves the
    // pixel untouched.
    float a = limitar01(cor.a * cobertura);
    if (a <= 0) return;
    Rgba& d = em(x, y);
    // This is straight-alpha "over": the result alpha is a + d.a(1 - a), and each channel is the
    // alpha-weighted sum divided by it. For example, a colour with alpha 0.5 over an opaque pixel
    // gives fora = 1 and a channel halfway between the two.
    float fora = a + d.a * (1 - a);
    if (fora <= 0) return;
    d.r = (cor.r * a + d.r * d.a * (1 - a)) / fora;
    d.g = (cor.g * a + d.g * d.a * (1 - a)) / fora;
    d.b = (cor.b * a + d.b * d.a * (1 - a)) / fora;
    // Alpha is written last because the three channel lines above still need the old d.a.
    d.a = fora;
}

ImagemGerada quantizar(const Tela& tela, int canais) {
    ImagemGerada im;
    im.largura = tela.largura();
    im.altura = tela.altura();
    im.canais = canais;
    // One byte per channel, with rows top first and no padding. With canais 3 the alpha is
    // dropped; with 4 it follows b.
    im.px.resize(static_cast<size_t>(im.largura) * static_cast<size_t>(im.altura) *
                 static_cast<size_t>(canais));
    uint8_t* p = im.px.data();
    for (int y = 0; y < im.altura; ++y)
        for (int x = 0; x < im.largura; ++x) {
            const Rgba& c = tela.em(x, y);
            *p++ = paraByte(c.r);
            *p++ = paraByte(c.g);
            *p++ = paraByte(c.b);
            if (canais == 4) *p++ = paraByte(c.a);
        }
    return im;
}

void escreverBytes(const std::string& caminho, const std::vector<uint8_t>& bytes) {
    // trunc replaces any existing file. A failure to open and a failure to write each throw,
    // naming the path.
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot create " + caminho);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed write shows only in the stream state after write, hence the second check.
    if (!f) throw std::runtime_error("cannot write " + caminho);
}

void escreverJpeg(const std::string& caminho, const ImagemGerada& imagem, int qualidade) {
    if (imagem.canais != 3) throw std::runtime_error(caminho + ": a JPEG needs an RGB picture");
    jpeg_compress_struct info{};
    ErroJpeg erro{};
    // jpeg_mem_dest makes libjpeg allocate this buffer and report its size in tamanho. It is freed
    // after the copy, and also on the error path.
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    info.err = jpeg_std_error(&erro.base);
    erro.base.error_exit = sairJpeg;
    // setjmp returns 0 on the first pass. It returns 1 when sairJpeg jumps back after a libjpeg
    // error, and then the compressor and any output buffer are released before the exception is
    // thrown.
    if (setjmp(erro.retorno)) {
        jpeg_destroy_compress(&info);
        std::free(saida);
        throw std::runtime_error(caminho + ": " + erro.mensagem);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &saida, &tamanho);
    info.image_width = static_cast<JDIMENSION>(imagem.largura);
    info.image_height = static_cast<JDIMENSION>(imagem.altura);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults picks its settings from in_color_space, so the colour space must be set
    // first; quality and DCT method are overridden afterwards.
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_ISLOW;  // the exact integer DCT: the same bytes on every machine with this library
    // TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&info, qualidade, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Row stride in bytes is 3 per pixel with no padding, matching quantizar's layout.
    const size_t passo = static_cast<size_t>(imagem.largura) * 3;
    while (info.next_scanline < info.image_height) {
        // The pointer is not const because libjpeg's row type is not, but compression only reads
        // the rows.
        JSAMPROW linha = const_cast<JSAMPROW>(imagem.px.data() + info.next_scanline * passo);
        jpeg_write_scanlines(&info, &linha, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(saida, saida + tamanho);
    std::free(saida);
    escreverBytes(caminho, bytes);
}

void escreverBmp(const std::string& caminho, const ImagemGerada& imagem) {
    if (imagem.canais != 3) throw std::runtime_error(caminho + ": a BMP needs an RGB picture");
    // Each BMP row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) / 4 *
    // 4 = 18.
    const uint32_t linha = static_cast<uint32_t>((imagem.largura * 3 + 3) / 4 * 4);  // rows padded to 4 bytes
    const uint32_t dados = linha * static_cast<uint32_t>(imagem.altura);
    std::vector<uint8_t> b;
    // 54 is the 14-byte file header plus the 40-byte info header.
    b.reserve(54 + dados);
    b.push_back('B');
    b.push_back('M');
    escreverU32(b, 54 + dados);  // file size
    escreverU32(b, 0);           // reserved
    escreverU32(b, 54);          // pixel data offset
    escreverU32(b, 40);          // BITMAPINFOHEADER
    escreverU32(b, static_cast<uint32_t>(imagem.largura));
    escreverU32(b, static_cast<uint32_t>(imagem.altura));  // positive: bottom row first
    escreverU16(b, 1);                                     // planes
    escreverU16(b, 24);                                    // bits per pixel
    escreverU32(b, 0);                                     // BI_RGB, no compression
    escreverU32(b, dados);
    escreverU32(b, 2835);  // 72 dpi
    escreverU32(b, 2835);
    escreverU32(b, 0);
    escreverU32(b, 0);
    // Zero-filling up front leaves the row padding at 0, so the loop below writes only pixel
    // bytes.
    b.resize(54 + dados, 0);
    uint8_t* d = b.data() + 54;
    // The canvas is top row first, so its last row goes first in the file, and d steps by the
    // padded row length.
    for (int y = imagem.altura - 1; y >= 0; --y, d += linha) {
        const uint8_t* p =
            imagem.px.data() + static_cast<size_t>(y) * static_cast<size_t>(imagem.largura) * 3;
        for (int x = 0; x < imagem.largura; ++x, p += 3) {
            // BMP pixels are stored as blue, green, red, so the channels are swapped.
            d[3 * x] = p[2];
            d[3 * x + 1] = p[1];
            d[3 * x + 2] = p[0];
        }
    }
    escreverBytes(caminho, b);
}

void escreverTga(const std::string& caminho, const ImagemGerada& imagem) {
    if (imagem.canais != 3 && imagem.canais != 4)
        throw std::runtime_error(caminho + ": TGA needs RGB or RGBA");
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0,
                              0, 0, 0, 0, 0, 0};  // no id, no colour map, type 2, origin 0,0
    escreverU16(b, static_cast<uint32_t>(imagem.largura));
    escreverU16(b, static_cast<uint32_t>(imagem.altura));
    // Bits per pixel: 24 for RGB, 32 for RGBA.
    b.push_back(static_cast<uint8_t>(imagem.canais * 8));
    b.push_back(imagem.canais == 4 ? 8 : 0);  // alpha bits; origin bottom-left
    const size_t n = static_cast<size_t>(imagem.canais);
    const size_t cabecalho = b.size();
    // TGA rows carry no padding, so the pixel data is exactly as long as the packed source.
    b.resize(cabecalho + imagem.px.size());
    uint8_t* d = b.data() + cabecalho;
    // Rows go bottom first to match the bottom-left origin in the descriptor, and each pixel is
    // written as B, G, R, then A when present.
    for (int y = imagem.altura - 1; y >= 0; --y) {
        const uint8_t* p =
            imagem.px.data() + static_cast<size_t>(y) * static_cast<size_t>(imagem.largura) * n;
        for (int x = 0; x < imagem.largura; ++x, p += n, d += n) {
            d[0] = p[2];
            d[1] = p[1];
            d[2] = p[0];
            if (n == 4) d[3] = p[3];
        }
    }
    escreverBytes(caminho, b);
}

void escreverPng(const std::string& caminho, const ImagemGerada& imagem) {
    if (imagem.canais != 3 && imagem.canais != 4)
        throw std::runtime_error(caminho + ": PNG needs RGB or RGBA");
    std::vector<uint8_t> cabecalho;
    escreverU32BigEndian(cabecalho, static_cast<uint32_t>(imagem.largura));
    escreverU32BigEndian(cabecalho, static_cast<uint32_t>(imagem.altura));
    // 8 bits, colour type 6 (RGBA) or 2 (RGB), deflate, filtering by a byte per row, no interlace.
    cabecalho.insert(cabecalho.end(), {8, static_cast<uint8_t>(imagem.canais == 4 ? 6 : 2), 0, 0, 0});

    // Each row behind filter byte 0 (none): icons are small, and plain rows keep the writer obvious.
    const size_t linha = static_cast<size_t>(imagem.largura) * static_cast<size_t>(imagem.canais);
    // Raw scanlines: each row is a filter-type byte followed by its pixels, so each row takes
    // linha + 1 bytes.
    std::vector<uint8_t> linhas;
    linhas.reserve((linha + 1) * static_cast<size_t>(imagem.altura));
    for (int y = 0; y < imagem.altura; ++y) {
        linhas.push_back(0);
        const auto* p = imagem.px.data() + static_cast<size_t>(y) * linha;
        linhas.insert(linhas.end(), p, p + linha);
    }
    // compressBound is the largest output compress2 can produce, so the buffer is never too small;
    // tamanho comes back holding the real size.
    uLongf tamanho = compressBound(static_cast<uLong>(linhas.size()));
    std::vector<uint8_t> comprimido(tamanho);
    // compress2 emits a zlib stream (header, deflate data, checksum), which is the form IDAT data
    // takes; level 9 is the strongest compression.
    if (compress2(comprimido.data(), &tamanho, linhas.data(), static_cast<uLong>(linhas.size()), 9) != Z_OK)
        throw std::runtime_error(caminho + ": zlib could not compress the picture");
    comprimido.resize(tamanho);

    // The standard eight-byte PNG signature opens the file.
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunks go in the order IHDR, IDAT, IEND, and a single IDAT holds all the compressed
    // data.
    escreverBlocoPng(b, "IHDR", cabecalho);
    escreverBlocoPng(b, "IDAT", comprimido);
    escreverBlocoPng(b, "IEND", {});
    escreverBytes(caminho, b);
}

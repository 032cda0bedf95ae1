// tools/recursos/imagem.cpp — canvas operations and the JPEG (libjpeg), BMP and TGA writers.
#include "imagem.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

float limitar01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

uint8_t paraByte(float v) {
    return static_cast<uint8_t>(std::lround(limitar01(v) * 255.0f));
}

void escreverU16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void escreverU32(std::vector<uint8_t>& b, uint32_t v) {
    escreverU16(b, v & 0xFFFF);
    escreverU16(b, v >> 16);
}

// libjpeg reports fatal errors through a callback that must not return; we jump back into escreverJpeg.
struct ErroJpeg {
    jpeg_error_mgr base;
    std::jmp_buf retorno;
    char mensagem[JMSG_LENGTH_MAX];
};

void sairJpeg(j_common_ptr info) {
    auto* erro = reinterpret_cast<ErroJpeg*>(info->err);
    (*info->err->format_message)(info, erro->mensagem);
    std::longjmp(erro->retorno, 1);
}

}  // namespace

Rgba misturar(const Rgba& a, const Rgba& b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba escurecer(const Rgba& c, float fator) {
    return Rgba{limitar01(c.r * fator), limitar01(c.g * fator), limitar01(c.b * fator), c.a};
}

Tela::Tela(int largura, int altura, Rgba fundo)
    : largura_(largura),
      altura_(altura),
      px_(static_cast<size_t>(largura) * static_cast<size_t>(altura), fundo) {}

void Tela::pintar(int x, int y, const Rgba& cor, float cobertura) {
    if (x < 0 || y < 0 || x >= largura_ || y >= altura_) return;
    float a = limitar01(cor.a * cobertura);
    if (a <= 0) return;
    Rgba& d = em(x, y);
    float fora = a + d.a * (1 - a);
    if (fora <= 0) return;
    d.r = (cor.r * a + d.r * d.a * (1 - a)) / fora;
    d.g = (cor.g * a + d.g * d.a * (1 - a)) / fora;
    d.b = (cor.b * a + d.b * d.a * (1 - a)) / fora;
    d.a = fora;
}

ImagemGerada quantizar(const Tela& tela, int canais) {
    ImagemGerada im;
    im.largura = tela.largura();
    im.altura = tela.altura();
    im.canais = canais;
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
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot create " + caminho);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + caminho);
}

void escreverJpeg(const std::string& caminho, const ImagemGerada& imagem, int qualidade) {
    if (imagem.canais != 3) throw std::runtime_error(caminho + ": a JPEG needs an RGB picture");
    jpeg_compress_struct info{};
    ErroJpeg erro{};
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    info.err = jpeg_std_error(&erro.base);
    erro.base.error_exit = sairJpeg;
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
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_ISLOW;  // the exact integer DCT: the same bytes on every machine with this library
    jpeg_set_quality(&info, qualidade, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t passo = static_cast<size_t>(imagem.largura) * 3;
    while (info.next_scanline < info.image_height) {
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
    const uint32_t linha = static_cast<uint32_t>((imagem.largura * 3 + 3) / 4 * 4);  // rows padded to 4 bytes
    const uint32_t dados = linha * static_cast<uint32_t>(imagem.altura);
    std::vector<uint8_t> b;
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
    b.resize(54 + dados, 0);
    uint8_t* d = b.data() + 54;
    for (int y = imagem.altura - 1; y >= 0; --y, d += linha) {
        const uint8_t* p =
            imagem.px.data() + static_cast<size_t>(y) * static_cast<size_t>(imagem.largura) * 3;
        for (int x = 0; x < imagem.largura; ++x, p += 3) {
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
    b.push_back(static_cast<uint8_t>(imagem.canais * 8));
    b.push_back(imagem.canais == 4 ? 8 : 0);  // alpha bits; origin bottom-left
    const size_t n = static_cast<size_t>(imagem.canais);
    const size_t cabecalho = b.size();
    b.resize(cabecalho + imagem.px.size());
    uint8_t* d = b.data() + cabecalho;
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

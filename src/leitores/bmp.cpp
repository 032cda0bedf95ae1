// leitores/bmp.cpp — BMP header parsing and pixel decoding (palettes, RLE, bit fields) without OpenGL.
#include "bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "bytes.h"

namespace {

// The fixed file header; descodificar also needs the 4 bytes after it, which hold the info header
// size.
constexpr std::size_t TAMANHO_CABECALHO_FICHEIRO = 14;
// The BMP format's compression codes.
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

struct Cor24 {
    std::uint8_t r = 0, g = 0, b = 0;
};

// One colour channel of a bit-field pixel: where it sits and how many bits it has.
struct CanalBits {
    std::uint32_t mascara = 0;
    int deslocamento = 0;
    int bits = 0;

    // Channels of 8 bits or more keep their top 8 bits (10-bit 1023 gives 255); narrower ones
    // scale to 0..255 with rounding, e.g. 5-bit 16 gives (4080 + 15) / 31 = 132 and 31 gives 255.
    std::uint8_t extrair(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        const std::uint32_t valor = (pixel & mascara) >> deslocamento;
        if (bits >= 8) return static_cast<std::uint8_t>(valor >> (bits - 8));
        const std::uint32_t maximo = (std::uint32_t{1} << bits) - 1;
        return static_cast<std::uint8_t>((valor * 255 + maximo / 2) / maximo);
    }
};

// A mask must be one unbroken run of bits inside the pixel; anything else has no sensible meaning.
bool criarCanal(std::uint32_t mascara, int bitsPixel, CanalBits& canal) {
    // A zero mask is accepted as an absent channel, which then extrair reads as 0.
    canal = {};
    if (mascara == 0) return true;
    if (bitsPixel < 32 && (mascara >> bitsPixel) != 0) return false;
    canal.mascara = mascara;
    canal.deslocamento = std::countr_zero(mascara);
    const std::uint32_t corrida = mascara >> canal.deslocamento;
    // With trailing zeros shifted away, the run is all ones exactly when run + 1 has no bit in
    // common with it: 0x03E0 gives run 0x1F and 5 bits, while 0x5 fails because 5 & 6 is 4.
    if ((corrida & (corrida + 1)) != 0) return false;
    canal.bits = std::popcount(corrida);
    return true;
}

struct Cabecalho {
    std::uint32_t tamanho = 0;  // info header size
    // The 12-byte header, whose size, planes and bit-count fields are 16-bit.
    bool os2v1 = false;
    // Any accepted size from 16 to 64 other than 40, 52 and 56, which are read as Windows headers.
    bool os2v2 = false;
    std::int64_t largura = 0;
    std::int64_t altura = 0;  // positive: rows stored bottom first
    bool deCimaParaBaixo = false;
    std::uint32_t planos = 0;
    std::uint32_t bitsPixel = 0;
    std::uint32_t compressao = BI_RGB;
    std::uint32_t coresUsadas = 0;
    std::array<std::uint32_t, 3> mascaras{};
    bool temMascaras = false;
    // Where the palette starts: after the info header and, for a 40-byte header, after its masks.
    std::size_t inicioPaleta = 0;
};

// Used once per buffer: descodificar reads the header, validates, reads the palette, decodes into
// imagem_ and moves it out. The bytes behind `dados_` must outlive the call.
class DescodificadorBmp {
  public:
    explicit DescodificadorBmp(std::span<const std::uint8_t> dados) : dados_(dados) {}

    Imagem descodificar() {
        if (dados_.size() < TAMANHO_CABECALHO_FICHEIRO + 4)
            return imagemFalhada("too short to be a BMP file");
        if (dados_[0] != 'B' || dados_[1] != 'M') return imagemFalhada("not a BMP file (no BM signature)");
        // Offset 10 holds the pixel data start; the size check above ensures it is inside the
        // file, and validar checks its value.
        inicioPixeis_ = le32(&dados_[10]);
        std::string erro = lerCabecalho();
        if (erro.empty()) erro = validar();
        if (!erro.empty()) return imagemFalhada(std::move(erro));
        lerPaleta();

        imagem_.largura = static_cast<std::int32_t>(c_.largura);
        imagem_.altura = static_cast<std::int32_t>(c_.altura);
        imagem_.componentes = 3;
        // The output is always RGB; componentesFicheiro only records that a 32-bit file had four
        // bytes per pixel.
        imagem_.componentesFicheiro = c_.bitsPixel == 32 ? 4 : 3;
        // validar's pixel limit bounds this product; starting at zero leaves black any pixel an
        // RLE stream never paints.
        imagem_.pixels.assign(static_cast<std::size_t>(c_.largura * c_.altura * 3), 0);

        // RLE decoding cannot fail: a short stream stops and the rest stays black.
        if (c_.compressao == BI_RLE8 || c_.compressao == BI_RLE4)
            descodificarRle();
        else if (std::string e = descodificarLinhas(); !e.empty())
            return imagemFalhada(std::move(e));
        return std::move(imagem_);
    }

  private:
    std::string lerCabecalho() {
        const std::uint8_t* p = &dados_[TAMANHO_CABECALHO_FICHEIRO];
        c_.tamanho = le32(p);
        const std::uint32_t t = c_.tamanho;
        // Accepted sizes are 12, 16 to 64, 108 and 124; the whole header must lie in the file
        // before any field is read.
        const bool conhecido = t == 12 || (t >= 16 && t <= 64) || t == 108 || t == 124;
        if (!conhecido) return "unknown info header size " + std::to_string(t);
        if (TAMANHO_CABECALHO_FICHEIRO + t > dados_.size()) return "file ends inside its info header";
        c_.os2v1 = t == 12;
        c_.os2v2 = t != 12 && t != 40 && t != 52 && t != 56 && t <= 64;
        if (c_.os2v1) {
            c_.largura = le16(p + 4);
            c_.altura = le16(p + 6);
            c_.planos = le16(p + 8);
            c_.bitsPixel = le16(p + 10);
        } else {
            // OS/2 2.x headers may stop after any field; the missing ones read as 0.
            std::array<std::uint8_t, 64> campos{};
            // Copied into a zeroed 64-byte array so short headers read zeros; 108 and 124 byte
            // headers copy their first 64 bytes, which cover every field read here.
            std::copy_n(p, std::min<std::size_t>(t, campos.size()), campos.begin());
            c_.largura = le32s(&campos[4]);
            const std::int32_t altura = le32s(&campos[8]);
            c_.deCimaParaBaixo = altura < 0;
            // A negative height means rows are stored top first: -100 gives height 100, top-down;
            // widening to 64 bits keeps the smallest 32-bit value negatable.
            c_.altura = altura < 0 ? -static_cast<std::int64_t>(altura) : altura;
            c_.planos = le16(&campos[12]);
            c_.bitsPixel = le16(&campos[14]);
            c_.compressao = le32(&campos[16]);
            c_.coresUsadas = le32(&campos[32]);
        }
        c_.inicioPaleta = TAMANHO_CABECALHO_FICHEIRO + t;
        const bool campoBits = c_.compressao == BI_BITFIELDS || c_.compressao == BI_ALPHABITFIELDS;
        if (!c_.os2v1 && !c_.os2v2 && campoBits) {
            // Windows 3 headers keep the masks after the header; later versions hold them inside it.
            if (t == 40) {
                // The alpha mask, when present, is skipped without being read.
                const std::size_t extra = c_.compressao == BI_ALPHABITFIELDS ? 16 : 12;
                if (c_.inicioPaleta + extra > dados_.size()) return "file ends inside its bit-field masks";
                for (int i = 0; i < 3; ++i) c_.mascaras[i] = le32(&dados_[c_.inicioPaleta + 4 * i]);
                c_.inicioPaleta += extra;
            } else {
                for (int i = 0; i < 3; ++i) c_.mascaras[i] = le32(p + 40 + 4 * i);
            }
            c_.temMascaras = true;
        }
        return {};
    }

    std::string validar() {
        if (c_.planos != 1) return "plane count " + std::to_string(c_.planos) + " (must be 1)";
        if (c_.largura <= 0 || c_.altura <= 0)
            return "image size " + std::to_string(c_.largura) + " x " + std::to_string(c_.altura);
        // Checked before anything is allocated.
        if (c_.largura * c_.altura > LIMITE_PIXEIS_IMAGEM)
            return "image of " + std::to_string(c_.largura) + " x " + std::to_string(c_.altura) +
                   " pixels is larger than a game image may be";
        const std::uint32_t b = c_.bitsPixel;
        if (c_.os2v2 && c_.compressao >= BI_BITFIELDS)
            return "OS/2 compression " + std::to_string(c_.compressao) +
                   " (Huffman or RLE24) is not supported";
        switch (c_.compressao) {
            case BI_RGB:
                if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
                    return std::to_string(b) + " bits per pixel is not supported";
                break;
            case BI_RLE8:
            case BI_RLE4:
                // descodificarRle writes rows in stored order, which matches the image rows only
                // for bottom-up files.
                if (b != (c_.compressao == BI_RLE8 ? 8u : 4u))
                    return "RLE compression with " + std::to_string(b) + " bits per pixel";
                if (c_.deCimaParaBaixo) return "RLE compression in a top-down image";
                break;
            case BI_BITFIELDS:
            case BI_ALPHABITFIELDS:
                if (b != 16 && b != 32) return "bit fields with " + std::to_string(b) + " bits per pixel";
                break;
            default:
                return "compression " + std::to_string(c_.compressao) +
                       " (JPEG, PNG or unknown) is not supported";
        }
        if (c_.compressao == BI_RGB && (b == 16 || b == 32)) {
            // Uncompressed 16 and 32 bit pixels use fixed 5-5-5 and 8-8-8 masks, so 16-bit 0x7FFF
            // is white.
            c_.mascaras = b == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                  : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
            c_.temMascaras = true;
        }
        if (c_.temMascaras) {
            for (int i = 0; i < 3; ++i)
                if (!criarCanal(c_.mascaras[i], static_cast<int>(b), canais_[i]))
                    return "bit-field mask is not one run of bits inside the pixel";
        }
        // The pixel data must start after the headers and leave at least one byte in the file.
        if (inicioPixeis_ < TAMANHO_CABECALHO_FICHEIRO + c_.tamanho || inicioPixeis_ >= dados_.size())
            return "pixel data offset " + std::to_string(inicioPixeis_) +
                   " is not between the headers and the end of the file";
        return {};
    }

    void lerPaleta() {
        // Only indexed images, up to 8 bits, have a palette, so at most 256 entries.
        if (c_.bitsPixel > 8) return;
        const std::size_t entrada = c_.os2v1 ? 3 : 4;
        std::size_t quantas = std::size_t{1} << c_.bitsPixel;
        // Example: 8 bits with coresUsadas 16 reads 16 entries; indices 16 to 255 stay black.
        if (c_.coresUsadas != 0 && c_.coresUsadas < quantas) quantas = c_.coresUsadas;
        // The palette cannot run into the pixels or past the file; missing entries stay black.
        const std::size_t fim = std::min<std::size_t>(inicioPixeis_, dados_.size());
        const std::size_t cabem = fim > c_.inicioPaleta ? (fim - c_.inicioPaleta) / entrada : 0;
        quantas = std::min(quantas, cabem);
        for (std::size_t i = 0; i < quantas; ++i) {
            const std::uint8_t* p = &dados_[c_.inicioPaleta + i * entrada];
            // Entries are stored blue, green, red.
            paleta_[i] = {p[2], p[1], p[0]};
        }
    }

    // Row 0 of the output is always the bottom row of the picture, whichever order the file
    // stores.
    void pintar(std::int64_t x, std::int64_t linha, Cor24 cor) {
        std::uint8_t* p = &imagem_.pixels[static_cast<std::size_t>((linha * c_.largura + x) * 3)];
        p[0] = cor.r;
        p[1] = cor.g;
        p[2] = cor.b;
    }

    std::string descodificarLinhas() {
        const std::uint64_t bitsLinha = static_cast<std::uint64_t>(c_.largura) * c_.bitsPixel;
        // Rows are padded to 4 bytes: width 5 at 24 bits is 120 bits, 15 useful bytes and a step
        // of 16; height 3 then needs 16 * 2 + 15 = 47 bytes.
        const std::uint64_t passo = (bitsLinha + 31) / 32 * 4;
        const std::uint64_t bytesUteis = (bitsLinha + 7) / 8;
        // The last row may omit its padding; nothing else may be missing.
        const std::uint64_t necessario = passo * static_cast<std::uint64_t>(c_.altura - 1) + bytesUteis;
        if (inicioPixeis_ + necessario > dados_.size())
            return "pixel data cut short: needs " + std::to_string(necessario) + " bytes from offset " +
                   std::to_string(inicioPixeis_) + ", the file has " + std::to_string(dados_.size());
        for (std::int64_t guardada = 0; guardada < c_.altura; ++guardada) {
            const std::uint8_t* origem = &dados_[inicioPixeis_ + static_cast<std::size_t>(guardada) * passo];
            // Top-down files flip the row so that output row 0 stays the bottom.
            const std::int64_t linha = c_.deCimaParaBaixo ? c_.altura - 1 - guardada : guardada;
            descodificarLinha(origem, linha);
        }
        return {};
    }

    void descodificarLinha(const std::uint8_t* origem, std::int64_t linha) {
        const std::uint32_t b = c_.bitsPixel;
        for (std::int64_t x = 0; x < c_.largura; ++x) {
            switch (b) {
                case 1:
                case 2:
                case 4:
                case 8: {
                    const std::uint64_t bit = static_cast<std::uint64_t>(x) * b;
                    const unsigned byte = origem[bit / 8];
                    // Pixels fill a byte from its high bits: at 4 bits, x = 2 is the high nibble
                    // of byte 1 (shift 4) and x = 3 its low nibble (shift 0).
                    const unsigned indice = (byte >> (8 - b - bit % 8)) & ((1u << b) - 1);
                    pintar(x, linha, paleta_[indice]);
                    break;
                }
                case 16:
                case 32: {
                    const std::uint32_t pixel = b == 16 ? le16(origem + x * 2) : le32(origem + x * 4);
                    pintar(x, linha,
                           {canais_[0].extrair(pixel), canais_[1].extrair(pixel), canais_[2].extrair(pixel)});
                    break;
                }
                // After validar only 24 bits reach this case.
                default: {  // 24 bits: B, G, R
                    const std::uint8_t* p = origem + x * 3;
                    pintar(x, linha, {p[2], p[1], p[0]});
                }
            }
        }
    }

    // RLE runs and escapes; x and the row only ever grow, so a hostile stream ends in finite steps.
    void descodificarRle() {
        const bool quatro = c_.compressao == BI_RLE4;
        std::size_t pos = inicioPixeis_;
        const std::size_t fim = dados_.size();
        std::int64_t x = 0, linha = 0;
        // Paints only inside the image but always advances x, so a run past the width is dropped
        // rather than wrapped to the next row.
        auto pintarIndice = [&](unsigned indice) {
            if (x < c_.largura && linha < c_.altura) pintar(x, linha, paleta_[indice]);
            ++x;
        };
        // Stops when fewer than two bytes remain or every row is done.
        while (pos + 2 <= fim && linha < c_.altura) {
            const unsigned n = dados_[pos], valor = dados_[pos + 1];
            pos += 2;
            if (n > 0) {
                for (unsigned i = 0; i < n; ++i)
                    pintarIndice(quatro ? ((i % 2 == 0) ? valor >> 4 : valor & 0x0F) : valor);
                continue;
            }
            if (valor == 0) {  // end of line
                x = 0;
                ++linha;
            } else if (valor == 1) {  // end of bitmap
                return;
            } else if (valor == 2) {  // delta: move right and up
                if (pos + 2 > fim) return;
                // The delta bytes are unsigned, so x and the row never move back.
                x += dados_[pos];
                linha += dados_[pos + 1];
                pos += 2;
            } else {  // absolute run of `valor` indices, padded to a 16-bit boundary
                // Reached only for values 3 and up; RLE4 packs two indices per byte, so 5 indices
                // take 3 bytes plus 1 padding byte.
                const std::size_t bytes = quatro ? (valor + 1) / 2 : valor;
                if (pos + bytes > fim) return;
                for (unsigned i = 0; i < valor; ++i) {
                    const unsigned byte = dados_[pos + (quatro ? i / 2 : i)];
                    pintarIndice(quatro ? ((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte);
                }
                pos += bytes + (bytes & 1);
            }
        }
    }

    std::span<const std::uint8_t> dados_;
    std::size_t inicioPixeis_ = 0;
    Cabecalho c_;
    std::array<CanalBits, 3> canais_{};
    // Zero-filled, so an index past the palette read from the file paints black; an index never
    // exceeds 255.
    std::array<Cor24, 256> paleta_{};
    Imagem imagem_;
};

}  // namespace

// Every failure comes back as imagemFalhada with its reason.
Imagem descodificarBmp(std::span<const std::uint8_t> dados) {
    return DescodificadorBmp(dados).descodificar();
}

Imagem lerBmp(const std::string& ficheiro) {
    std::vector<std::uint8_t> bytes;
    std::string erro;
    // A read failure carries the reading error in the failed image.
    if (!lerFicheiroBinario(ficheiro, bytes, erro)) return imagemFalhada(std::move(erro));
    return descodificarBmp(bytes);
}

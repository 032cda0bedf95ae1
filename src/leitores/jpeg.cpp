// leitores/jpeg.cpp — libjpeg decoding whose fatal errors return to the caller instead of ending the game.
#include "jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

// clang-format off
#include <jpeglib.h>  // after <cstdio>: it uses size_t and FILE without including them
#include <jerror.h>
// clang-format on

#include "bytes.h"

namespace {

// Highest input_scan_number that acompanharProgresso lets through; a progressive file that reaches
// scan 501 is refused.
constexpr int MAXIMO_VARRIMENTOS = 500;

// libjpeg's error manager with a jump target and a message buffer added. cinfo->err points at
// `base`, so casting it back reaches the other two members. descodificarJpeg turns `mensagem` into
// the refusal text.
struct ErroJpeg {
    jpeg_error_mgr base;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf salto;
    char mensagem[JMSG_LENGTH_MAX] = "";
};

// Returns control to the setjmp in descodificarProtegido, which then reports false. The message
// must already be in `mensagem` before this is called.
[[noreturn]] void saltarComMensagem(j_common_ptr cinfo) {
    auto* erro = reinterpret_cast<ErroJpeg*>(cinfo->err);
    std::longjmp(erro->salto, 1);
}

// Installed as error_exit. It formats libjpeg's own text for the current msg_code into `mensagem`
// and then jumps, so the library's default exit never runs.
extern "C" void sairComErro(j_common_ptr cinfo) {
    auto* erro = reinterpret_cast<ErroJpeg*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, erro->mensagem);
    saltarComMensagem(cinfo);
}

// Warnings are silent, except that data cut short or corrupt enough to resynchronise refuses the image.
extern "C" void emitirMensagem(j_common_ptr cinfo, int nivel) {
    // Levels 0 and up are trace and informational messages; only warnings (level -1) are looked
    // at.
    if (nivel >= 0) return;
    const int codigo = cinfo->err->msg_code;
    if (codigo == JWRN_JPEG_EOF || codigo == JWRN_HIT_MARKER || codigo == JWRN_MUST_RESYNC)
        sairComErro(cinfo);
}

// is_decompressor guards the cast below, since the callback receives the common struct.
extern "C" void acompanharProgresso(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    // input_scan_number counts the scans read so far. The text is written directly because no
    // libjpeg message code fits this case.
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MAXIMO_VARRIMENTOS) {
        std::snprintf(reinterpret_cast<ErroJpeg*>(cinfo->err)->mensagem, JMSG_LENGTH_MAX,
                      "more than %d progressive scans", MAXIMO_VARRIMENTOS);
        saltarComMensagem(cinfo);
    }
}

// Converts one row of 4-byte CMYK samples to 3-byte RGB as c*k/255 per channel. Adobe-marked files
// store the values inverted and are used as they are; others are first taken from 255. Example,
// unmarked file with C=0 and K=0: c=255 and k=255, so each channel is 255*255/255 = 255 (white).
void cmykParaRgb(const JSAMPLE* origem, std::uint8_t* destino, JDIMENSION largura, bool invertido) {
    for (JDIMENSION x = 0; x < largura; ++x, origem += 4, destino += 3) {
        const unsigned k = invertido ? origem[3] : 255u - origem[3];
        for (int i = 0; i < 3; ++i) {
            const unsigned c = invertido ? origem[i] : 255u - origem[i];
            destino[i] = static_cast<std::uint8_t>(c * k / 255);
        }
    }
}

// Everything between setjmp and the last libjpeg call lives outside this frame or in libjpeg's pools, so
// the jump back from an error skips no destructor.
bool descodificarProtegido(jpeg_decompress_struct& cinfo, ErroJpeg& erro, jpeg_progress_mgr& progresso,
                           std::span<const std::uint8_t> dados, Imagem& imagem) {
    // setjmp returns non-zero only when a handler jumps back; the rest of the decoding is then
    // abandoned, and descodificarJpeg still destroys cinfo.
    if (setjmp(erro.salto)) return false;
    jpeg_create_decompress(&cinfo);  // keeps `err`, clears everything else
    cinfo.progress = &progresso;
    // The memory source reads straight from `dados`, so the span must stay alive until decoding
    // ends.
    jpeg_mem_src(&cinfo, dados.data(), static_cast<unsigned long>(dados.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Widened to 64 bits before multiplying, so two large 32-bit dimensions cannot overflow: 65500
    // x 65500 = 4290250000 would not fit in an int32.
    const std::int64_t pixeis = std::int64_t{cinfo.image_width} * cinfo.image_height;
    if (pixeis > LIMITE_PIXEIS_IMAGEM) {
        std::snprintf(erro.mensagem, sizeof erro.mensagem,
                      "image of %u x %u pixels is larger than a game image may be", cinfo.image_width,
                      cinfo.image_height);
        return false;
    }
    // YCCK is decoded by libjpeg to CMYK, and both then go through cmykParaRgb. Greyscale and
    // YCbCr are left to libjpeg's own RGB conversion.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // Taken before start_decompress, from the file's component count: 4 for a CMYK file even
    // though the result has 3.
    imagem.componentesFicheiro = cinfo.num_components;
    jpeg_start_decompress(&cinfo);
    const JDIMENSION largura = cinfo.output_width;
    // Output rows are 3 bytes per pixel even when libjpeg produces 4 for CMYK.
    const std::size_t bytesLinha = std::size_t{largura} * 3;
    imagem.largura = static_cast<std::int32_t>(largura);
    imagem.altura = static_cast<std::int32_t>(cinfo.output_height);
    imagem.componentes = 3;
    imagem.pixels.resize(bytesLinha * cinfo.output_height);
    // One scratch row from the JPOOL_IMAGE pool, sized by output_components (4 for CMYK, 3 for
    // RGB). libjpeg frees it, so a longjmp leaks nothing.
    JSAMPARRAY linha =
        (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                   largura * static_cast<JDIMENSION>(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline is the next row to come, so rows land in file order, top row first.
        std::uint8_t* destino = &imagem.pixels[cinfo.output_scanline * bytesLinha];
        // A count other than 1 is refused rather than leaving the remaining rows black.
        if (jpeg_read_scanlines(&cinfo, linha, 1) != 1) {
            std::snprintf(erro.mensagem, sizeof erro.mensagem, "decoder returned no row");
            return false;
        }
        if (cmyk)
            cmykParaRgb(linha[0], destino, largura, cinfo.saw_Adobe_marker);
        else
            std::copy_n(linha[0], bytesLinha, destino);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

// The error manager and progress monitor are set up here, outside the protected frame, so
// jpeg_destroy_decompress runs on both paths. jpeg_std_error fills in the defaults before two of
// them are replaced.
Imagem descodificarJpeg(std::span<const std::uint8_t> dados) {
    jpeg_decompress_struct cinfo{};
    ErroJpeg erro{};
    cinfo.err = jpeg_std_error(&erro.base);
    erro.base.error_exit = sairComErro;
    erro.base.emit_message = emitirMensagem;
    jpeg_progress_mgr progresso{};
    progresso.progress_monitor = acompanharProgresso;

    Imagem imagem;
    const bool ok = descodificarProtegido(cinfo, erro, progresso, dados, imagem);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) return imagemFalhada(std::string("JPEG: ") + erro.mensagem);
    return imagem;
}

// The whole file is read first so the decoder works only on memory. A read failure keeps
// lerFicheiroBinario's reason, without the "JPEG: " prefix.
Imagem lerImagemJpeg(const std::string& ficheiro) {
    std::vector<std::uint8_t> bytes;
    std::string erro;
    if (!lerFicheiroBinario(ficheiro, bytes, erro)) return imagemFalhada(std::move(erro));
    return descodificarJpeg(bytes);
}

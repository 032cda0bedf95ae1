// tools/recursos/verificar.cpp — `korva-recursos verificar`: what the game's own loaders make of asset files.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comandos.h"
#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "leitores/leitores.h"

namespace {

// MODELO stands for a 3DS model; DESCONHECIDO is the result when neither the name nor the first
// bytes match a known kind.
enum class Tipo { BMP, JPEG, TGA, MODELO, DESCONHECIDO };

// The size test comes first so the compare offset can never go below zero; an empty `fim` always
// matches.
bool terminaEm(const std::string& texto, const std::string& fim) {
    return texto.size() >= fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0;
}

// By extension first (as the game names its files), else by the first bytes.
Tipo tipoDe(const std::string& ficheiro) {
    // Only the lowercased copy is matched, so ".JPG" counts as ".jpg"; the file itself is still
    // read under its given name.
    const std::string nome = minusculas(ficheiro);
    if (terminaEm(nome, ".3ds")) return Tipo::MODELO;
    if (terminaEm(nome, ".jpg") || terminaEm(nome, ".jpeg")) return Tipo::JPEG;
    if (terminaEm(nome, ".bmp")) return Tipo::BMP;
    if (terminaEm(nome, ".tga")) return Tipo::TGA;
    // The bytes are read only when no extension matched; a file that cannot be read or holds fewer
    // than two bytes is unknown.
    std::vector<std::uint8_t> bytes;
    std::string erro;
    if (!lerFicheiroBinario(ficheiro, bytes, erro) || bytes.size() < 2) return Tipo::DESCONHECIDO;
    if (bytes[0] == 'B' && bytes[1] == 'M') return Tipo::BMP;
    if (bytes[0] == 0xFF && bytes[1] == 0xD8) return Tipo::JPEG;
    // TGA has no signature test here, so a TGA file under another extension comes out as unknown.
    if (bytes[0] == 0x4D && bytes[1] == 0x4D) return Tipo::MODELO;
    return Tipo::DESCONHECIDO;
}

// Every type other than BMP and JPEG goes to the TGA reader, so callers must rule out MODELO and
// DESCONHECIDO before calling.
Imagem lerImagem(Tipo tipo, const std::string& ficheiro) {
    switch (tipo) {
        case Tipo::BMP:
            return lerBmp(ficheiro);
        case Tipo::JPEG:
            return lerImagemJpeg(ficheiro);
        default:
            return lerTga(ficheiro);
    }
}

// Likewise names any non-BMP, non-JPEG type "TGA"; only image types reach it.
const char* nomeTipo(Tipo tipo) {
    return tipo == Tipo::BMP ? "BMP" : tipo == Tipo::JPEG ? "JPEG" : "TGA";
}

// For example, a 640 x 480 JPEG read as three components gives "JPEG 640 x 480, 3 components
// (RGB)".
std::string descreverImagem(Tipo tipo, const Imagem& imagem) {
    std::string linha = std::string(nomeTipo(tipo)) + " " + std::to_string(imagem.largura) + " x " +
                        std::to_string(imagem.altura) + ", " + std::to_string(imagem.componentes) +
                        (imagem.componentes == 4 ? " components (RGBA)" : " components (RGB)");
    // A file component count of 1 is reported as greyscale, and any other count besides 3 as CMYK.
    if (tipo == Tipo::JPEG && imagem.componentesFicheiro != 3)
        linha += imagem.componentesFicheiro == 1 ? ", converted from greyscale" : ", converted from CMYK";
    return linha;
}

// One line for a model; false when the game would not show it as its file intends.
bool verificarModelo(const std::string& ficheiro) {
    // The game's loaders make textures, so models need a context.
    if (!contextoGlOculto("korva-recursos verificar", 16)) {
        std::printf("%s: cannot be checked: a model's textures need an X display (run under xvfb-run -a)\n",
                    ficheiro.c_str());
        return false;
    }
    Model_3DS modelo;
    // The read result is kept, not acted on yet: textures are loaded even after a failed read, so
    // materials read before the failure are still checked.
    const bool lido = modelo.lerFicheiro(ficheiro);
    modelo.carregarTexturas();
    std::string texturas;
    bool texturasOk = true;
    for (const auto& material : modelo.materiais) {
        if (material.ficheiroTextura.empty()) continue;
        texturas += texturas.empty() ? "" : ", ";
        texturas += material.ficheiroTextura;
        // A texture id of 0 means no OpenGL texture was made; the file is then read again by the
        // image loaders to find a reason.
        if (material.textura.textura != 0) {
            texturas += " (" + std::to_string(material.textura.largura) + " x " +
                        std::to_string(material.textura.altura) + ")";
        } else {
            const Tipo tipo = tipoDe(material.ficheiroTextura);
            const std::string motivo = tipo == Tipo::DESCONHECIDO || tipo == Tipo::MODELO
                                           ? "not a JPEG, BMP or TGA name"
                                           : lerImagem(tipo, material.ficheiroTextura).erro;
            // An empty loader error means the image itself read, so the refusal is put down to
            // OpenGL.
            texturas += " (unusable: " + (motivo.empty() ? std::string("OpenGL refused it") : motivo) + ")";
            texturasOk = false;
        }
    }
    const std::string resumo = std::to_string(modelo.numObjectos()) + " objects, " +
                               std::to_string(modelo.totalVertices()) + " vertices, " +
                               std::to_string(modelo.totalFaces()) + " faces, " +
                               std::to_string(modelo.numMateriais()) +
                               " materials, textures: " + (texturas.empty() ? "none" : texturas);
    // A failed read with no materials is unusable; a failed read that still yielded materials
    // falls through to the damage report below.
    if (!lido && modelo.numMateriais() == 0) {
        std::printf("%s: cannot be used: %s\n", ficheiro.c_str(),
                    modelo.problema.empty() ? "no objects" : modelo.problema.c_str());
        return false;
    }
    // A recorded problem counts as damage even when parts were read; the summary shows what the
    // game would keep.
    if (!modelo.problema.empty()) {
        std::printf("%s: 3DS damaged: %s; the game would keep %s\n", ficheiro.c_str(),
                    modelo.problema.c_str(), resumo.c_str());
        return false;
    }
    std::printf("%s: 3DS %s\n", ficheiro.c_str(), resumo.c_str());
    // Still false when the read failed without a recorded problem, or when any texture was
    // unusable.
    return lido && texturasOk;
}

bool verificarFicheiro(const std::string& ficheiro) {
    const Tipo tipo = tipoDe(ficheiro);
    if (tipo == Tipo::MODELO) return verificarModelo(ficheiro);
    if (tipo == Tipo::DESCONHECIDO) {
        std::vector<std::uint8_t> bytes;
        std::string erro;
        // The file is read again only to tell an unreadable file (its error) from one whose
        // content was not recognised.
        std::printf(
            "%s: cannot be used: %s\n", ficheiro.c_str(),
            lerFicheiroBinario(ficheiro, bytes, erro) ? "not a JPEG, BMP, TGA or 3DS file" : erro.c_str());
        return false;
    }
    const Imagem imagem = lerImagem(tipo, ficheiro);
    if (!imagem.valida()) {
        std::printf("%s: cannot be used: %s\n", ficheiro.c_str(), imagem.erro.c_str());
        return false;
    }
    std::printf("%s: %s\n", ficheiro.c_str(), descreverImagem(tipo, imagem).c_str());
    return true;
}

}  // namespace

// Exit status is 2 for a missing argument, 1 when any file fails, 0 when all pass.
int comandoVerificar(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: korva-recursos verificar FICHEIRO...\n", stderr);
        return 2;
    }
    bool tudoOk = true;
    // The call sits before `&&` so every file is checked and reported even after an earlier one
    // has failed.
    for (int i = 1; i < argc; ++i) tudoOk = verificarFicheiro(argv[i]) && tudoOk;
    return tudoOk ? 0 : 1;
}

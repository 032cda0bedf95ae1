// tests/desenho/sementes_teste.h — small sound files of every format and variant the readers know: the
// starting points of the bounded mutation test and the fuzzers' seed corpora.
#pragma once

#include <map>
#include <string>

#include "escritores_teste.h"

namespace teste {

// Named seeds of one format: "bmp", "tga", "jpeg" or "3ds".
inline std::map<std::string, Bytes> sementes(const std::string& formato) {
    // Seeds are keyed by name within one format; a format other than the four listed falls through
    // every branch and returns an empty map.
    std::map<std::string, Bytes> s;
    if (formato == "bmp") {
        const std::vector<std::array<std::uint8_t, 3>> paleta{
            {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        // Three depths times three header sizes give nine palette seeds, keyed as "pal4_40" and so
        // on.
        for (int bits : {1, 4, 8}) {
            for (std::uint32_t cabecalho : {12u, 40u, 124u}) {
                Bmp b(7, 3, bits, cabecalho);
                b.paleta = paleta;
                // The 21 values fill the 7 x 3 image; a 1-bit image can only index two palette
                // entries, so its values cycle 0..1, while the others cycle over all four colours.
                for (std::uint32_t i = 0; i < 21; ++i) b.valores.push_back(i % (bits == 1 ? 2 : 4));
                s["pal" + std::to_string(bits) + "_" + std::to_string(cabecalho)] = b.bytes();
            }
        }
        Bmp rle8(7, 3, 8);
        rle8.paleta = paleta;
        rle8.compressao = 1;
        rle8.comprimidos = {3, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 4, 2, 0, 1};
        s["rle8"] = rle8.bytes();
        // Copying rle8 keeps its size and palette, so only the depth, compression and data need
        // changing.
        Bmp rle4 = rle8;
        rle4.bits = 4;
        rle4.compressao = 2;
        rle4.comprimidos = {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 2, 1, 0, 2, 0x33, 0, 1};
        s["rle4"] = rle4.bytes();
        // Each depth's bytes are taken once bottom-up, then again after the flag is set, giving
        // two seeds from one image.
        for (int bits : {16, 24, 32}) {
            Bmp b(5, 4, bits);
            // Values grow by a fixed step per pixel, e.g. i = 2 gives 0x141618, so neighbouring
            // pixels differ in every channel.
            for (std::uint32_t i = 0; i < 20; ++i) b.valores.push_back(i * 0x0A0B0C);
            s["rgb" + std::to_string(bits)] = b.bytes();
            b.deCimaParaBaixo = true;
            s["rgb" + std::to_string(bits) + "_topdown"] = b.bytes();
        }
        Bmp campos(5, 4, 16, 108);
        campos.compressao = 3;
        campos.mascaras = {0xF800, 0x07E0, 0x001F};
        campos.valores.assign(20, 0xF81F);
        s["rgb16_565_v4"] = campos.bytes();
    } else if (formato == "tga") {
        s["rgb24"] = tga(3, 2, 24, Bytes(18, 90));
        s["rgba32"] = tga(2, 2, 32, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    } else if (formato == "jpeg") {
        s["cor"] = jpegPadrao(24, 16);
        Bytes cinza(16 * 8);
        // The greys wrap past 255 through the cast, e.g. i = 86 gives 258, stored as 2.
        for (std::size_t i = 0; i < cinza.size(); ++i) cinza[i] = static_cast<std::uint8_t>(i * 3);
        s["cinza"] = jpeg(16, 8, 1, JCS_GRAYSCALE, cinza);
        Bytes cmyk(8 * 8 * 4, 128);
        s["cmyk"] = jpeg(8, 8, 4, JCS_CMYK, cmyk);
        s["baixa_qualidade"] = jpeg(24, 16, 3, JCS_RGB, Bytes(24 * 16 * 3, 200), 20);
    } else if (formato == "3ds") {
        s["grelha"] = grelha3ds(3, 2, "CHAPA.JPG");
        // The empty object and the two faces in different material groups cover the mesh,
        // face-group and texture chunks in one file.
        s["completo"] = ficheiro3ds(juntar({
            material(juntar({nomeMaterial("A"), corFloat(0.5f, 0.25f, 1), mapaTextura("T.BMP", 0xA030)})),
            material(juntar({nomeMaterial("B"), corBytes(1, 2, 3)})),
            objecto("o",
                    malha(juntar({faces({{0, 1, 2}, {2, 3, 0}}, juntar({grupo("A", {0}), grupo("B", {1})})),
                                  vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                                  coordTextura({{0, 0}, {1, 0}, {1, 1}, {0, 1}})}))),
            objecto("vazio", {}),
        }));
    }
    return s;
}

}  // namespace teste

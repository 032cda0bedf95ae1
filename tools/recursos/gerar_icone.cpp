// tools/recursos/gerar_icone.cpp — `korva-recursos icones PASTA`: the game's icon for the desktop menu, a red
// delivery truck on a road under a blue sky, in every hicolor size from 16 to 256 pixels.
//
// The picture is painted once at 512 pixels with shapes bold enough to survive the smallest size, then
// reduced by area averaging to each size; each is written as PASTA/hicolor/NxN/apps/korva.png.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "comandos.h"
#include "gerar_partes.h"
#include "pintura.h"

namespace fs = std::filesystem;

namespace {

constexpr int LADO = 512;

// The sizes desktops look for in the hicolor theme.
constexpr int TAMANHOS[] = {16, 22, 24, 32, 48, 64, 128, 256};

Tela pintarIcone() {
    Tela t(LADO, LADO);
    // A rounded tile: sky above, road below; clear outside the tile so the menu's background shows.
    Tela ceu(LADO, LADO);
    gradienteVertical(ceu, rgb8(96, 170, 236), rgb8(190, 226, 250));
    const float margem = 24, raio = 96;
    const float x0 = margem, y0 = margem, x1 = LADO - margem, y1 = LADO - margem;
    auto cantoArredondado = [&](float px, float py) {
        const float cx = std::max(std::max(x0 + raio - px, px - (x1 - raio)), 0.0f);
        const float cy = std::max(std::max(y0 + raio - py, py - (y1 - raio)), 0.0f);
        const float fora = std::sqrt(cx * cx + cy * cy) - raio;
        const float dentro = std::max(std::max(x0 - px, px - x1), std::max(y0 - py, py - y1));
        return cx > 0 && cy > 0 ? fora : std::max(dentro, fora);
    };
    for (int y = 0; y < LADO; ++y)
        for (int x = 0; x < LADO; ++x) {
            const float d = cantoArredondado(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float cobertura = limitar(0.5f - d, 0.0f, 1.0f);
            Rgba cor = y < 392 ? ceu.em(x, y) : rgb8(62, 64, 70);
            if (cobertura > 0) t.pintar(x, y, cor, cobertura);
        }
    // The road's dashed middle line, below the wheels.
    for (float x = 80; x < 400; x += 96) retangulo(t, x, 430, x + 52, 446, rgb8(250, 250, 240), 6);

    // The truck, facing right: a cargo box with a tetromino on its side, the cab, two wheels on the road.
    retangulo(t, 56, 150, 326, 352, rgb8(214, 44, 40), 18);  // cargo box
    retangulo(t, 56, 316, 456, 360, rgb8(40, 40, 46), 8);    // chassis
    const Rgba peca = rgb8(250, 196, 40);                    // a T piece, the bay's puzzle
    for (auto [cx, cy] : {std::pair{138, 250}, {190, 250}, {242, 250}, {190, 198}})
        retangulo(t, static_cast<float>(cx) - 23, static_cast<float>(cy) - 23, static_cast<float>(cx) + 23,
                  static_cast<float>(cy) + 23, peca, 6);
    poligono(t, {{336, 352}, {336, 196}, {404, 196}, {460, 262}, {460, 352}}, rgb8(214, 44, 40));  // cab
    poligono(t, {{356, 214}, {398, 214}, {438, 262}, {356, 262}}, rgb8(170, 214, 244));            // window
    for (float cx : {136.0f, 388.0f}) {
        circulo(t, cx, 364, 50, rgb8(26, 26, 30));
        circulo(t, cx, 364, 22, rgb8(200, 200, 206));
    }
    return t;
}

}  // namespace

int comandoIcones(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: korva-recursos icones PASTA\n", stderr);
        return 2;
    }
    try {
        Saida saida(argv[1]);
        const Tela icone = pintarIcone();
        for (int lado : TAMANHOS) {
            const std::string tamanho = std::to_string(lado) + "x" + std::to_string(lado);
            escreverPng(saida.caminho("hicolor/" + tamanho + "/apps/korva.png"),
                        quantizar(reamostrar(icone, lado, lado), 4));
        }
        std::printf("korva-recursos: %zu icons written into %s\n", saida.escritos().size(), argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korva-recursos: %s\n", e.what());
        return 1;
    }
}

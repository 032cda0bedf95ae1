// tools/recursos/gerar_menus.cpp — the menu pictures and the cargo screen's dock background.
//
// The menu draws over an 800 x 600 window in units of half a pixel, x from -800 to 800 and y from -600 at the
// top, with its entries at fixed places. Each entry picture is cut from the painted background at the
// place where it is shown, and the entry painted over that cut: the buttons then seem to float over the
// background with rounded corners, although every picture is an opaque rectangle.
#include <cmath>
#include <string>

#include "carga/carga.h"
#include "gerar_partes.h"
#include "mundo/mundo.h"
#include "pintura.h"

namespace {

constexpr int LARGURA_JANELA = 800, ALTURA_JANELA = 600;

// Window pixel of a menu coordinate (the entries' fixed positions are in these units).
float pixelX(float x) {
    return (x + LARGURA_JANELA) / 2.0f;
}
float pixelY(float y) {
    return (y + ALTURA_JANELA) / 2.0f;
}

// The part [x0, x1) x [y0, y1) of a canvas, resampled to largura x altura.
Tela recorte(const Tela& origem, float x0, float y0, float x1, float y1, int largura, int altura) {
    const int w = static_cast<int>(std::lround(x1 - x0)), h = static_cast<int>(std::lround(y1 - y0));
    Tela parte(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            parte.em(x, y) = origem.em(static_cast<int>(x0) + x, static_cast<int>(y0) + y);
    return reamostrar(parte, largura, altura);
}

void textoComContorno(Fonte& fonte, Tela& tela, const std::string& texto, int tamanho, float cx, float cy,
                      const Rgba& cor, const Rgba& contorno, float espessura) {
    for (int k = 0; k < 16; ++k) {
        float a = static_cast<float>(k) * 6.2831853f / 16;
        fonte.escreverCentrado(tela, texto, tamanho, cx + espessura * std::cos(a),
                               cy + espessura * std::sin(a), contorno);
    }
    fonte.escreverCentrado(tela, texto, tamanho, cx, cy, cor);
}

// A delivery truck seen from its left side, facing left, its wheels on the line y = chao.
void camiaoDeLado(Tela& t, Fonte& fonte, float x, float chao, float escala) {
    auto X = [&](float u) { return x + u * escala; };
    auto Y = [&](float v) { return chao - v * escala; };
    retangulo(t, X(0.3f), Y(0.5f), X(5.7f), Y(0.4f), rgb8(40, 40, 44));  // chassis
    // Cargo box with its livery.
    retangulo(t, X(1.55f), Y(2.55f), X(5.8f), Y(0.52f), rgb8(244, 242, 234), 0.06f * escala);
    retangulo(t, X(1.55f), Y(1.0f), X(5.8f), Y(0.78f), rgb8(200, 40, 40));
    retangulo(t, X(1.55f), Y(1.15f), X(5.8f), Y(1.05f), rgb8(240, 170, 30));
    fonte.escreverCentrado(t, "KORVA", static_cast<int>(0.62f * escala), X(3.7f), Y(1.8f), rgb8(200, 40, 40));
    // Cab.
    poligono(t,
             {{X(0.0f), Y(0.45f)},
              {X(1.5f), Y(0.45f)},
              {X(1.5f), Y(2.15f)},
              {X(0.55f), Y(2.15f)},
              {X(0.1f), Y(1.2f)},
              {X(0.0f), Y(1.1f)}},
             rgb8(200, 40, 40));
    poligono(t, {{X(0.25f), Y(1.25f)}, {X(0.62f), Y(1.98f)}, {X(1.3f), Y(1.98f)}, {X(1.3f), Y(1.25f)}},
             rgb8(120, 170, 210));
    poligono(t, {{X(0.4f), Y(1.6f)}, {X(0.62f), Y(1.98f)}, {X(0.8f), Y(1.98f)}, {X(0.55f), Y(1.5f)}},
             rgb8(190, 220, 240));
    retangulo(t, X(-0.05f), Y(0.75f), X(0.3f), Y(0.45f), rgb8(70, 70, 76));      // bumper
    retangulo(t, X(-0.02f), Y(1.05f), X(0.12f), Y(0.85f), rgb8(255, 240, 180));  // headlight
    retangulo(t, X(1.2f), Y(1.15f), X(1.35f), Y(1.1f), rgb8(60, 20, 20));        // door handle
    for (float u : {0.75f, 3.9f, 5.0f}) {
        circulo(t, X(u), Y(0.42f), 0.42f * escala, rgb8(28, 28, 30));
        circulo(t, X(u), Y(0.42f), 0.22f * escala, rgb8(190, 190, 196));
        circulo(t, X(u), Y(0.42f), 0.07f * escala, rgb8(90, 90, 96));
    }
}

Tela fundoMenu(Fonte& fonte) {
    Tela t(LARGURA_JANELA, ALTURA_JANELA);
    const float horizonte = 330;
    for (int y = 0; y < ALTURA_JANELA; ++y)
        for (int x = 0; x < LARGURA_JANELA; ++x) {
            float fy = static_cast<float>(y);
            Rgba c = misturar(rgb8(70, 130, 210), rgb8(250, 214, 170),
                              std::pow(limitar(fy / horizonte, 0, 1), 1.6f));
            float sol =
                std::exp(-(std::pow(static_cast<float>(x) - 160, 2.0f) + std::pow(fy - 250, 2.0f)) / 9000.0f);
            t.em(x, y) = misturar(c, rgb8(255, 240, 200), sol * 0.8f);
        }
    circulo(t, 160, 250, 34, rgb8(255, 246, 220));
    // Two rows of hills, then the town on the horizon.
    for (int camada = 0; camada < 2; ++camada) {
        Rgba cor = camada == 0 ? rgb8(150, 170, 190) : rgb8(110, 150, 110);
        for (int x = 0; x < LARGURA_JANELA; ++x) {
            float n = fbm2(static_cast<float>(x) / 140.0f, static_cast<float>(camada) * 7.0f, 4, 0,
                           301u + static_cast<uint32_t>(camada));
            float topo = horizonte - (camada == 0 ? 40 : 12) - 90 * (n - 0.3f) * (camada == 0 ? 1.0f : 0.6f);
            retangulo(t, static_cast<float>(x), topo, static_cast<float>(x + 1), horizonte + 1, cor);
        }
    }
    Acaso acaso(311);
    for (float x = 330; x < 800; x += acaso.entre(18, 34)) {
        float w = acaso.entre(16, 30), h = acaso.entre(18, 60);
        Rgba cor = misturar(rgb8(200, 180, 170), rgb8(160, 170, 190), acaso.real());
        retangulo(t, x, horizonte - h, x + w, horizonte + 1, cor);
        for (float wy = horizonte - h + 5; wy < horizonte - 6; wy += 9)
            for (float wx = x + 3; wx < x + w - 4; wx += 7)
                retangulo(t, wx, wy, wx + 3, wy + 4, rgb8(110, 120, 140));
    }
    // Fields, and the road coming out of the horizon towards the bottom left.
    for (int y = static_cast<int>(horizonte); y < ALTURA_JANELA; ++y)
        for (int x = 0; x < LARGURA_JANELA; ++x) {
            float n = fbm2(static_cast<float>(x) / 60.0f, static_cast<float>(y) / 25.0f, 3, 0, 321u);
            t.em(x, y) = misturar(rgb8(120, 170, 80), rgb8(86, 140, 60), n);
        }
    const float fundoEstrada = 600, topoEstrada = horizonte;
    auto bordaEsquerda = [&](float y) {
        return 430 + (y - topoEstrada) / (fundoEstrada - topoEstrada) * (-520);
    };
    auto bordaDireita = [&](float y) {
        return 450 + (y - topoEstrada) / (fundoEstrada - topoEstrada) * (-40);
    };
    poligono(t,
             {{bordaEsquerda(topoEstrada), topoEstrada},
              {bordaDireita(topoEstrada), topoEstrada},
              {bordaDireita(fundoEstrada), fundoEstrada},
              {bordaEsquerda(fundoEstrada), fundoEstrada}},
             rgb8(80, 82, 88));
    // Centre-line dashes, longer and wider as they come nearer.
    for (int k = 1; k < 14; ++k) {
        auto perto = [&](float s) { return topoEstrada + (fundoEstrada - topoEstrada) * s * s; };
        float s0 = static_cast<float>(k) / 14.0f, s1 = s0 + 0.035f;
        float y0 = perto(s0), y1 = perto(s1);
        float m0 = (bordaEsquerda(y0) + bordaDireita(y0)) / 2,
              m1 = (bordaEsquerda(y1) + bordaDireita(y1)) / 2;
        linha(t, m0, y0, m1, y1, 1 + (y0 - topoEstrada) * 0.03f, rgb8(240, 220, 120));
    }
    camiaoDeLado(t, fonte, 40, 540, 58);
    // A light panel behind the entries, which all stand on the right half of the window.
    retangulo(t, 425, 28, 778, 472, rgb(1, 1, 1, 0.28f), 18);
    return t;
}

// An entry as the main menu shows it: a rounded panel over the background, its word in the middle.
void entrada(Saida& saida, Fonte& fonte, const Tela& fundo, const std::string& ficheiro,
             const std::string& palavra, float x, float y, bool realcada) {
    Tela t = recorte(fundo, pixelX(x), pixelY(y), pixelX(x + 400), pixelY(y + 100), 512, 128);
    Rgba topo = realcada ? rgb8(255, 206, 80) : rgb8(52, 92, 160);
    Rgba base = realcada ? rgb8(236, 130, 24) : rgb8(24, 48, 100);
    retangulo(t, 8, 10, 508, 124, rgb(0, 0, 0, 0.35f), 30);                                  // shadow
    retangulo(t, 4, 4, 500, 116, realcada ? rgb8(255, 250, 220) : rgb8(150, 180, 230), 28);  // rim
    // The face: a rounded rectangle inside the rim, a vertical gradient with a sheen on its upper part.
    Tela face(512, 128);
    retangulo(face, 9, 9, 495, 111, rgb(1, 1, 1), 23);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 512; ++x) {
            float a = face.em(x, y).a;
            if (a <= 0) continue;
            Rgba c = misturar(topo, base, limitar((static_cast<float>(y) - 9) / 102.0f, 0, 1));
            if (y < 45) c = misturar(c, rgb(1, 1, 1), 0.2f * (1 - static_cast<float>(y) / 45.0f));
            t.pintar(x, y, c, a);
        }
    Rgba letra = realcada ? rgb8(60, 30, 10) : rgb8(255, 255, 255);
    Rgba contorno = realcada ? rgb8(255, 240, 190) : rgb8(10, 20, 50);
    textoComContorno(fonte, t, palavra, 64, 252, 60, letra, contorno, 2.5f);
    escreverBmp(saida.caminho("images/" + ficheiro), quantizar(t, 3));
}

void banner(Saida& saida, Fonte& fonte, const Tela& fundo) {
    Tela t = recorte(fundo, pixelX(100), pixelY(-500), pixelX(500), pixelY(-400), 512, 128);
    retangulo(t, 8, 10, 508, 126, rgb(0, 0, 0, 0.35f), 20);
    retangulo(t, 2, 2, 502, 118, rgb8(32, 36, 44), 20);
    retangulo(t, 8, 8, 496, 112, rgb8(60, 64, 72), 16);
    for (float x = 20; x < 490; x += 44)
        retangulo(t, x, 98, x + 24, 104, rgb8(250, 210, 60));  // the road's centre line
    textoComContorno(fonte, t, "Cargora", 84, 252, 52, rgb8(255, 200, 40), rgb8(20, 20, 24), 4);
    escreverBmp(saida.caminho("images/menu_Cargora.bmp"), quantizar(t, 3));
}

void seta(Saida& saida, const Tela& fundo, const std::string& ficheiro, float x, bool direita) {
    Tela t = recorte(fundo, pixelX(x), pixelY(0), pixelX(x + 50), pixelY(50), 128, 128);
    circulo(t, 66, 68, 58, rgb(0, 0, 0, 0.35f));
    circulo(t, 64, 64, 58, rgb8(240, 244, 250));
    circulo(t, 64, 64, 52, rgb8(40, 90, 170));
    float s = direita ? 1.0f : -1.0f;
    poligono(t,
             {{64 + s * 34, 64},
              {64 - s * 14, 28},
              {64 - s * 14, 48},
              {64 - s * 30, 48},
              {64 - s * 30, 80},
              {64 - s * 14, 80},
              {64 - s * 14, 100}},
             rgb8(255, 255, 255));
    escreverJpeg(saida.caminho("images/" + ficheiro), quantizar(t, 3));
}

// Tournament entries: a light plate; the game writes the tournament's name over it in black.
void botaoTorneio(Saida& saida, const Tela& fundo, const std::string& ficheiro, bool realcado) {
    Tela t = recorte(fundo, pixelX(100), pixelY(-200), pixelX(600), pixelY(-100), 640, 128);
    retangulo(t, 8, 10, 636, 126, rgb(0, 0, 0, 0.3f), 22);
    retangulo(t, 2, 2, 630, 120, realcado ? rgb8(236, 120, 20) : rgb8(90, 110, 150), 22);
    retangulo(t, 8, 8, 624, 114, realcado ? rgb8(255, 236, 170) : rgb8(228, 234, 244), 17);
    // A cup at the right end, clear of the name.
    Rgba ouro = realcado ? rgb8(230, 160, 20) : rgb8(170, 150, 90);
    poligono(t, {{548, 30}, {596, 30}, {590, 62}, {576, 72}, {568, 72}, {554, 62}}, ouro);
    anel(t, 548, 44, 8, 13, ouro);
    anel(t, 596, 44, 8, 13, ouro);
    retangulo(t, 567, 70, 577, 86, ouro);
    retangulo(t, 554, 86, 590, 94, ouro, 2);
    escreverJpeg(saida.caminho("images/" + ficheiro), quantizar(reamostrar(t, 512, 128), 3));
}

void tituloTorneios(Saida& saida, Fonte& fonte, const Tela& fundo) {
    Tela t = recorte(fundo, pixelX(100), pixelY(-500), pixelX(600), pixelY(-400), 640, 128);
    retangulo(t, 8, 10, 636, 126, rgb(0, 0, 0, 0.35f), 20);
    retangulo(t, 2, 2, 630, 120, rgb8(32, 36, 44), 20);
    retangulo(t, 8, 8, 624, 114, rgb8(60, 64, 72), 16);
    textoComContorno(fonte, t, "Torneios", 76, 316, 58, rgb8(255, 200, 40), rgb8(20, 20, 24), 3.5f);
    escreverJpeg(saida.caminho("images/menu_torneios.jpg"), quantizar(reamostrar(t, 512, 128), 3));
}

// The cargo screen shows this picture from bay cell -32 to 32 both ways, with cell (x, y) a unit square
// centred on (x, y), y up, at 32 pixels a cell (the size a cell takes in an 800 x 600 window). The bay is
// x -12..5, y -7..8: walls on the top and bottom rows and the right column, open on the left; the parcels
// wait on the floor to the left of it, in the bay rules' own slots.
Tela docaCarga() {
    const int n = 2048;
    const float metade = 32;
    const float k = static_cast<float>(n) / (2 * metade);
    auto X = [&](float x) { return (x + metade) * k; };
    auto Y = [&](float y) { return (metade - y) * k; };
    auto caixa = [&](Tela& t, float x0, float y0, float x1, float y1, const Rgba& cor, float raio = 0) {
        retangulo(t, X(x0), Y(y1), X(x1), Y(y0), cor, raio);
    };
    Tela t(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float m = fbm2(static_cast<float>(x) / 160.0f, static_cast<float>(y) / 160.0f, 3, 0, 401u);
            t.em(x, y) = misturar(rgb8(150, 150, 146), rgb8(126, 126, 124), m);
        }
    // Warehouse floor joints, and the yard to the right of the truck.
    for (float g = -30; g <= 30; g += 5) {
        caixa(t, g - 0.04f, -metade, g + 0.04f, metade, rgb8(110, 110, 108));
        caixa(t, -metade, g - 0.04f, -12.5f, g + 0.04f, rgb8(110, 110, 108));
    }
    caixa(t, 5.5f, -metade, metade, metade, rgb8(72, 74, 78));
    for (float y = -31; y < metade; y += 6) caixa(t, 14, y, 14.3f, y + 3, rgb8(230, 230, 220));
    // Parcel spots on the staging floor, one at each waiting slot's corners.
    for (size_t i = 0; i < MAX_ENCOMENDAS; ++i) {
        int lx = 0, ly = 0;
        lugarInicial(i, lx, ly);
        // The slot's cells are x - 1 .. x + 1 and y - 2 .. y + 1.
        const float x0 = static_cast<float>(lx) - 1.4f, x1 = static_cast<float>(lx) + 1.4f;
        const float y0 = static_cast<float>(ly) - 2.4f, y1 = static_cast<float>(ly) + 1.4f;
        const Rgba amarelo = rgb8(230, 190, 40);
        caixa(t, x0, y0, x0 + 0.7f, y0 + 0.12f, amarelo);
        caixa(t, x0, y0, x0 + 0.12f, y0 + 0.7f, amarelo);
        caixa(t, x1 - 0.7f, y1 - 0.12f, x1, y1, amarelo);
        caixa(t, x1 - 0.12f, y1 - 0.7f, x1, y1, amarelo);
    }
    // Dock edge with hazard stripes along the open rear of the bay, thin, so the parcels waiting in the
    // column beside the door stand on the floor.
    caixa(t, -12.85f, -10, -12.5f, 11, rgb8(30, 30, 30));
    for (float y = -10; y < 11; y += 0.5f) {
        poligono(t,
                 {{X(-12.85f), Y(y)},
                  {X(-12.5f), Y(y + 0.25f)},
                  {X(-12.5f), Y(y + 0.5f)},
                  {X(-12.85f), Y(y + 0.25f)}},
                 rgb8(240, 200, 30));
    }
    // Wheels showing beside the body, the cab, its mirrors.
    for (float wx : {-9.5f, -6.5f, 8.0f}) {
        caixa(t, wx - 1.1f, 8.5f, wx + 1.1f, 9.3f, rgb8(24, 24, 26), 0.2f);
        caixa(t, wx - 1.1f, -8.3f, wx + 1.1f, -7.5f, rgb8(24, 24, 26), 0.2f);
    }
    caixa(t, 5.5f, -6.3f, 11.2f, 7.3f, rgb8(190, 36, 36), 0.8f);
    caixa(t, 6.2f, -5.6f, 9.6f, 6.6f, rgb8(214, 52, 48), 0.5f);
    caixa(t, 9.8f, -5.6f, 11.0f, 6.6f, rgb8(120, 170, 210), 0.3f);  // windscreen
    caixa(t, 7.0f, 7.3f, 7.6f, 8.6f, rgb8(40, 40, 44));
    caixa(t, 7.0f, -7.6f, 7.6f, -6.3f, rgb8(40, 40, 44));
    // The body: walls, then the floor of wooden boards, one board per row of cells.
    caixa(t, -12.5f, -7.5f, 5.5f, 8.5f, rgb8(176, 180, 186));
    caixa(t, -12.5f, -7.5f, 5.5f, -6.5f, rgb8(150, 154, 160));
    caixa(t, -12.5f, 7.5f, 5.5f, 8.5f, rgb8(150, 154, 160));
    caixa(t, 4.5f, -6.5f, 5.5f, 7.5f, rgb8(150, 154, 160));
    for (float x = -12; x <= 5; x += 1) {
        caixa(t, x - 0.03f, 7.5f, x + 0.03f, 8.5f, rgb8(120, 124, 130));
        caixa(t, x - 0.03f, -7.5f, x + 0.03f, -6.5f, rgb8(120, 124, 130));
    }
    Acaso acaso(411);
    for (int linha = -6; linha <= 7; ++linha) {
        Rgba tabua = escurecer(rgb8(176, 130, 80), acaso.entre(0.85f, 1.1f));
        caixa(t, -12.5f, static_cast<float>(linha) - 0.5f, 4.5f, static_cast<float>(linha) + 0.5f, tabua);
        caixa(t, -12.5f, static_cast<float>(linha) - 0.5f, 4.5f, static_cast<float>(linha) - 0.44f,
              escurecer(tabua, 0.6f));
        for (float x = -11.5f; x < 4.5f; x += 1)
            caixa(t, x - 0.015f, static_cast<float>(linha) - 0.5f, x + 0.015f,
                  static_cast<float>(linha) + 0.5f, escurecer(tabua, 0.85f));
    }
    // The door sill: the column the parcels cross on their way in.
    caixa(t, -12.5f, -6.5f, -11.5f, 7.5f, rgb8(120, 122, 126));
    for (float y = -6.5f; y < 7.5f; y += 0.5f)
        caixa(t, -12.4f, y + 0.2f, -11.6f, y + 0.28f, rgb8(90, 92, 96));
    // The rear doors, swung open against the body's sides.
    caixa(t, -12.6f, 8.5f, -12.3f, 12.0f, rgb8(200, 204, 210));
    caixa(t, -12.6f, -11.0f, -12.3f, -7.5f, rgb8(200, 204, 210));
    grao(t, 16, 0.04f, 421);
    return t;
}

}  // namespace

void gerarMenus(Saida& saida) {
    Fonte fonte(FONTE_NEGRITO);
    Tela fundo = fundoMenu(fonte);
    escreverJpeg(saida.caminho("images/menu_back.jpg"), quantizar(reamostrar(fundo, 1024, 512), 3));
    banner(saida, fonte, fundo);
    entrada(saida, fonte, fundo, "menu_iniciar_off.bmp", "Iniciar", 300, -300, false);
    entrada(saida, fonte, fundo, "menu_iniciar_on.bmp", "Iniciar", 300, -300, true);
    entrada(saida, fonte, fundo, "menu_sair_off.bmp", "Sair", 300, 0, false);
    entrada(saida, fonte, fundo, "menu_sair_on.bmp", "Sair", 300, 0, true);
    entrada(saida, fonte, fundo, "menu_torneio_off.bmp", "Torneios", 300, -150, false);
    entrada(saida, fonte, fundo, "menu_torneio_on.bmp", "Torneios", 300, -150, true);
    entrada(saida, fonte, fundo, "menu_jogador_off.bmp", "Jogador", 300, -50, false);
    entrada(saida, fonte, fundo, "menu_jogador_on.bmp", "Jogador", 300, -50, true);
    entrada(saida, fonte, fundo, "menu_definicoes_off.bmp", "Definições", 300, 75, false);
    entrada(saida, fonte, fundo, "menu_definicoes_on.bmp", "Definições", 300, 75, true);
    entrada(saida, fonte, fundo, "menu_voltar_off.bmp", "Voltar", 300, -300, false);
    entrada(saida, fonte, fundo, "menu_voltar_on.bmp", "Voltar", 300, -300, true);
    seta(saida, fundo, "btn_l.jpg", 100, false);
    seta(saida, fundo, "btn_r.jpg", 650, true);
    botaoTorneio(saida, fundo, "btn_off.jpg", false);
    botaoTorneio(saida, fundo, "btn_on.jpg", true);
    tituloTorneios(saida, fonte, fundo);

    // The cargo screen puts the JPEG's first row at the top of the bay view: stored upright.
    escreverJpeg(saida.caminho("images/cargo_dock.jpg"), quantizar(docaCarga(), 3));
}

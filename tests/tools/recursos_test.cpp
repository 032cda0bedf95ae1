// tests/tools/recursos_test.cpp — every generated asset, read back through the game's own loaders.
#include <AL/al.h>
#include <AL/alut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "leitores/leitores.h"
#include "luz_do_dia.h"
#include "pasta_gerada.h"
#include "pasta_temporaria.h"
#include "textura.h"

namespace fs = std::filesystem;

namespace {

#define EXIGIR_PASTA()                                        \
    do {                                                      \
        ASSERT_FALSE(pastaGerada().empty()) << erroGeracao(); \
    } while (0)

Imagem lerImagem(const fs::path& ficheiro) {
    const std::string ext = ficheiro.extension().string();
    if (ext == ".bmp") return lerBmp(ficheiro.string());
    if (ext == ".tga") return lerTga(ficheiro.string());
    return lerImagemJpeg(ficheiro.string());
}

struct CasoImagem {
    std::string ficheiro;
    int largura, altura, componentes;
};

// Every picture the game opens, at the size it is painted: powers of two, so that the mipmap builder
// uploads them as they are; sky faces 256 wide, which the sky's texture inset of 1/512 needs.
std::vector<CasoImagem> imagensEsperadas() {
    std::vector<CasoImagem> casos = {
        {"images/houses1.tga", 512, 256, 4},
        {"images/houses1_lights.tga", 512, 256, 4},
        {"images/menu_back.jpg", 1024, 512, 3},
        {"images/menu_Cargora.bmp", 512, 128, 3},
        {"images/menu_iniciar_off.bmp", 512, 128, 3},
        {"images/menu_iniciar_on.bmp", 512, 128, 3},
        {"images/menu_sair_off.bmp", 512, 128, 3},
        {"images/menu_sair_on.bmp", 512, 128, 3},
        {"images/menu_torneio_off.bmp", 512, 128, 3},
        {"images/menu_torneio_on.bmp", 512, 128, 3},
        {"images/menu_jogador_off.bmp", 512, 128, 3},
        {"images/menu_jogador_on.bmp", 512, 128, 3},
        {"images/menu_definicoes_off.bmp", 512, 128, 3},
        {"images/menu_definicoes_on.bmp", 512, 128, 3},
        {"images/menu_voltar_off.bmp", 512, 128, 3},
        {"images/menu_voltar_on.bmp", 512, 128, 3},
        {"images/btn_l.jpg", 128, 128, 3},
        {"images/btn_r.jpg", 128, 128, 3},
        {"images/btn_on.jpg", 512, 128, 3},
        {"images/menu_torneios.jpg", 512, 128, 3},
        {"images/cargo_dock.jpg", 2048, 2048, 3},
        {"models/carga_lado.jpg", 512, 256, 3},
    };
    const std::map<std::string, std::pair<int, int>> cena = {
        {"pavement-road.jpg", {256, 256}},   {"pavement-stone.jpg", {256, 256}},
        {"pavement-street.jpg", {256, 256}}, {"houses2.bmp", {512, 256}},
        {"houses2_mask.bmp", {512, 256}},    {"rotunda.jpg", {256, 256}},
        {"btn_off.jpg", {512, 128}},         {"sand.jpg", {256, 256}}};
    for (const char* f : FICHEIROS_TEXTURAS_CENA) {  // the scene's own table of slot files
        auto [l, a] = cena.at(f);
        casos.push_back({std::string("images/") + f, l, a, 3});
    }
    for (const char* ceu : {"day_clear", "day_cloud", "night_clear", "night_cloud"})
        for (const char* face : {"left", "front", "right", "back", "down", "up"})
            casos.push_back({std::string("images/") + ceu + "_" + face + ".bmp", 256, 256, 3});
    for (const auto& e : fs::directory_iterator(pastaDados() / "mapas"))
        if (e.path().extension() == ".txt")
            casos.push_back({"mapas/" + e.path().stem().string() + ".jpg", 512, 512, 3});
    return casos;
}

TEST(Recursos, CadaImagemAbreNosLeitoresDoJogoComOTamanhoEOsCanais) {
    EXIGIR_PASTA();
    for (const CasoImagem& c : imagensEsperadas()) {
        SCOPED_TRACE(c.ficheiro);
        Imagem im = lerImagem(pastaGerada() / c.ficheiro);
        ASSERT_TRUE(im.valida()) << im.erro;
        EXPECT_EQ(im.largura, c.largura);
        EXPECT_EQ(im.altura, c.altura);
        EXPECT_EQ(im.componentes, c.componentes);
        EXPECT_EQ(im.componentesFicheiro, c.componentes);  // colour JPEGs, 24-bit BMPs, 32-bit TGA
    }
}

// The facade strip stands 0.75 units high along the road: its alpha must be clear above the roofs and
// solid at street level, across the whole width (the picture repeats along the road). The four bottom
// rows are clear too: the texture wraps, and solid bottom rows would be filtered into the strip's top edge.
TEST(Recursos, FachadasTemAlfaLimpoPorCimaDosTelhadosECheioNaRua) {
    EXIGIR_PASTA();
    Imagem im = lerTga((pastaGerada() / "images/houses1.tga").string());
    ASSERT_TRUE(im.valida()) << im.erro;
    ASSERT_EQ(im.componentes, 4);
    auto alfa = [&](int x, int linhaDeBaixo) {
        return im.pixels[(static_cast<size_t>(linhaDeBaixo) * static_cast<size_t>(im.largura) +
                          static_cast<size_t>(x)) *
                             4 +
                         3];
    };
    int clarosNoTopo = 0;
    for (int x = 0; x < im.largura; ++x) {
        for (int linha = 0; linha < 4; ++linha)
            EXPECT_EQ(alfa(x, linha), 0) << "row " << linha << ", column " << x;
        EXPECT_EQ(alfa(x, 4), 255) << "street level, column " << x;
        EXPECT_EQ(alfa(x, im.altura / 4), 255) << "a quarter up, column " << x;
        clarosNoTopo += alfa(x, im.altura - 1) == 0;
    }
    // Chimneys and the taller house may reach the top; most of the top row is sky.
    EXPECT_GT(clarosNoTopo, im.largura / 3);
}

// One sky function sampled on the faces exactly as the sky box draws them: each face a quad of the
// cube of half-size 10 with texture coordinates (m, m), (1-m, m), (1-m, 1-m), (m, 1-m), m = 1/512.
// The border texels of a face then sit on the cube's edges, and the two (or, at a corner, three) faces
// that meet there must show the same colour.
TEST(Recursos, CaixaDoCeuSemCosturaNasArestas) {
    EXIGIR_PASTA();
    constexpr double M = 1.0 / 512;
    constexpr double V[6][4][3] = {
        {{-10, -10, 10}, {-10, -10, -10}, {-10, 10, -10}, {-10, 10, 10}},  // left
        {{-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}},  // front
        {{10, -10, -10}, {10, -10, 10}, {10, 10, 10}, {10, 10, -10}},      // right
        {{10, -10, 10}, {-10, -10, 10}, {-10, 10, 10}, {10, 10, 10}},      // back
        {{-10, -10, 10}, {10, -10, 10}, {10, -10, -10}, {-10, -10, -10}},  // down
        {{-10, 10, -10}, {10, 10, -10}, {10, 10, 10}, {-10, 10, 10}},      // up
    };
    const char* faces[] = {"left", "front", "right", "back", "down", "up"};
    for (const char* ceu : {"day_clear", "day_cloud", "night_clear", "night_cloud"}) {
        SCOPED_TRACE(ceu);
        // Cube-edge point (in hundredths) -> the colours of the texels of every face that lie on it.
        std::map<std::tuple<long, long, long>, std::vector<std::array<int, 3>>> naAresta;
        for (int f = 0; f < 6; ++f) {
            Imagem im =
                lerBmp((pastaGerada() / "images" / (std::string(ceu) + "_" + faces[f] + ".bmp")).string());
            ASSERT_TRUE(im.valida()) << faces[f] << ": " << im.erro;
            const int n = im.largura;
            for (int linha = 0; linha < n; ++linha)  // rows bottom first, as uploaded: t grows with the row
                for (int coluna = 0; coluna < n; ++coluna) {
                    if (linha != 0 && linha != n - 1 && coluna != 0 && coluna != n - 1) continue;
                    const double s = (coluna + 0.5) / n, t = (linha + 0.5) / n;
                    const double a = (s - M) / (1 - 2 * M), b = (t - M) / (1 - 2 * M);
                    long p[3];
                    for (int k = 0; k < 3; ++k)
                        p[k] = std::lround(100 * (V[f][0][k] + a * (V[f][1][k] - V[f][0][k]) +
                                                  b * (V[f][3][k] - V[f][0][k])));
                    const uint8_t* px = &im.pixels[(static_cast<size_t>(linha) * static_cast<size_t>(n) +
                                                    static_cast<size_t>(coluna)) *
                                                   3];
                    naAresta[{p[0], p[1], p[2]}].push_back({px[0], px[1], px[2]});
                }
        }
        int pares = 0, maiorDiferenca = 0;
        for (const auto& [ponto, cores] : naAresta) {
            ASSERT_GE(cores.size(), 2u) << "a border texel lies on no other face's border";
            for (size_t i = 1; i < cores.size(); ++i)
                for (int k = 0; k < 3; ++k)
                    maiorDiferenca = std::max(maiorDiferenca, std::abs(cores[i][k] - cores[0][k]));
            ++pares;
        }
        EXPECT_EQ(pares, 12 * 256 - 16);  // 12 edges of 256 texels, the 8 corners shared by three edges
        EXPECT_LE(maiorDiferenca, 2);
    }
}

// Below the horizon every sky shows the haze the game's ground fades into (its fog colour), so that from a
// camera high above the map the far ground and the box meet without a band of another colour.
TEST(Recursos, CeuAbaixoDoHorizonteEONevoeiroDoChao) {
    EXIGIR_PASTA();
    constexpr double M = 1.0 / 512;
    // The y of each face's corners in the cube (y up): rows go from the first corner pair to the last.
    constexpr double Y[6][4] = {{-10, -10, 10, 10}, {-10, -10, 10, 10},   {-10, -10, 10, 10},
                                {-10, -10, 10, 10}, {-10, -10, -10, -10}, {10, 10, 10, 10}};
    constexpr double X[6][4] = {{-10, -10, -10, -10}, {-10, 10, 10, -10}, {10, 10, 10, 10},
                                {10, -10, -10, 10},   {-10, 10, 10, -10}, {-10, 10, 10, -10}};
    constexpr double Z[6][4] = {{10, -10, -10, 10}, {-10, -10, -10, -10}, {-10, 10, 10, -10},
                                {10, 10, 10, 10},   {10, 10, -10, -10},   {-10, -10, 10, 10}};
    const char* faces[] = {"left", "front", "right", "back", "down", "up"};
    struct Ceu {
        const char* nome;
        bool noite, nublado;
    };
    for (const Ceu ceu : {Ceu{"day_clear", false, false}, Ceu{"day_cloud", false, true},
                          Ceu{"night_clear", true, false}, Ceu{"night_cloud", true, true}}) {
        SCOPED_TRACE(ceu.nome);
        const LuzDoDia luz = luzDoDia(ceu.noite ? 2 * 60 : 12 * 60, ceu.nublado, ceu.noite);
        int abaixo = 0, maiorDiferenca = 0;
        for (int f = 0; f < 6; ++f) {
            const Imagem im = lerBmp(
                (pastaGerada() / "images" / (std::string(ceu.nome) + "_" + faces[f] + ".bmp")).string());
            ASSERT_TRUE(im.valida()) << faces[f] << ": " << im.erro;
            const int n = im.largura;
            for (int linha = 0; linha < n; ++linha)
                for (int coluna = 0; coluna < n; ++coluna) {
                    const double s = (coluna + 0.5) / n, t = (linha + 0.5) / n;
                    const double a = (s - M) / (1 - 2 * M), b = (t - M) / (1 - 2 * M);
                    auto em = [&](const double(&c)[4]) {
                        return c[0] + a * (c[1] - c[0]) + b * (c[3] - c[0]);
                    };
                    const double x = em(X[f]), y = em(Y[f]), z = em(Z[f]);
                    if (y / std::sqrt(x * x + y * y + z * z) > -0.02) continue;  // the horizon and above
                    ++abaixo;
                    const uint8_t* px = &im.pixels[(static_cast<size_t>(linha) * static_cast<size_t>(n) +
                                                    static_cast<size_t>(coluna)) *
                                                   3];
                    for (int k = 0; k < 3; ++k)
                        maiorDiferenca =
                            std::max(maiorDiferenca,
                                     std::abs(px[k] - static_cast<int>(std::lround(255 * luz.nevoeiro[k]))));
                }
        }
        EXPECT_GT(abaixo, 256 * 256 * 2);  // the down face and nearly half of each side
        EXPECT_LE(maiorDiferenca, 8);
    }
}

// The truck's transform in the scene: the model's own quarter turn about y, then the scene's scale,
// quarter turns and lane offset (the truck facing +y, rumo and slope 0). Returns the point in the
// truck's frame: x to the right, y forward, z up from the point 0.1 above the road.
std::array<double, 3> noReferencialDoCamiao(const float* v) {
    auto rodarY = [](std::array<double, 3> p) { return std::array<double, 3>{p[2], p[1], -p[0]}; };
    auto rodarX = [](std::array<double, 3> p) { return std::array<double, 3>{p[0], -p[2], p[1]}; };
    std::array<double, 3> p{v[0], v[1], v[2]};
    p = rodarY(p);  // the model's rotacao.y = 90 set at start-up
    for (double& c : p) c *= 0.00003;
    p = rodarY(p);
    p = rodarX(p);
    p[0] += 0.15;
    return p;
}

TEST(Recursos, CamiaoTemPecasMateriaisETexturaDaCaixa) {
    EXIGIR_PASTA();
    Model_3DS modelo;
    ASSERT_TRUE(modelo.lerFicheiro((pastaGerada() / "models/BLITZ_L.3DS").string())) << modelo.problema;
    EXPECT_EQ(modelo.problema, "");
    EXPECT_EQ(modelo.numObjectos(), 6);  // cargo box, cab, windows, chassis, wheels, lights
    EXPECT_GE(modelo.numMateriais(), 10);
    int comMapa = 0;
    for (const Material3DS& m : modelo.materiais) {
        if (m.ficheiroTextura.empty()) continue;
        ++comMapa;
        const std::string nome = fs::path(m.ficheiroTextura).filename().string();
        EXPECT_EQ(nome, "carga_lado.jpg");
        Imagem im = lerImagemJpeg(m.ficheiroTextura);
        EXPECT_TRUE(im.valida()) << m.ficheiroTextura << ": " << im.erro;
    }
    EXPECT_EQ(comMapa, 1);
    for (const Objecto3DS& o : modelo.objectos) {
        SCOPED_TRACE(o.nome);
        size_t agrupados = 0;
        for (const GrupoMaterial& g : o.grupos) {
            EXPECT_LT(g.material, modelo.numMateriais());
            agrupados += g.indices.size();
        }
        EXPECT_GT(o.numIndicesFaces(), 0);
        EXPECT_EQ(agrupados, o.faces.size()) << "every face is painted by one material group";
    }
}

TEST(Recursos, CamiaoAssentaNaEstradaVoltadoParaORumo) {
    EXIGIR_PASTA();
    Model_3DS modelo;
    ASSERT_TRUE(modelo.lerFicheiro((pastaGerada() / "models/BLITZ_L.3DS").string())) << modelo.problema;
    std::array<double, 3> minimo{1e9, 1e9, 1e9}, maximo{-1e9, -1e9, -1e9};
    // Centres of the material families along the truck, and the hub caps' triangles near the road.
    std::map<std::string, std::pair<double, int>> frente;
    std::vector<std::array<double, 3>> jantes;
    for (const Objecto3DS& o : modelo.objectos)
        for (const GrupoMaterial& g : o.grupos) {
            const std::string& material = modelo.materiais[static_cast<size_t>(g.material)].nome;
            const std::string familia = material.substr(0, material.find('_'));
            for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
                std::array<double, 3> meio{0, 0, 0};
                for (size_t v = t; v < t + 3; ++v) {
                    auto p = noReferencialDoCamiao(&o.vertices[static_cast<size_t>(g.indices[v]) * 3]);
                    for (int k = 0; k < 3; ++k) {
                        minimo[k] = std::min(minimo[k], p[k]);
                        maximo[k] = std::max(maximo[k], p[k]);
                        meio[k] += p[k] / 3;
                    }
                }
                frente[familia].first += meio[1];
                frente[familia].second += 1;
                if (familia == "jante" && meio[2] + 0.1 < 0.2) jantes.push_back(meio);
            }
        }
    EXPECT_NEAR((minimo[0] + maximo[0]) / 2, 0.15, 0.02) << "centred on the right-hand lane";
    EXPECT_GE(maximo[0] - minimo[0], 0.45) << "about half a unit wide";
    EXPECT_LE(maximo[0] - minimo[0], 0.65);
    EXPECT_GE(maximo[1] - minimo[1], 1.0) << "a little over one unit long";
    EXPECT_LE(maximo[1] - minimo[1], 1.4);
    // Wheels just above the road: not into it, nor into the junction's centre disc 0.01 above it.
    EXPECT_GE(minimo[2] + 0.1, 0.01);
    EXPECT_LE(minimo[2] + 0.1, 0.02);
    EXPECT_GE(maximo[2] + 0.1, 0.5);
    EXPECT_LE(maximo[2] + 0.1, 0.8);
    // Facing its heading (+y): the cab and the headlights ahead of the cargo box, tail lights behind.
    auto centro = [&](const std::string& f) { return frente.at(f).first / frente.at(f).second; };
    EXPECT_GT(centro("cabine"), centro("lado"));
    EXPECT_GT(centro("farol"), 0.5);
    EXPECT_LT(centro("farolim"), -0.5);
    // Six wheels: the hub caps' triangles form six clusters, each within a few centimetres of its axle.
    std::vector<std::array<double, 3>> rodas;
    for (const auto& p : jantes) {
        bool junto = false;
        for (const auto& r : rodas) junto = junto || std::hypot(p[0] - r[0], p[1] - r[1]) < 0.1;
        if (!junto) rodas.push_back(p);
    }
    EXPECT_EQ(rodas.size(), 6u);
}

struct Som {
    std::vector<int16_t> amostras;
    ALenum formato = 0;
    ALfloat frequencia = 0;
};

// ALUT, which the game's sound goes through, on OpenAL's silent device (no sound card needed).
bool iniciarAlut() {
    static const bool iniciado = [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        return alutInit(nullptr, nullptr) == AL_TRUE;
    }();
    return iniciado;
}

Som lerSom(const fs::path& ficheiro) {
    Som som;
    if (!iniciarAlut()) return som;
    ALsizei tamanho = 0;
    void* dados = alutLoadMemoryFromFile(ficheiro.c_str(), &som.formato, &tamanho, &som.frequencia);
    if (!dados) return som;
    const auto* s = static_cast<const int16_t*>(dados);
    som.amostras.assign(s, s + tamanho / 2);
    std::free(dados);
    return som;
}

double rms(const std::vector<int16_t>& a, size_t de, size_t ate) {
    double soma = 0;
    for (size_t i = de; i < ate; ++i) soma += static_cast<double>(a[i]) * a[i];
    return std::sqrt(soma / static_cast<double>(ate - de)) / 32768.0;
}

TEST(Recursos, SonsAbremNoAlutComDuracaoENuncaEmSilencio) {
    EXIGIR_PASTA();
    struct Caso {
        const char* ficheiro;
        double segundosMin, segundosMax;
    };
    for (const Caso& c : {Caso{"Music/Game_music.wav", 179.9, 180.1}, Caso{"Music/buzina.wav", 0.8, 1.5}}) {
        SCOPED_TRACE(c.ficheiro);
        Som som = lerSom(pastaGerada() / c.ficheiro);
        ASSERT_FALSE(som.amostras.empty()) << alutGetErrorString(alutGetError());
        // The game's own call: a buffer straight from the file.
        const ALuint buffer = alutCreateBufferFromFile((pastaGerada() / c.ficheiro).c_str());
        ASSERT_NE(buffer, 0u) << alutGetErrorString(alutGetError());
        ALint canais = 0, bits = 0;
        alGetBufferi(buffer, AL_CHANNELS, &canais);
        alGetBufferi(buffer, AL_BITS, &bits);
        EXPECT_EQ(canais, 1);
        EXPECT_EQ(bits, 16);
        alDeleteBuffers(1, &buffer);
        EXPECT_EQ(som.formato, AL_FORMAT_MONO16);
        EXPECT_EQ(som.frequencia, 22050.0f);
        const double segundos = static_cast<double>(som.amostras.size()) / som.frequencia;
        EXPECT_GE(segundos, c.segundosMin);
        EXPECT_LE(segundos, c.segundosMax);
        // Every second carries sound (the fade at the end of the tune apart), and nothing clips.
        const size_t segundo = 22050;
        const long inteiros = static_cast<long>(som.amostras.size() / segundo) - 2;
        for (long j = 0; j < std::max(1L, inteiros); ++j) {
            const size_t de = static_cast<size_t>(j) * segundo,
                         ate = std::min(som.amostras.size(), de + segundo);
            EXPECT_GT(rms(som.amostras, de, ate), 0.02) << "silent in second " << j;
        }
        int16_t pico = 0;
        for (int16_t a : som.amostras) pico = std::max<int16_t>(pico, static_cast<int16_t>(std::abs(a)));
        EXPECT_LT(pico, 32767);
    }
}

TEST(Recursos, HaUmaPrevisaoParaCadaMapaENadaMais) {
    EXIGIR_PASTA();
    std::vector<std::string> mapas, previsoes;
    for (const auto& e : fs::directory_iterator(pastaGerada() / "mapas"))
        (e.path().extension() == ".jpg" ? previsoes : mapas).push_back(e.path().stem().string());
    std::sort(mapas.begin(), mapas.end());
    std::sort(previsoes.begin(), previsoes.end());
    EXPECT_GE(mapas.size(), 5u);
    EXPECT_EQ(mapas, previsoes) << "the catalogue pairs the n-th preview with the n-th map file";
}

// Only what the generator makes: the files it copies from data/ may change while the tests run.
TEST(Recursos, DuasGeracoesDaoOsMesmosBytes) {
    EXIGIR_PASTA();
    const PastaTemporaria temporaria{"korva-recursos"};
    const fs::path segunda = temporaria / "segunda";
    ASSERT_EQ(gerarRecursos(segunda), 0);
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    int ficheiros = 0;
    for (const auto& e : fs::recursive_directory_iterator(pastaGerada())) {
        if (!e.is_regular_file()) continue;
        const fs::path relativo = fs::relative(e.path(), pastaGerada());
        if (fs::exists(pastaDados() / relativo)) continue;
        EXPECT_TRUE(bytes(e.path()) == bytes(segunda / relativo)) << relativo;
        ++ficheiros;
    }
    EXPECT_GT(ficheiros, 50);
}

// With an OpenGL context (under xvfb-run): start-up's own loaders take every scene image without the
// "Error loading texture" line, and the truck gets a texture for every material.

TEST(RecursosGl, ArranqueCarregaTexturasDaCenaECamiaoSemErros) {
    EXIGIR_PASTA();
    if (!contextoGlOculto("test_tools")) GTEST_SKIP() << "no X display: run under xvfb-run -a";
    DentroDe pasta(pastaGerada());
    testing::internal::CaptureStdout();
    carregarTexturasCena();
    Model_3DS modelo;
    const bool carregado = modelo.carregarModelo("models/BLITZ_L.3DS");
    std::fflush(stdout);
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saida, "");
    for (size_t i = 0; i < texturas.size(); ++i) EXPECT_NE(texturas[i], 0u) << FICHEIROS_TEXTURAS_CENA[i];
    EXPECT_NE(texturaCasas.textura, 0u);
    EXPECT_EQ(texturaCasas.largura, 512);
    ASSERT_TRUE(carregado);
    for (const Material3DS& m : modelo.materiais) EXPECT_NE(m.textura.textura, 0u) << m.nome;
}

TEST(RecursosGl, CeusCarregamComoTexturas) {
    EXIGIR_PASTA();
    if (!contextoGlOculto("test_tools")) GTEST_SKIP() << "no X display: run under xvfb-run -a";
    DentroDe pasta(pastaGerada());
    for (const char* ceu : {"day_clear", "day_cloud", "night_clear", "night_cloud"})
        for (const char* face : {"left", "front", "right", "back", "down", "up"}) {
            unsigned textura = 0;
            const std::string f = std::string("images/") + ceu + "_" + face + ".bmp";
            EXPECT_TRUE(carregarTextura(true, f, textura, GL_REPLACE, true)) << f;
            EXPECT_NE(textura, 0u) << f;
        }
}

}  // namespace

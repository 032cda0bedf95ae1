// tests/janela/som_test.cpp — the music really plays: OpenAL's file-writing backend records what the game
// sends.
#include "som.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "janela/janela.h"
#include "pasta_temporaria.h"

namespace {

namespace fs = std::filesystem;

void escreverU32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void escreverU16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
}

// A mono 16-bit tone, loud enough to find in the recording.
void escreverTom(const fs::path& caminho, double hz, double segundos) {
    const uint32_t taxa = 22050;
    const auto n = static_cast<uint32_t>(taxa * segundos);
    std::ofstream f(caminho, std::ios::binary);
    f.write("RIFF", 4);
    escreverU32(f, 36 + n * 2);
    f.write("WAVEfmt ", 8);
    escreverU32(f, 16);
    escreverU16(f, 1);
    escreverU16(f, 1);
    escreverU32(f, taxa);
    escreverU32(f, taxa * 2);
    escreverU16(f, 2);
    escreverU16(f, 16);
    f.write("data", 4);
    escreverU32(f, n * 2);
    for (uint32_t i = 0; i < n; ++i)
        escreverU16(f,
                    static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / taxa))));
}

uint32_t lerU32(const std::vector<char>& b, size_t p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[p + static_cast<size_t>(i)]);
    return v;
}

// Loudest sample of the recording, scaled to 16 bits. The wave backend writes 16-bit integers or 32-bit
// floats behind an extensible header, so the chunks are walked rather than assumed.
int picoGravado(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int bits = 16;
    double pico = 0;
    for (size_t p = 12; p + 8 <= b.size();) {
        const std::string id(b.data() + p, 4);
        const size_t tamanho = std::min<size_t>(lerU32(b, p + 4), b.size() - p - 8);
        if (id == "fmt " && tamanho >= 16) bits = static_cast<uint8_t>(b[p + 8 + 14]);
        if (id == "data") {
            for (size_t i = p + 8; i + bits / 8 <= p + 8 + tamanho; i += static_cast<size_t>(bits / 8)) {
                double amostra = 0;
                if (bits == 16) {
                    amostra = static_cast<int16_t>(static_cast<uint8_t>(b[i]) |
                                                   (static_cast<uint8_t>(b[i + 1]) << 8));
                } else if (bits == 32) {
                    const uint32_t u = lerU32(b, i);
                    float v;
                    std::memcpy(&v, &u, 4);
                    amostra = v * 32767.0;
                }
                pico = std::max(pico, std::fabs(amostra));
            }
        }
        p += 8 + tamanho + (tamanho & 1);
    }
    return static_cast<int>(pico);
}

// OpenAL reads its configuration once per process, so every test records into the same file; the device
// truncates it each time it opens.
fs::path gravacaoDoProcesso() {
    static const PastaTemporaria pasta{"korva-gravacao"};  // removed when the process ends
    static const fs::path gravacao = [] {
        const fs::path conf = pasta / "alsoft.conf";
        std::ofstream(conf) << "drivers=wave\n[wave]\nfile=" << (pasta / "saida.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        return pasta / "saida.wav";
    }();
    return gravacao;
}

// Runs the game's sound in a folder of its own (the sound files are looked up relative to it) and returns
// the recording of what reached the device.
class SomTest : public ::testing::Test {
  protected:
    PastaDeTrabalho pasta{"korva-som"};

    void SetUp() override {
        fs::create_directories(pasta / "Music");
        definirVolumes(1, 1);
    }
    void TearDown() override { definirVolumes(1, 1); }
    template <typename Accoes>
    fs::path gravar(Accoes accoes, int ms) {
        const fs::path gravacao = gravacaoDoProcesso();
        int argc = 1;
        char nome[] = "korva";
        char* argv[] = {nome, nullptr};
        if (!iniciarSom(&argc, argv)) ADD_FAILURE() << "the wave backend did not open";
        accoes();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        terminarSom();
        return gravacao;
    }
};

TEST_F(SomTest, MusicAndHornReachTheSoundDevice) {
    escreverTom(pasta / "Music" / "Game_music.wav", 440, 2);
    escreverTom(pasta / "Music" / "buzina.wav", 300, 1);
    const fs::path gravacao = gravar(
        [] {
            tocarMusica();
            buzinar();
        },
        600);
    EXPECT_TRUE(buzinaActiva());
    ASSERT_TRUE(fs::exists(gravacao));
    EXPECT_GT(fs::file_size(gravacao), 44u + 4000u);
    EXPECT_GT(picoGravado(gravacao), 3000);  // silence would stay near 0
}

TEST_F(SomTest, MissingSoundFilesStaySilentWithoutFailing) {
    const fs::path gravacao = gravar(
        [] {
            tocarMusica();
            tocarMusica();
            buzinar();
        },
        200);
    EXPECT_LT(picoGravado(gravacao), 10);
}

TEST_F(SomTest, ThePlayersVolumesSetTheGainOfEachSound) {
    escreverTom(pasta / "Music" / "Game_music.wav", 440, 2);
    escreverTom(pasta / "Music" / "buzina.wav", 300, 1);
    struct Caso {
        const char* nome;
        float musica, efeitos;
        bool tocaMusica, buzina;
        double minimo, maximo;  // the recording's peak against the music's alone at full volume
    };
    const Caso casos[] = {
        {"music at a quarter", 0.25f, 1, true, false, 0.18, 0.32},
        {"horn at half", 1, 0.5f, false, true, 0.4, 0.6},
        {"effects off: the horn is silent", 1, 0, false, true, 0, 0.001},
        {"muted: both silent", 0, 0, true, true, 0, 0.001},
    };
    const int cheio = picoGravado(gravar([] { tocarMusica(); }, 400));
    ASSERT_GT(cheio, 3000);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        definirVolumes(k.musica, k.efeitos);
        float naFonte = -2;
        const int pico = picoGravado(gravar(
            [&] {
                if (k.tocaMusica) tocarMusica();
                if (k.buzina) buzinar();
                naFonte = ganhoTocado(k.tocaMusica);
            },
            400));
        EXPECT_FLOAT_EQ(naFonte, k.tocaMusica ? k.musica : k.efeitos);
        EXPECT_GE(pico, k.minimo * cheio);
        EXPECT_LE(pico, k.maximo * cheio + 10);
    }
}

}  // namespace

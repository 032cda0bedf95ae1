// tests/som/som_test.cpp — the music really plays: OpenAL's file-writing backend records what the game sends.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "shell/jogo.h"
#include "shell/som.h"

namespace {

namespace fs = std::filesystem;

// Writes the bytes one by one, lowest first, so the file is little-endian whatever the host order.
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
    // Two seconds give n = 44100 samples and 88200 data bytes, so the RIFF size written is 36 +
    // 88200 = 88236.
    const auto n = static_cast<uint32_t>(taxa * segundos);
    std::ofstream f(caminho, std::ios::binary);
    f.write("RIFF", 4);
    escreverU32(f, 36 + n * 2);
    f.write("WAVEfmt ", 8);
    // Standard PCM fmt chunk: 16 bytes long, format 1, one channel. The byte rate is taxa*2 and
    // the block is 2 bytes of 16 bits.
    escreverU32(f, 16);
    escreverU16(f, 1);
    escreverU16(f, 1);
    escreverU32(f, taxa);
    escreverU32(f, taxa * 2);
    escreverU16(f, 2);
    escreverU16(f, 16);
    f.write("data", 4);
    escreverU32(f, n * 2);
    // Peak 12000. The int16 value is cast to uint16, which keeps its two's-complement bits for the
    // little-endian writer.
    for (uint32_t i = 0; i < n; ++i)
        escreverU16(f, static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / taxa))));
}

// Largest absolute 16-bit sample after the 44-byte header of the recording.
int picoGravado(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int pico = 0;
    // Assumes a 44-byte canonical header. An odd trailing byte is ignored, and a missing file
    // gives 0.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto amostra = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        pico = std::max(pico, std::abs(static_cast<int>(amostra)));
    }
    return pico;
}

TEST(Som, MusicAndHornReachTheSoundDevice) {
    // The process id in the folder name keeps parallel runs apart.
    const fs::path pasta = fs::temp_directory_path() / ("korva_som_" + std::to_string(::getpid()));
    fs::create_directories(pasta / "Music");
    escreverTom(pasta / "Music" / "Game_music.wav", 440, 2);
    escreverTom(pasta / "Music" / "buzina.wav", 300, 1);
    const fs::path gravacao = pasta / "saida.wav";
    const fs::path conf = pasta / "alsoft.conf";
    // Configures OpenAL Soft to use its wave driver, writing to gravacao. The variable is set
    // before iniciarSom opens the device.
    std::ofstream(conf) << "drivers=wave\n[wave]\nfile=" << gravacao.string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    const fs::path antes = fs::current_path();
    // The game opens Music/... relative to the working directory.
    fs::current_path(pasta);

    int argc = 1;
    char nome[] = "korva";
    char* argv[] = {nome, nullptr};
    ASSERT_TRUE(iniciarSom(&argc, argv));
    tocarMusica();
    // Reset first, so the expectation below shows that buzinar set the flag.
    buzinaActiva = false;
    buzinar();
    EXPECT_TRUE(buzinaActiva);
    // Gives the mixer time to write samples before terminarSom.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    terminarSom();
    fs::current_path(antes);

    ASSERT_TRUE(fs::exists(gravacao));
    EXPECT_GT(fs::file_size(gravacao), 44u + 4000u);
    EXPECT_GT(picoGravado(gravacao), 3000);  // silence would stay near 0
    fs::remove_all(pasta);
}

TEST(Som, MissingSoundFilesStaySilentWithoutFailing) {
    const fs::path pasta = fs::temp_directory_path() / ("korva_mudo_" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    const fs::path gravacao = pasta / "saida.wav";
    const fs::path conf = pasta / "alsoft.conf";
    std::ofstream(conf) << "drivers=wave\n[wave]\nfile=" << gravacao.string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    const fs::path antes = fs::current_path();
    fs::current_path(pasta);
    int argc = 1;
    char nome[] = "korva";
    char* argv[] = {nome, nullptr};
    ASSERT_TRUE(iniciarSom(&argc, argv));
    tocarMusica();
    tocarMusica();
    buzinar();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    terminarSom();
    fs::current_path(antes);
    // With no sound files, tocarMusica twice and buzinar must run without failing, and the
    // recording must stay almost silent (peak below 10).
    EXPECT_LT(picoGravado(gravacao), 10);
    fs::remove_all(pasta);
}

}  // namespace

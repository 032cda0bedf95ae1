// tools/recursos/wav.cpp — 16-bit mono PCM in a RIFF/WAVE container.
#include "wav.h"

#include <cmath>
#include <cstdint>

#include "imagem.h"

namespace {

// Appends the low 16 bits of v little-endian, low byte first, as RIFF requires; any higher bits
// are dropped.
void u16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Low half first, so 0x12345678 is written as 78 56 34 12.
void u32(std::vector<uint8_t>& b, uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}

// Copies exactly four characters with no terminator; every chunk tag used here is four long.
void marca(std::vector<uint8_t>& b, const char* quatro) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(quatro[i]));
}

}  // namespace

void escreverWav(const std::string& caminho, const std::vector<float>& amostras, int taxa) {
    // Two bytes per 16-bit mono sample, so 1000 samples give 2000 data bytes.
    const auto dados = static_cast<uint32_t>(amostras.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dados);
    marca(b, "RIFF");
    // Counts what follows this field: "WAVE" (4), the fmt chunk (24) and the data header (8) make
    // 36, plus the samples.
    u32(b, 36 + dados);
    marca(b, "WAVE");
    marca(b, "fmt ");
    u32(b, 16);  // PCM format chunk
    u16(b, 1);   // PCM
    u16(b, 1);   // mono
    u32(b, static_cast<uint32_t>(taxa));
    u32(b, static_cast<uint32_t>(taxa) * 2);  // bytes per second
    u16(b, 2);                                // bytes per frame
    u16(b, 16);                               // bits per sample
    marca(b, "data");
    u32(b, dados);
    b.resize(44 + dados);
    uint8_t* d = b.data() + 44;
    for (float a : amostras) {
        float v = a < -1 ? -1 : (a > 1 ? 1 : a);
        // After clamping, rounding gives -32767..32767; the casts keep the two's-complement bits,
        // so -1.0 is stored as 0x8001.
        auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f)));
        *d++ = static_cast<uint8_t>(s & 0xFF);
        *d++ = static_cast<uint8_t>(s >> 8);
    }
    escreverBytes(caminho, b);
}

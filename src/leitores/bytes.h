// leitores/bytes.h — whole-file reads and little-endian field access for the binary asset readers.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// Largest asset file the readers accept; anything bigger is refused before it is read.
inline constexpr std::uintmax_t LIMITE_FICHEIRO_BYTES = 256u << 20;

// Reads the whole file into `bytes`. False, with the reason in `erro`, when it cannot be opened, is not a
// regular file, or is larger than LIMITE_FICHEIRO_BYTES. An empty file reads as zero bytes (true).
bool lerFicheiroBinario(const std::string& ficheiro, std::vector<std::uint8_t>& bytes, std::string& erro);

// Little-endian fields. Callers check that the bytes exist; these never look past p[size - 1].
inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t le32s(const std::uint8_t* p) {
    return static_cast<std::int32_t>(le32(p));
}
inline float leFloat(const std::uint8_t* p) {
    const std::uint32_t bits = le32(p);
    float valor;
    std::memcpy(&valor, &bits, sizeof valor);
    return valor;
}

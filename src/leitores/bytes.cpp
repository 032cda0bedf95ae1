// leitores/bytes.cpp — reading an asset file whole, with a size limit, so every reader parses memory.
#include "bytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

bool lerFicheiroBinario(const std::string& ficheiro, std::vector<std::uint8_t>& bytes, std::string& erro) {
    bytes.clear();
    std::error_code ec;
    const auto estado = std::filesystem::status(ficheiro, ec);
    if (ec || !std::filesystem::exists(estado)) {
        erro = "cannot open the file (" + (ec ? ec.message() : std::string("no such file")) + ")";
        return false;
    }
    if (!std::filesystem::is_regular_file(estado)) {
        erro = "not a regular file";
        return false;
    }
    const auto tamanho = std::filesystem::file_size(ficheiro, ec);
    if (ec) {
        erro = "cannot read the file size (" + ec.message() + ")";
        return false;
    }
    if (tamanho > LIMITE_FICHEIRO_BYTES) {
        erro = "file of " + std::to_string(tamanho) + " bytes is larger than the " +
               std::to_string(LIMITE_FICHEIRO_BYTES >> 20) + " MB an asset may have";
        return false;
    }
    std::ifstream entrada(ficheiro, std::ios::binary);
    if (!entrada) {
        erro = "cannot open the file for reading";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(tamanho));
    entrada.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank since its size was taken keeps only what was really read.
    bytes.resize(static_cast<std::size_t>(entrada.gcount()));
    return true;
}

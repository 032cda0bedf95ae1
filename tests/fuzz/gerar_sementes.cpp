// tests/fuzz/gerar_sementes.cpp — writes the fuzzers' seed corpora (tests/fuzz/corpus): DEST/<format>/<seed>
// for bmp, tga, jpeg and 3ds, and the BMP suite's files into DEST/bmp when its folder is given and present.
#include <filesystem>
#include <iostream>

#include "sementes_teste.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: gerar_sementes DEST [BMPSUITE]\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path destino = argv[1];
    for (const char* formato : {"bmp", "tga", "jpeg", "3ds"})
        for (const auto& [nome, bytes] : teste::sementes(formato))
            teste::gravar(destino / formato / nome, bytes);
    if (argc > 2 && fs::is_directory(argv[2]))
        for (const char* pasta : {"g", "q", "b"}) {
            if (!fs::is_directory(fs::path(argv[2]) / pasta)) continue;
            for (const auto& e : fs::directory_iterator(fs::path(argv[2]) / pasta))
                fs::copy_file(e.path(),
                              destino / "bmp" / (std::string(pasta) + "_" + e.path().filename().string()),
                              fs::copy_options::overwrite_existing);
        }
    return 0;
}

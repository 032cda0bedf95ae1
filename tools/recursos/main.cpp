// tools/recursos/main.cpp — korva-recursos: make the game's assets, or check asset files with its loaders.
#include <cstdio>
#include <cstring>

#include "comandos.h"

namespace {

// Prints the three commands, to stderr on misuse and to stdout when help is asked for.
void mostrarUso(std::FILE* saida) {
    std::fputs(
        "usage: korva-recursos gerar PASTA          write every generated asset into PASTA\n"
        "       korva-recursos verificar FICHEIRO...  show what the game sees in each image or model\n"
        "       korva-recursos icones PASTA         write the desktop icon in every size under "
        "PASTA/hicolor\n",
        saida);
}

}  // namespace

int main(int argc, char** argv) {
    // With no command, the usage goes to stderr and the exit status is 2, the same as for an
    // unknown command.
    if (argc < 2) {
        mostrarUso(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        mostrarUso(stdout);
        return 0;
    }
    // Each command gets argv shifted by one, so its argv[0] is the command's name and its own
    // arguments follow.
    if (std::strcmp(argv[1], "gerar") == 0) return comandoGerar(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "verificar") == 0) return comandoVerificar(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "icones") == 0) return comandoIcones(argc - 1, argv + 1);
    std::fprintf(stderr, "korva-recursos: unknown command '%s'\n", argv[1]);
    mostrarUso(stderr);
    return 2;
}

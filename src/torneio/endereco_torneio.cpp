// torneio/endereco_torneio.cpp — the tournament endpoint from the command line, the environment or the
// default.
#include "endereco_torneio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string enderecoDefinido;  // from the command line; empty when not given

std::string escolher(const std::string& url, const char* origem) {
    if (enderecoTorneioValido(url)) return url;
    std::printf("Endereço do torneio inválido em %s; usa-se %s\n", origem, ENDERECO_TORNEIO_PADRAO);
    std::fflush(stdout);
    return ENDERECO_TORNEIO_PADRAO;
}

}  // namespace

bool enderecoTorneioValido(const std::string& url) {
    const std::string esquema = url.rfind("https://", 0) == 0 ? "https://" : "http://";
    if (url.size() > TAMANHO_MAXIMO_ENDERECO || url.compare(0, esquema.size(), esquema) != 0) return false;
    if (url.size() == esquema.size() || url[esquema.size()] == '/' || url[esquema.size()] == ':')
        return false;
    // Spaces, control bytes and DEL anywhere fail; bytes from 0x80 up pass.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

std::string enderecoTorneio() {
    // An invalid --torneio falls back to the default, not to KORVA_TORNEIO.
    if (!enderecoDefinido.empty()) return escolher(enderecoDefinido, "--torneio");
    const char* ambiente = std::getenv("KORVA_TORNEIO");
    if (ambiente && *ambiente) return escolher(ambiente, "KORVA_TORNEIO");
    return ENDERECO_TORNEIO_PADRAO;
}

void definirEnderecoTorneio(const std::string& url) {
    enderecoDefinido = url;
}

void lerOpcaoTorneio(int& argc, char** argv) {
    int escritos = 1;
    for (int i = 1; i < argc; ++i) {
        // A final "--torneio" with no value is kept as an ordinary argument; a later pair
        // overrides an earlier one.
        if (std::strcmp(argv[i], "--torneio") == 0 && i + 1 < argc) {
            definirEnderecoTorneio(argv[++i]);
            continue;
        }
        argv[escritos++] = argv[i];
    }
    argc = escritos;
    // escritos never exceeds the original argc, so this write stays inside argv and keeps the
    // array null-terminated.
    argv[argc] = nullptr;
}

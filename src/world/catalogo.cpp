// world/catalogo.cpp — lists the folder "mapas" once: each map file pairs with the preview of the same name.
//
// Entries are taken in byte order of their names, so with every map beside a preview of the same base name
// the n-th preview and the n-th map file are the same map. Each table keeps its first MAX_MAPAS entries. Left
// out, though listed on the console: a name whose path "mapas/NAME" is longer than MAX_NOME_CATALOGO
// characters (the same rule for a map and its preview, so the pairs stay aligned), a name without a dot (no
// extension to tell its kind) and a hidden name (leading dot).
#include "world/catalogo.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "world/mapa.h"

std::vector<std::string> imagensMapas(MAX_MAPAS);
std::vector<std::string> ficheirosMapas(MAX_MAPAS);
int32_t numMapas = 0;

namespace {

const char* const PASTA_MAPAS = "mapas";

// File-type numbers of a POSIX mode, as printed for each entry.
constexpr int TIPO_PASTA = 16384;
constexpr int TIPO_CARACTERES = 8192;
constexpr int TIPO_OUTRO = 32768;

struct FecharPasta {
    void operator()(DIR* pasta) const { closedir(pasta); }
};

int tipoEntrada(const std::string& nome) {
    struct stat estado {};
    if (stat((std::string(PASTA_MAPAS) + "/" + nome).c_str(), &estado) != 0) return TIPO_OUTRO;
    if (S_ISDIR(estado.st_mode)) return TIPO_PASTA;
    if (S_ISCHR(estado.st_mode)) return TIPO_CARACTERES;
    return TIPO_OUTRO;
}

// Writes `texto` into entry `n` of `tabela` when there is one; false when it was left out.
bool registar(std::vector<std::string>& tabela, size_t n, const std::string& texto) {
    if (n >= tabela.size()) return false;
    tabela[n] = texto;
    return true;
}

}  // namespace

void listarMapas() {
    std::unique_ptr<DIR, FecharPasta> pasta(opendir(PASTA_MAPAS));
    if (!pasta) {
        std::printf("Error(%d) opening %s\n", errno, PASTA_MAPAS);
        std::fflush(stdout);
        return;
    }
    std::vector<std::string> nomes;
    while (const dirent* entrada = readdir(pasta.get())) {
        const std::string nome = entrada->d_name;
        if (nome != "." && nome != "..") nomes.push_back(nome);
    }
    pasta.reset();
    std::sort(nomes.begin(), nomes.end());

    imagensMapas.assign(MAX_MAPAS, std::string());
    ficheirosMapas.assign(MAX_MAPAS, std::string());
    size_t previas = 0;
    size_t mapas = 0;
    for (const auto& nome : nomes) {
        std::printf("Filename: %s Filetype: %d\n", nome.c_str(), tipoEntrada(nome));
        if (nome.front() == '.' || std::strlen(PASTA_MAPAS) + 1 + nome.size() > MAX_NOME_CATALOGO) continue;
        const std::vector<std::string> partes = dividirCampos(nome, '.');
        if (partes.size() < 2) continue;
        const std::string& base = partes[0];
        const std::string& extensao = partes[1];
        if (extensao == "jpg") {
            if (registar(imagensMapas, previas, base + "." + extensao)) ++previas;
        } else {
            if (registar(ficheirosMapas, mapas, std::string(PASTA_MAPAS) + "/" + base + "." + extensao))
                ++mapas;
        }
    }
    std::fflush(stdout);
    numMapas = static_cast<int32_t>(previas);
}

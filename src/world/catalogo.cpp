// world/catalogo.cpp — lists the folder "mapas" once: each map file pairs with the preview of the same name.
//
// A name is split at its dots into a base and an extension (further parts ignored): extension "jpg" makes it
// a preview, anything else a map file. Maps are paired with previews by base name, never by position, so a
// stray file shifts nothing: entry n of both tables is the same map. A map without a preview keeps its place
// with an empty preview entry (the menu shows it untextured); a preview without a map is not offered. A base
// name is one map: of several map files with that base (an editor's "aldeia.txt.bak" beside "aldeia.txt")
// the one with extension "txt" is taken, else the first in name order. The maps are taken in byte order of
// their names and the tables keep the first MAX_MAPAS of them. Left out, though listed on the console: a
// name whose path "mapas/NAME" is longer than MAX_NOME_CATALOGO characters, a name without a dot (no
// extension to tell its kind) and a hidden name (leading dot).
#include "world/catalogo.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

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

// The map file chosen for one base name.
struct MapaDaBase {
    std::string ficheiro;  // "NAME.EXT" as the path records it
    bool txt = false;
};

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

    std::set<std::string> previas;            // base names with a preview
    std::map<std::string, MapaDaBase> mapas;  // base name -> its map file, in name order
    for (const auto& nome : nomes) {
        std::printf("Filename: %s Filetype: %d\n", nome.c_str(), tipoEntrada(nome));
        if (nome.front() == '.' || std::strlen(PASTA_MAPAS) + 1 + nome.size() > MAX_NOME_CATALOGO) continue;
        const std::vector<std::string> partes = dividirCampos(nome, '.');
        if (partes.size() < 2) continue;
        const std::string& base = partes[0];
        const std::string& extensao = partes[1];
        if (extensao == "jpg") {
            previas.insert(base);
            continue;
        }
        const bool txt = extensao == "txt";
        auto [it, nova] = mapas.try_emplace(base, MapaDaBase{base + "." + extensao, txt});
        if (!nova && txt && !it->second.txt) it->second = {base + "." + extensao, true};
    }
    std::fflush(stdout);

    imagensMapas.assign(MAX_MAPAS, std::string());
    ficheirosMapas.assign(MAX_MAPAS, std::string());
    size_t n = 0;
    for (const auto& [base, mapa] : mapas) {
        if (n == static_cast<size_t>(MAX_MAPAS)) break;
        ficheirosMapas[n] = std::string(PASTA_MAPAS) + "/" + mapa.ficheiro;
        if (previas.count(base)) imagensMapas[n] = base + ".jpg";
        ++n;
    }
    numMapas = static_cast<int32_t>(n);
}

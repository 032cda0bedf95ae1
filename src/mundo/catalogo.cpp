// mundo/catalogo.cpp — lists the map folders once: each map file pairs with the preview of the same name.
//
// The folders are those of the game's folder set: "mapas" of the working folder, and for an installed game
// also the player's own map folder, listed after it. A name is split at its dots into a base and an extension
// (further parts ignored): extension "jpg" makes it a preview, anything else a map file. Within a folder maps
// are paired with previews by base name, never by position, so a stray file shifts nothing: entry n of both
// tables is the same map. A map without a preview keeps its place with an empty preview entry (the menu shows
// it untextured); a preview without a map is not offered. A base name is one map per folder: of several map
// files with that base (an editor's "aldeia.txt.bak" beside "aldeia.txt") the one with extension "txt" is
// taken, else the first in name order. Maps are taken folder by folder in byte order of their names and the
// tables keep the first MAX_MAPAS of them. Left out, though listed on the console: a name whose path
// "FOLDER/NAME" is longer than MAX_NOME_CATALOGO characters, a name without a dot (no extension to tell its
// kind) and a hidden name (leading dot).
#include "catalogo.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "mapa.h"
#include "pastas.h"

std::vector<std::string> imagensMapas(MAX_MAPAS);
std::vector<std::string> ficheirosMapas(MAX_MAPAS);
int32_t numMapas = 0;

namespace {

// File-type numbers of a POSIX mode, as printed for each entry.
constexpr int TIPO_PASTA = 16384;
constexpr int TIPO_CARACTERES = 8192;
constexpr int TIPO_OUTRO = 32768;

// The folder of each entry of `imagensMapas`, as listed.
std::vector<std::string> pastasPrevias(MAX_MAPAS);

struct FecharPasta {
    void operator()(DIR* pasta) const { closedir(pasta); }
};

int tipoEntrada(const std::string& caminho) {
    struct stat estado {};
    if (stat(caminho.c_str(), &estado) != 0) return TIPO_OUTRO;
    if (S_ISDIR(estado.st_mode)) return TIPO_PASTA;
    if (S_ISCHR(estado.st_mode)) return TIPO_CARACTERES;
    return TIPO_OUTRO;
}

// The map file chosen for one base name.
struct MapaDaBase {
    std::string ficheiro;  // "NAME.EXT" as the path records it
    bool txt = false;
};

// The entry names of a folder, sorted, without "." and ".."; nothing when it cannot be opened.
std::optional<std::vector<std::string>> nomesDaPasta(const std::string& caminho) {
    std::unique_ptr<DIR, FecharPasta> pasta(opendir(caminho.c_str()));
    if (!pasta) return std::nullopt;
    std::vector<std::string> nomes;
    while (const dirent* entrada = readdir(pasta.get())) {
        const std::string nome = entrada->d_name;
        if (nome != "." && nome != "..") nomes.push_back(nome);
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// Adds the maps of one folder, each with the preview of its own base name, to the tables from entry `n` on.
void registarPasta(const std::string& pastaMapas, const std::vector<std::string>& nomes, size_t& n) {
    std::set<std::string> previas;            // base names with a preview
    std::map<std::string, MapaDaBase> mapas;  // base name -> its map file, in name order
    for (const auto& nome : nomes) {
        const std::string caminho = pastaMapas + "/" + nome;
        std::printf("Filename: %s Filetype: %d\n", nome.c_str(), tipoEntrada(caminho));
        if (nome.front() == '.' || caminho.size() > MAX_NOME_CATALOGO) continue;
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
    for (const auto& [base, mapa] : mapas) {
        if (n >= static_cast<size_t>(MAX_MAPAS)) break;
        ficheirosMapas[n] = pastaMapas + "/" + mapa.ficheiro;
        if (previas.count(base)) {
            imagensMapas[n] = base + ".jpg";
            pastasPrevias[n] = pastaMapas;
        }
        ++n;
    }
}

}  // namespace

void listarMapas() {
    const std::vector<std::filesystem::path>& pastas = pastasJogo().mapas;
    if (pastas.empty()) return;
    // The game's own folder must list; a later one (the player's maps) is often simply not there yet.
    const std::optional<std::vector<std::string>> primeira = nomesDaPasta(pastas[0].string());
    if (!primeira) {
        std::printf("Error(%d) opening %s\n", errno, pastas[0].string().c_str());
        std::fflush(stdout);
        return;
    }
    imagensMapas.assign(MAX_MAPAS, std::string());
    ficheirosMapas.assign(MAX_MAPAS, std::string());
    pastasPrevias.assign(MAX_MAPAS, std::string());
    size_t n = 0;
    registarPasta(pastas[0].string(), *primeira, n);
    for (size_t i = 1; i < pastas.size(); ++i) {
        if (const auto nomes = nomesDaPasta(pastas[i].string())) registarPasta(pastas[i].string(), *nomes, n);
    }
    std::fflush(stdout);
    numMapas = static_cast<int32_t>(n);
}

std::string caminhoPrevia(size_t n) {
    if (n >= imagensMapas.size() || imagensMapas[n].empty()) return {};
    const bool listada = n < pastasPrevias.size() && !pastasPrevias[n].empty();
    return (listada ? pastasPrevias[n] : std::string("mapas")) + "/" + imagensMapas[n];
}

// world/catalogo.cpp — lists the map folders once: each map file pairs with the preview of the same name.
//
// The folders are those of the game's folder set: "mapas" of the working folder, and for an installed game
// also the player's own map folder, listed after it. Entries are taken in byte order of their names, folder
// by folder, so with every map beside a preview of the same base name the n-th preview and the n-th map file
// are the same map. Each table keeps its first MAX_MAPAS entries. Left out, though listed on the console: a
// name whose path "FOLDER/NAME" is longer than MAX_NOME_CATALOGO characters (the same rule for a map and its
// preview, so the pairs stay aligned), a name without a dot (no extension to tell its kind) and a hidden name
// (leading dot).
#include "world/catalogo.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "world/mapa.h"
#include "world/pastas.h"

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

// Writes `texto` into entry `n` of `tabela` when there is one; false when it was left out.
bool registar(std::vector<std::string>& tabela, size_t n, const std::string& texto) {
    if (n >= tabela.size()) return false;
    tabela[n] = texto;
    return true;
}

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

// Records the entries of one folder into the tables from entries `previas` and `mapas` on.
void registarPasta(const std::string& pastaMapas, const std::vector<std::string>& nomes, size_t& previas,
                   size_t& mapas) {
    for (const auto& nome : nomes) {
        const std::string caminho = pastaMapas + "/" + nome;
        std::printf("Filename: %s Filetype: %d\n", nome.c_str(), tipoEntrada(caminho));
        if (nome.front() == '.' || caminho.size() > MAX_NOME_CATALOGO) continue;
        const std::vector<std::string> partes = dividirCampos(nome, '.');
        if (partes.size() < 2) continue;
        const std::string& base = partes[0];
        const std::string& extensao = partes[1];
        if (extensao == "jpg") {
            if (registar(imagensMapas, previas, base + "." + extensao)) {
                pastasPrevias[previas] = pastaMapas;
                ++previas;
            }
        } else {
            if (registar(ficheirosMapas, mapas, pastaMapas + "/" + base + "." + extensao)) ++mapas;
        }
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
    size_t previas = 0;
    size_t mapas = 0;
    registarPasta(pastas[0].string(), *primeira, previas, mapas);
    for (size_t i = 1; i < pastas.size(); ++i) {
        if (const auto nomes = nomesDaPasta(pastas[i].string()))
            registarPasta(pastas[i].string(), *nomes, previas, mapas);
    }
    std::fflush(stdout);
    numMapas = static_cast<int32_t>(previas);
}

std::string caminhoPrevia(size_t n) {
    if (n >= imagensMapas.size()) return {};
    const bool listada = n < pastasPrevias.size() && !pastasPrevias[n].empty();
    return (listada ? pastasPrevias[n] : std::string("mapas")) + "/" + imagensMapas[n];
}

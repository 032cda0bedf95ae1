// mundo/numero_mapa.cpp — the shipped maps' numbers (the one table of them) and the content-made numbers.
#include "numero_mapa.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

struct MapaOficial {
    const char* nome;
    int32_t numero;
};

// Never renumber an entry: its ranking on every tournament service goes with the number. A new shipped map
// takes the next free number below PRIMEIRO_NUMERO_CONTEUDO.
constexpr MapaOficial MAPAS_OFICIAIS[] = {
    {"aldeia", 1}, {"cidade_grande", 2}, {"colinas", 3}, {"porto_noite", 4}, {"serra_nublada", 5},
};

}  // namespace

int32_t numeroMapaOficial(const std::string& nome) {
    for (const MapaOficial& m : MAPAS_OFICIAIS)
        if (nome == m.nome) return m.numero;
    return 0;
}

int32_t numeroMapaDoConteudo(const std::string& conteudo) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : conteudo) {
        h ^= c;
        h *= 1099511628211ull;
    }
    constexpr uint64_t faixa = static_cast<uint64_t>(INT32_MAX) - PRIMEIRO_NUMERO_CONTEUDO + 1;
    return static_cast<int32_t>(PRIMEIRO_NUMERO_CONTEUDO + h % faixa);
}

std::optional<int32_t> numeroMapa(const std::string& caminho) {
    const std::filesystem::path p = caminho;
    // The catalogue names shipped maps "mapas/NAME.EXT", relative to the run or data folder; the player's
    // own folder is absolute.
    if (p.is_relative() && p.parent_path() == "mapas") {
        if (const int32_t fixo = numeroMapaOficial(p.stem().string())) return fixo;
    }
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream conteudo;
    conteudo << f.rdbuf();
    if (f.bad()) return std::nullopt;
    return numeroMapaDoConteudo(conteudo.str());
}

// mundo/pastas.cpp — the run folder's relative folders, or an installed game's data, map and writing folders.
#include "pastas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "korva_configuracao.h"

namespace fs = std::filesystem;

namespace {

// The file that tells an installed data folder: the route planner's rules, which the game cannot do without.
const char* const FICHEIRO_SINAL = "exemplo.pl";

PastasJogo& pastasActuais() {
    static PastasJogo pastas;
    return pastas;
}

// The variable as a path when it holds an absolute one; empty otherwise.
fs::path caminhoAbsoluto(const LerAmbiente& ambiente, const char* nome) {
    const char* valor = ambiente(nome);
    if (!valor || !*valor) return {};
    fs::path caminho = valor;
    return caminho.is_absolute() ? caminho.lexically_normal() : fs::path();
}

// An XDG base folder: the variable when it is absolute, else `omissao` under $HOME (empty without a home).
fs::path pastaXdg(const LerAmbiente& ambiente, const char* variavel, const char* omissao) {
    if (fs::path pasta = caminhoAbsoluto(ambiente, variavel); !pasta.empty()) return pasta;
    const fs::path casa = caminhoAbsoluto(ambiente, "HOME");
    return casa.empty() ? fs::path() : casa / omissao;
}

// The folder exists, or was made now with mode 0700 below existing or newly made parents; true when the
// user can write in it.
bool criarPastaPrivada(const fs::path& pasta) {
    std::error_code erro;
    if (!fs::is_directory(pasta, erro)) {
        fs::create_directories(pasta.parent_path(), erro);
        if (::mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return fs::is_directory(pasta, erro) && ::access(pasta.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

fs::path pastaDadosInstalada(const fs::path& executavel) {
    if (executavel.empty()) return {};
    std::error_code erro;
    const fs::path pasta = (executavel.parent_path() / KORVA_DADOS_RELATIVOS).lexically_normal();
    if (!fs::is_regular_file(pasta / FICHEIRO_SINAL, erro)) return {};
    return pasta;
}

fs::path pastaMapasJogador(const LerAmbiente& ambiente) {
    const fs::path dados = pastaXdg(ambiente, "XDG_DATA_HOME", ".local/share");
    return dados.empty() ? fs::path() : dados / "korva" / "mapas";
}

PastasJogo resolverPastas(const fs::path& executavel, const LerAmbiente& ambiente) {
    PastasJogo pastas;
    if (const fs::path config = pastaXdg(ambiente, "XDG_CONFIG_HOME", ".config"); !config.empty())
        pastas.configuracaoJogador = config / "korva";
    if (const fs::path dados = pastaXdg(ambiente, "XDG_DATA_HOME", ".local/share"); !dados.empty())
        pastas.dadosJogador = dados / "korva";
    pastas.dados = pastaDadosInstalada(executavel);
    if (pastas.dados.empty()) return pastas;  // a run folder: everything where the game was started

    if (const fs::path mapas = pastaMapasJogador(ambiente); !mapas.empty()) pastas.mapas.push_back(mapas);
    // The runtime folder is made by the login session and must not be made here: only when it is there.
    std::error_code erro;
    if (const fs::path execucao = caminhoAbsoluto(ambiente, "XDG_RUNTIME_DIR");
        !execucao.empty() && fs::is_directory(execucao, erro))
        pastas.candidatasEscrita.push_back(execucao / "korva");
    if (const fs::path cache = pastaXdg(ambiente, "XDG_CACHE_HOME", ".cache"); !cache.empty())
        pastas.candidatasEscrita.push_back(cache / "korva");
    return pastas;
}

bool usarPastas(PastasJogo& pastas) {
    for (const fs::path& candidata : pastas.candidatasEscrita) {
        if (criarPastaPrivada(candidata)) {
            pastas.escrita = candidata;
            break;
        }
    }
    if (!pastas.dados.empty() && pastas.escrita.empty()) {
        pastas.semEscrita = true;
        pastas.aviso = "no folder to write in (set XDG_CACHE_HOME or HOME): routes cannot be planned";
    }
    if (!pastas.dados.empty()) {
        std::error_code erro;
        pastas.inicial = fs::current_path(erro);
        fs::current_path(pastas.dados, erro);
        if (erro) {
            pastas.aviso = "cannot enter the data folder " + pastas.dados.string() + ": " + erro.message();
            return false;
        }
    }
    return true;
}

const PastasJogo& pastasJogo() {
    return pastasActuais();
}

void definirPastasJogo(PastasJogo pastas) {
    pastasActuais() = std::move(pastas);
}

fs::path caminhoDoJogador(const std::string& caminho) {
    const fs::path dado = caminho;
    const fs::path& inicial = pastasActuais().inicial;
    return dado.is_relative() && !inicial.empty() ? inicial / dado : dado;
}

std::string ficheiroEscrito(const std::string& nome) {
    const PastasJogo& pastas = pastasActuais();
    if (pastas.semEscrita) return {};
    if (pastas.escrita.empty()) return nome;
    return (pastas.escrita / nome).string();
}

const char* versaoKorva() {
    return KORVA_VERSAO;
}

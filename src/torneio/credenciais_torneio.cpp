// torneio/credenciais_torneio.cpp — the credentials from the environment or the player file.
#include "credenciais_torneio.h"

#include <cstdio>
#include <cstdlib>

#include "jogador.h"

namespace {

// A whole decimal number from 1 to INT_MAX, or 0.
int idDe(const std::string& texto) {
    // At most nine digits keeps the value below 1,000,000,000, so atoi cannot overflow; "0042"
    // gives 42, while "12a", "-5" or "0" give 0, which callers take as invalid.
    if (texto.empty() || texto.size() > 9 || texto.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(texto.c_str());
}

}  // namespace

std::string ficheiroCredenciais() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; a relative one falls through to HOME, and an unset
    // or empty HOME falls back to the current directory.
    if (xdg && *xdg == '/') return std::string(xdg) + "/korva/jogador";
    const char* casa = std::getenv("HOME");
    return std::string(casa && *casa ? casa : ".") + "/.config/korva/jogador";
}

std::optional<CredenciaisTorneio> lerCredenciais(const std::string& ficheiro, std::string& erro) {
    erro.clear();
    JogadorLido lido = lerJogador(ficheiro);
    if (!lido.jogador) {
        // When lerJogador gives no player and no reason, erro stays empty, so credenciaisTorneio
        // reports nothing.
        if (!lido.erro.empty()) erro = ficheiro + ": " + lido.erro;
        return std::nullopt;
    }
    const Jogador& j = *lido.jogador;
    if (j.senhaMd5.empty()) {
        erro = ficheiro + ": o jogador não tem senha";
        return std::nullopt;
    }
    CredenciaisTorneio c;
    c.utilizador = j.numero;
    c.nome = j.nome;
    c.senha = j.senhaMd5;
    // A closed tournament of zero or less keeps the default ID_TORNEIO.
    if (j.torneioFechado > 0) c.torneio = j.torneioFechado;
    return c;
}

std::optional<CredenciaisTorneio> credenciaisTorneio() {
    const char* jogador = std::getenv("KORVA_TORNEIO_JOGADOR");
    const char* senha = std::getenv("KORVA_TORNEIO_SENHA");
    // Both variables must be non-empty; either one alone falls through to the player file.
    if (jogador && *jogador && senha && *senha) {
        CredenciaisTorneio c;
        c.utilizador = idDe(jogador);
        c.senha = md5Hex(senha);
        const char* torneio = std::getenv("KORVA_TORNEIO_ID");
        // An unset or empty KORVA_TORNEIO_ID keeps ID_TORNEIO; a non-numeric one gives 0, refusing
        // the environment credentials without trying the file.
        if (torneio && *torneio) c.torneio = idDe(torneio);
        if (c.utilizador != 0 && c.torneio != 0) return c;
        std::printf("KORVA_TORNEIO_JOGADOR ou KORVA_TORNEIO_ID não é um número válido\n");
        std::fflush(stdout);
        return std::nullopt;
    }
    std::string erro;
    std::optional<CredenciaisTorneio> c = lerCredenciais(ficheiroCredenciais(), erro);
    // The reason is printed, and c, which is then empty, is still returned.
    if (!erro.empty()) {
        std::printf("Credenciais do torneio ignoradas: %s\n", erro.c_str());
        std::fflush(stdout);
    }
    return c;
}

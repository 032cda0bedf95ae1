// torneio/credenciais_torneio.cpp — the credentials from the environment or the player's file.
#include "torneio/credenciais_torneio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A whole decimal number from 1 to INT_MAX, or 0.
int idDe(const std::string& texto) {
    if (texto.empty() || texto.size() > 9 || texto.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(texto.c_str());
}

}  // namespace

std::string ficheiroCredenciais() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/korva/jogador";
    const char* casa = std::getenv("HOME");
    return std::string(casa && *casa ? casa : ".") + "/.config/korva/jogador";
}

std::optional<CredenciaisTorneio> lerCredenciais(const std::string& ficheiro, std::string& erro) {
    erro.clear();
    const int fd = ::open(ficheiro.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT) erro = ficheiro + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat estado {};
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode) || estado.st_size > 4096) {
        ::close(fd);
        erro = ficheiro + ": não é um ficheiro de credenciais";
        return std::nullopt;
    }
    if (estado.st_mode & 077) {
        ::close(fd);
        erro = ficheiro + ": outros utilizadores podem lê-lo; use chmod 600";
        return std::nullopt;
    }
    std::string texto(static_cast<size_t>(estado.st_size), '\0');
    const ssize_t lidos = ::read(fd, texto.data(), texto.size());
    ::close(fd);
    texto.resize(lidos > 0 ? static_cast<size_t>(lidos) : 0);

    CredenciaisTorneio c;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        const size_t igual = linha.find('=');
        if (linha.empty() || linha[0] == '#' || igual == std::string::npos) continue;
        const std::string chave = linha.substr(0, igual), valor = linha.substr(igual + 1);
        if (chave == "jogador")
            c.utilizador = idDe(valor);
        else if (chave == "senha")
            c.senha = valor;
        else if (chave == "torneio")
            c.torneio = idDe(valor);
    }
    if (c.utilizador == 0 || c.senha.empty() || c.torneio == 0) {
        erro = ficheiro + ": faltam jogador= e senha= (ou um número é inválido)";
        return std::nullopt;
    }
    return c;
}

std::optional<CredenciaisTorneio> credenciaisTorneio() {
    const char* jogador = std::getenv("KORVA_TORNEIO_JOGADOR");
    const char* senha = std::getenv("KORVA_TORNEIO_SENHA");
    if (jogador && *jogador && senha && *senha) {
        CredenciaisTorneio c;
        c.utilizador = idDe(jogador);
        c.senha = senha;
        const char* torneio = std::getenv("KORVA_TORNEIO_ID");
        if (torneio && *torneio) c.torneio = idDe(torneio);
        if (c.utilizador != 0 && c.torneio != 0) return c;
        std::printf("KORVA_TORNEIO_JOGADOR ou KORVA_TORNEIO_ID não é um número válido\n");
        std::fflush(stdout);
        return std::nullopt;
    }
    std::string erro;
    std::optional<CredenciaisTorneio> c = lerCredenciais(ficheiroCredenciais(), erro);
    if (!erro.empty()) {
        std::printf("Credenciais do torneio ignoradas: %s\n", erro.c_str());
        std::fflush(stdout);
    }
    return c;
}

// torneio/ficheiro_atomico.cpp — write to a temporary file, fsync, rename, fsync the folder.
#include "ficheiro_atomico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Appends the text of the current errno, so it must be called right after the failing call, before
// anything else can change errno.
std::string motivo(const std::string& o_que) {
    return o_que + ": " + std::strerror(errno);
}

}  // namespace

bool gravarAtomico(const std::string& caminho, const std::string& conteudo, mode_t modo, std::string& erro) {
    const std::filesystem::path destino = caminho;
    const std::filesystem::path pasta = destino.parent_path().empty() ? "." : destino.parent_path();
    std::error_code e;
    if (!std::filesystem::is_directory(pasta, e)) {
        // The grandparent folders come from create_directories and only the last level from mkdir,
        // so only the folder itself gets 0700. The first call's error is ignored because a missing
        // parent makes mkdir fail and be reported. EEXIST is accepted because the folder may have
        // appeared since the check.
        std::filesystem::create_directories(pasta.parent_path(), e);
        if (::mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST) {
            erro = motivo("não foi possível criar " + pasta.string());
            return false;
        }
    }
    // The process id keeps two games of one player from writing the same temporary file.
    const std::string temporario = caminho + ".novo." + std::to_string(::getpid());
    // O_NOFOLLOW refuses a link placed at the temporary name, and O_TRUNC empties a leftover file
    // of the same name.
    const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, modo);
    if (fd < 0) {
        erro = motivo("não foi possível escrever " + temporario);
        return false;
    }
    bool certo = ::fchmod(fd, modo) == 0;  // the umask may have taken bits the caller asked for
    size_t escrito = 0;
    // write may store fewer bytes than asked, so the loop resumes from `escrito`. An interrupted
    // call is retried, and zero or an error stops the loop with `certo` false.
    while (certo && escrito < conteudo.size()) {
        const ssize_t n = ::write(fd, conteudo.data() + escrito, conteudo.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            certo = false;
            break;
        }
        escrito += static_cast<size_t>(n);
    }
    if (certo) certo = ::fsync(fd) == 0;
    if (certo)
        erro.clear();
    else
        erro = motivo("não foi possível escrever " + temporario);
    // close can still report a deferred write error, which counts as failure. It only replaces the
    // message when every earlier step had succeeded.
    if (::close(fd) != 0 && certo) {
        certo = false;
        erro = motivo("não foi possível escrever " + temporario);
    }
    if (certo && ::rename(temporario.c_str(), caminho.c_str()) != 0) {
        certo = false;
        erro = motivo("não foi possível substituir " + caminho);
    }
    if (!certo) {
        ::unlink(temporario.c_str());
        return false;
    }
    // The rename itself reaches the disc only with the folder.
    const int dir = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> lerPequeno(const std::string& caminho, size_t maximo, bool* demasiadoGrande) {
    if (demasiadoGrande) *demasiadoGrande = false;
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return std::nullopt;
    std::string texto;
    char bloco[4096];
    // The last partial block makes read fail, but gcount still holds its bytes, so they are
    // appended before the loop stops. The size is checked after each block, so at most one block
    // beyond `maximo` is read.
    while (f.read(bloco, sizeof bloco) || f.gcount() > 0) {
        texto.append(bloco, static_cast<size_t>(f.gcount()));
        if (texto.size() > maximo) {
            if (demasiadoGrande) *demasiadoGrande = true;
            return std::nullopt;
        }
    }
    if (f.bad()) return std::nullopt;
    return texto;
}

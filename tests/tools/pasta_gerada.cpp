// tests/tools/pasta_gerada.cpp — the generated folder shared by the asset tests, made once per build.
//
// CTest runs every test in a process of its own, so the folder is kept in the build tree with a stamp of
// the generator and the data it was made from, and is remade only when either changed. A lock file keeps
// parallel test processes from generating into it at the same time.
#include "pasta_gerada.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path gerador() {
    return fs::path(KORVA_BINARY_DIR) / "tools" / "korva-recursos";
}

// What the folder depends on: the generator binary and every file of the data folder.
std::string carimbo() {
    std::ostringstream s;
    auto descrever = [&](const fs::path& f) {
        std::error_code e;
        s << f.string() << ' ' << fs::file_size(f, e) << ' '
          << fs::last_write_time(f, e).time_since_epoch().count() << '\n';
    };
    descrever(gerador());
    std::vector<fs::path> dados;
    std::error_code e;
    for (auto it = fs::recursive_directory_iterator(pastaDados(), e);
         !e && it != fs::recursive_directory_iterator(); it.increment(e))
        if (it->is_regular_file()) dados.push_back(it->path());
    std::sort(dados.begin(), dados.end());
    for (const fs::path& f : dados) descrever(f);
    return s.str();
}

struct Partilhada {
    fs::path caminho;
    std::string erro;
};

Partilhada preparar() {
    Partilhada p;
    const fs::path pasta = fs::path(KORVA_BINARY_DIR) / "recursos_teste";
    const fs::path ficheiroCarimbo = fs::path(KORVA_BINARY_DIR) / "recursos_teste.carimbo";
    const std::string trinco = (fs::path(KORVA_BINARY_DIR) / "recursos_teste.trinco").string();
    const int fd = ::open(trinco.c_str(), O_CREAT | O_RDWR, 0644);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    const std::string esperado = carimbo();
    std::ifstream antigo(ficheiroCarimbo);
    const std::string lido((std::istreambuf_iterator<char>(antigo)), std::istreambuf_iterator<char>());
    if (lido == esperado && fs::is_directory(pasta)) {
        p.caminho = pasta;
    } else {
        std::error_code e;
        fs::remove(ficheiroCarimbo, e);
        const int estado = gerarRecursos(pasta);
        if (estado == 0) {
            std::ofstream(ficheiroCarimbo) << esperado;
            p.caminho = pasta;
        } else {
            p.erro = estado == -1 ? "korva-recursos is not built (build the korva-recursos target first)"
                                  : "korva-recursos gerar exited with status " + std::to_string(estado);
        }
    }
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    return p;
}

const Partilhada& partilhada() {
    static const Partilhada p = preparar();
    return p;
}

}  // namespace

fs::path pastaDados() {
    return fs::path(KORVA_SOURCE_DIR) / "data";
}

int gerarRecursos(const fs::path& destino) {
    std::error_code e;
    fs::remove_all(destino, e);
    if (!fs::exists(gerador())) return -1;
    const std::string comando = "'" + gerador().string() + "' gerar '" + destino.string() + "' '" +
                                pastaDados().string() + "' > /dev/null";
    const int estado = std::system(comando.c_str());
    return estado == -1 ? -1 : WEXITSTATUS(estado);
}

const fs::path& pastaGerada() {
    return partilhada().caminho;
}

const std::string& erroGeracao() {
    return partilhada().erro;
}

DentroDe::DentroDe(const fs::path& pasta) : antes_(fs::current_path()) {
    fs::current_path(pasta);
}

DentroDe::~DentroDe() {
    std::error_code e;
    fs::current_path(antes_, e);
}

// tests/assets/pasta_gerada.cpp — the generated folder shared by the asset tests, made once per process.
#include "pasta_gerada.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Holds either the generated folder's path or the reason generation failed, never both; the
// destructor removes the folder, and the error_code overload keeps a failed removal from throwing.
struct PastaTemporaria {
    fs::path caminho;
    std::string erro;
    ~PastaTemporaria() {
        std::error_code e;
        if (!caminho.empty()) fs::remove_all(caminho, e);
    }
};

PastaTemporaria& partilhada() {
    // Built on the first call only, so every test in the process shares one generation; the pid in
    // the folder name keeps parallel test processes apart.
    static PastaTemporaria pasta = [] {
        PastaTemporaria p;
        fs::path destino = fs::temp_directory_path() / ("korva_recursos_" + std::to_string(getpid()));
        int estado = gerarRecursos(destino);
        if (estado == 0) {
            p.caminho = destino;
        } else {
            // -1 means the generator binary is absent (or system could not run); any other
            // non-zero value is its exit status.
            p.erro = estado == -1 ? "korva-recursos is not built (build the korva-recursos target first)"
                                  : "korva-recursos gerar exited with status " + std::to_string(estado);
            std::error_code e;
            // Removes whatever a failed run left half-written, so the caminho stays empty.
            fs::remove_all(destino, e);
        }
        return p;
    }();
    return pasta;
}

}  // namespace

fs::path pastaDados() {
    return fs::path(KORVA_SOURCE_DIR) / "data";
}

int gerarRecursos(const fs::path& destino) {
    std::error_code e;
    // Clears an earlier run's leftovers so the generator writes into an empty folder.
    fs::remove_all(destino, e);
    const fs::path gerador = fs::path(KORVA_BINARY_DIR) / "tools" / "korva-recursos";
    if (!fs::exists(gerador)) return -1;
    const std::string comando = "'" + gerador.string() + "' gerar '" + destino.string() + "' '" +
                                pastaDados().string() + "' > /dev/null";
    int estado = std::system(comando.c_str());
    // WEXITSTATUS unpacks the exit code from the wait status that std::system returns.
    return estado == -1 ? -1 : WEXITSTATUS(estado);
}

const fs::path& pastaGerada() {
    return partilhada().caminho;
}

const std::string& erroGeracao() {
    return partilhada().erro;
}

// Enters `pasta` for the object's lifetime; the destructor returns to the earlier folder without
// throwing.
DentroDe::DentroDe(const fs::path& pasta) : antes_(fs::current_path()) {
    fs::current_path(pasta);
}

DentroDe::~DentroDe() {
    std::error_code e;
    fs::current_path(antes_, e);
}

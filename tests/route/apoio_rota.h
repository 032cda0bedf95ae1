// tests/route/apoio_rota.h — shared by the route tests: a scratch working folder and answer helpers.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "world/mapa.h"

// A fresh folder that is the working directory for the object's lifetime (the game's files are relative).
class PastaDeTrabalho {
  public:
    PastaDeTrabalho() : antes_(std::filesystem::current_path()) {
        std::string modelo = (std::filesystem::temp_directory_path() / "korva-rota-XXXXXX").string();
        if (!mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp failed");
        pasta_ = modelo;
        std::filesystem::current_path(pasta_);
    }
    ~PastaDeTrabalho() {
        std::error_code e;
        std::filesystem::current_path(antes_, e);
        std::filesystem::remove_all(pasta_, e);
    }
    PastaDeTrabalho(const PastaDeTrabalho&) = delete;
    PastaDeTrabalho& operator=(const PastaDeTrabalho&) = delete;

    const std::filesystem::path& caminho() const { return pasta_; }

    // Writes `texto` byte for byte into a file of this folder.
    void escrever(const std::string& nome, const std::string& texto) const {
        std::ofstream f(pasta_ / nome, std::ios::binary | std::ios::trunc);
        f << texto;
    }
    std::string ler(const std::string& nome) const {
        std::ifstream f(pasta_ / nome, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

  private:
    std::filesystem::path antes_;
    std::filesystem::path pasta_;
};

// The lines of an engine answer; a final line feed gives no empty last line.
inline std::vector<std::string> linhasResposta(const std::string& resposta) {
    return dividirCampos(resposta, '\n');
}

// The game's rule file, from the source tree.
inline std::string regrasDoJogo() {
    std::ifstream f(std::string(KORVA_SOURCE_DIR) + "/data/exemplo.pl", std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

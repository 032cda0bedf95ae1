// tests/comum/pasta_temporaria.h — scratch folders for the tests: unique, and gone with everything in them
// when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// A fresh folder under the system's temporary folder. mkdtemp makes the name unique, so tests that CTest
// runs at the same time never share one.
class PastaTemporaria {
  public:
    explicit PastaTemporaria(const std::string& prefixo = "korva") {
        std::string modelo = (std::filesystem::temp_directory_path() / (prefixo + "-XXXXXX")).string();
        if (!mkdtemp(modelo.data())) throw std::runtime_error("cannot make a scratch folder from " + modelo);
        pasta_ = modelo;
    }
    ~PastaTemporaria() {
        std::error_code e;
        std::filesystem::remove_all(pasta_, e);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::filesystem::path& caminho() const { return pasta_; }
    std::filesystem::path operator/(const std::filesystem::path& nome) const { return pasta_ / nome; }

    // Writes `texto` byte for byte into a file of this folder (made with its folders); returns its path.
    std::filesystem::path escrever(const std::filesystem::path& nome, const std::string& texto) const {
        const std::filesystem::path ficheiro = pasta_ / nome;
        std::filesystem::create_directories(ficheiro.parent_path());
        std::ofstream(ficheiro, std::ios::binary | std::ios::trunc) << texto;
        return ficheiro;
    }
    // A file of this folder byte for byte; empty when it cannot be read.
    std::string ler(const std::filesystem::path& nome) const {
        std::ifstream f(pasta_ / nome, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

  private:
    std::filesystem::path pasta_;
};

// A scratch folder that is also the working directory for the object's lifetime (the game's files are
// relative to it); the previous working directory comes back before the folder goes.
class PastaDeTrabalho : public PastaTemporaria {
  public:
    explicit PastaDeTrabalho(const std::string& prefixo = "korva")
        : PastaTemporaria(prefixo), antes_(std::filesystem::current_path()) {
        std::filesystem::current_path(caminho());
    }
    ~PastaDeTrabalho() {
        std::error_code e;
        std::filesystem::current_path(antes_, e);
    }

  private:
    std::filesystem::path antes_;
};

// tests/tools/pasta_gerada.h — runs the asset generator into fresh folders for the asset tests.
#pragma once

#include <filesystem>
#include <string>

// Runs `korva-recursos gerar DESTINO <checkout>/data` and returns its exit status (-1 when it could not
// be started). The destination is emptied first.
int gerarRecursos(const std::filesystem::path& destino);

// The generated folder in the build tree, remade when the generator or the data changed since it was
// made. Empty path when the generator failed or is not built (`erroGeracao` says which).
const std::filesystem::path& pastaGerada();
const std::string& erroGeracao();

// The checkout's data folder (maps and rule file), which the generator copies.
std::filesystem::path pastaDados();

// Changes the working directory for its lifetime (the game's loaders read relative paths).
class DentroDe {
  public:
    explicit DentroDe(const std::filesystem::path& pasta);
    ~DentroDe();
    DentroDe(const DentroDe&) = delete;
    DentroDe& operator=(const DentroDe&) = delete;

  private:
    std::filesystem::path antes_;
};

// tests/rota/apoio_rota.h — shared by the route tests: answer helpers and the rule file (the scratch working
// folder is common).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mundo/mundo.h"
#include "pasta_temporaria.h"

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

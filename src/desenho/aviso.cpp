// desenho/aviso.cpp — the notice on screen and the time it has left.
#include "aviso.h"

namespace {

std::string texto;
int restanteMs = 0;

}  // namespace

void mostrarAviso(const std::string& novo, int ms) {
    texto = novo;
    restanteMs = ms;
}

const std::string& avisoActual() {
    return texto;
}

bool passarTempoAviso(int ms) {
    if (texto.empty()) return false;
    restanteMs -= ms;
    if (restanteMs > 0) return false;
    texto.clear();
    return true;
}

// desenho/passos.cpp — the benchmark's hook between the passes of a frame.
#include "passos.h"

namespace {

MarcadorPassos marcadorInstalado = nullptr;

}  // namespace

void definirMarcadorPassos(MarcadorPassos marcador) {
    marcadorInstalado = marcador;
}

void marcarPasso(Passo acabado) {
    if (marcadorInstalado) marcadorInstalado(acabado);
}

// tests/comum/janela_teste.cpp — the recording test window.
#include "janela_teste.h"

// Installing in the constructor makes this the game's window from the moment the fixture member is
// built.
JanelaTeste::JanelaTeste(int largura, int altura) : largura_(largura), altura_(altura) {
    definirJanela(this);
}

JanelaTeste::~JanelaTeste() {
    // The window is uninstalled only while it is still the installed one, so a later window is not
    // displaced.
    if (&janela() == this) definirJanela(nullptr);
}

void JanelaTeste::limpar() {
    projeccoes = 0;
    mudancasPassivo = 0;
    redesenhos = 0;
    dormidoMs = 0;
    agendados.clear();
}

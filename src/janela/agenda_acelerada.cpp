// janela/agenda_acelerada.cpp — accelerated game timers that keep their time order.
#include "agenda_acelerada.h"

#include <algorithm>

void AgendaAcelerada::agendar(unsigned ms, void (*funcao)(int), int valor) {
    fila_.push_back({agora_ + ms, seguinte_++, funcao, valor});
}

void AgendaAcelerada::avancar(double msReais) {
    const double alvo = agora_ + std::max(0.0, msReais) * fator_;
    auto antes = [](const Entrada& a, const Entrada& b) {
        return a.quando < b.quando || (a.quando == b.quando && a.ordem < b.ordem);
    };
    for (int chamadas = 0; chamadas < MAX_CHAMADAS; ++chamadas) {
        const auto proxima = std::min_element(fila_.begin(), fila_.end(), antes);
        if (proxima == fila_.end() || proxima->quando > alvo) break;
        const Entrada entrada = *proxima;
        fila_.erase(proxima);
        agora_ = std::max(agora_, entrada.quando);  // what it sets counts from when it was due
        entrada.funcao(entrada.valor);
    }
    agora_ = std::max(agora_, alvo);
}

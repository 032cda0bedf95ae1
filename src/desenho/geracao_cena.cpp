// desenho/geracao_cena.cpp — the counter that makes every compiled list stale at once.
#include "geracao_cena.h"

namespace {

std::uint64_t geracao = 1;  // lists start at 0, so each compiles at its first call
std::uint64_t compilacoes = 0;

}  // namespace

std::uint64_t geracaoCena() {
    return geracao;
}

void invalidarCena() {
    ++geracao;
}

void contarCompilacao() {
    ++compilacoes;
}

std::uint64_t compilacoesCena() {
    return compilacoes;
}

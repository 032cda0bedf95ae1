// carga/ajuda_carga.cpp — the bay screen's help: the outline of a parcel's place and the automatic loader.
#include "ajuda_carga.h"

#include <cstdio>

AjudaCarga ajudaCarga;

namespace {

void escreverLinha(const std::string& linha) {
    std::printf("%s\n", linha.c_str());
    std::fflush(stdout);
}

// The plan for the bay as it stands, made again only when the bay or the context changed.
const PlanoCarga& planoActual(const ContextoCarga& contexto) {
    if (!ajudaCarga.planoValido || ajudaCarga.grelhaPlaneada != carga.grelha ||
        !(ajudaCarga.contextoPlaneado == contexto)) {
        ajudaCarga.plano = planearCarga(carga, contexto.paragens, contexto.noActual);
        ajudaCarga.grelhaPlaneada = carga.grelha;
        ajudaCarga.contextoPlaneado = contexto;
        ajudaCarga.planoValido = true;
        ajudaCarga.proximo = 0;
    }
    return ajudaCarga.plano;
}

}  // namespace

void limparAjudaCarga() {
    ajudaCarga = AjudaCarga{};
}

void alternarLugarAjuda() {
    ajudaCarga.mostrarLugar = !ajudaCarga.mostrarLugar;
    ajudaCarga.temLugar = false;
}

void actualizarLugarAjuda(const ContextoCarga& contexto) {
    ajudaCarga.temLugar = false;
    const Encomenda* peca = carga.pecaSeleccionada();
    if (!ajudaCarga.mostrarLugar || !peca || ajudaCarga.emCurso) return;
    const LugarCarga* lugar = lugarNoPlano(planoActual(contexto), peca);
    if (!lugar) return;  // a grey block: it has no place of its own
    const FormaPeca forma = FormaPeca::de(peca->forma);
    size_t k = 0;
    forma.paraCadaCelula({lugar->x, lugar->y, lugar->orientacao / 90}, [&](int x, int y) {
        ajudaCarga.celulasLugar[k++] = {x, y};
    });
    ajudaCarga.temLugar = true;
}

bool iniciarArrumacao(const ContextoCarga& contexto) {
    ajudaCarga.planoValido = false;
    const PlanoCarga& plano = planoActual(contexto);
    if (!plano.completo) escreverLinha(plano.problema);
    ajudaCarga.emCurso = !plano.passos.empty();
    ajudaCarga.temLugar = false;
    if (ajudaCarga.emCurso) escreverLinha("Arrumacao: " + std::to_string(plano.passos.size()) + " passos");
    return ajudaCarga.emCurso;
}

bool passoArrumacao(const ContextoCarga& contexto) {
    if (!ajudaCarga.emCurso) return false;
    if (ajudaCarga.proximo < ajudaCarga.plano.passos.size() &&
        !aplicarPasso(ajudaCarga.plano.passos[ajudaCarga.proximo])) {
        // The bay is not what the plan expected: plan again and try its first step once.
        ajudaCarga.planoValido = false;
        const PlanoCarga& novo = planoActual(contexto);
        if (novo.passos.empty() || !aplicarPasso(novo.passos.front())) {
            pararArrumacao();
            return false;
        }
    }
    ++ajudaCarga.proximo;
    // The plan stays valid for the grid it leads to, so the outline does not plan again meanwhile.
    ajudaCarga.grelhaPlaneada = carga.grelha;
    if (ajudaCarga.proximo >= ajudaCarga.plano.passos.size()) {
        ajudaCarga.emCurso = false;
        carga.seleccionada = 0;
        trazerParaOCais();
        escreverLinha(ajudaCarga.plano.completo ? "Arrumacao concluida" : ajudaCarga.plano.problema);
        return false;
    }
    return true;
}

void pararArrumacao() {
    ajudaCarga.emCurso = false;
    ajudaCarga.planoValido = false;
    trazerParaOCais();
}

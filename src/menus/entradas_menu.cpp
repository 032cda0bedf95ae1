// menus/entradas_menu.cpp — the menu record: which entries each menu screen offers, the highlight walk and
// the outcome of a selection pass. No drawing here: the rules run without a window.
#include <algorithm>
#include <filesystem>

#include "menus/menu.h"
#include "mundo/catalogo.h"

Menu menu;

void prepararMenu() {
    listarMapas();
    mostrarMenuPrincipal();
}

std::vector<int> entradasDoEcra() {
    switch (menu.ecraMenu) {
        case ECRA_PRINCIPAL:
            if (menu.jogoEmCurso) return {ENTRADA_CONTINUAR, ENTRADA_INICIAR, ENTRADA_TORNEIOS, ENTRADA_SAIR};
            return {ENTRADA_INICIAR, ENTRADA_TORNEIOS, ENTRADA_SAIR};
        case ECRA_MAPAS:  // the arrows have their own keys
            return {ENTRADA_MAPA, ENTRADA_MENU_PRINCIPAL};
        case ECRA_TORNEIOS:
            return {ENTRADA_TORNEIO_1, ENTRADA_TORNEIO_1 + 1, ENTRADA_TORNEIO_3, ENTRADA_MENU_PRINCIPAL};
        case ECRA_RANKING:
            return {ENTRADA_JOGAR_DE_NOVO, ENTRADA_OUTRO_MAPA, ENTRADA_MENU_PRINCIPAL};
        case ECRA_SAIR:
            return {ENTRADA_NAO_SAIR, ENTRADA_SIM_SAIR};
        default:
            return {};
    }
}

bool entradaNoEcra(int codigo) {
    if (menu.ecraMenu == ECRA_MAPAS && (codigo == ENTRADA_SETA_ESQUERDA || codigo == ENTRADA_SETA_DIREITA))
        return true;
    const std::vector<int> entradas = entradasDoEcra();
    return std::find(entradas.begin(), entradas.end(), codigo) != entradas.end();
}

namespace {

// One step along the screen's entries; from no entry (or one of another screen) to the first.
void moverRealce(int passo) {
    const std::vector<int> entradas = entradasDoEcra();
    if (entradas.empty()) return;
    const auto it = std::find(entradas.begin(), entradas.end(), menu.realce);
    if (it == entradas.end()) {
        menu.realce = entradas.front();
        return;
    }
    const long i =
        std::clamp<long>((it - entradas.begin()) + passo, 0, static_cast<long>(entradas.size()) - 1);
    menu.realce = entradas[static_cast<size_t>(i)];
}

}  // namespace

void realceAcima() {
    moverRealce(-1);
}

void realceAbaixo() {
    moverRealce(+1);
}

void aplicarSeleccao(int codigo, bool clique) {
    menu.realce = codigo;
    menu.accaoPendente = clique ? codigo : 0;
}

void mostrarMenuPrincipal() {
    menu.ecraMenu = ECRA_PRINCIPAL;
    menu.realce = 0;
    menu.accaoPendente = 0;
}

std::string nomeMapaCatalogo(int indice) {
    if (indice < 0 || static_cast<size_t>(indice) >= ficheirosMapas.size()) return {};
    return std::filesystem::path(ficheirosMapas[static_cast<size_t>(indice)]).stem().string();
}

// menus/entradas_menu.cpp — the menu record: which entries each menu screen offers, the highlight walk and
// the outcome of a selection pass. No drawing here: the rules run without a window.
#include <algorithm>
#include <filesystem>

#include "menu.h"
#include "mundo/mundo.h"

// The one menu record that every function in this file reads and changes.
Menu menu;

void prepararMenu() {
    // The map list is read before the main screen is set up.
    listarMapas();
    mostrarMenuPrincipal();
}

// Returns the current screen's entries in highlight order, top to bottom. moverRealce walks this
// list, so its order is the order the arrow keys follow.
std::vector<Entrada> entradasDoEcra() {
    switch (menu.ecraMenu) {
        case ECRA_PRINCIPAL:
            // With a game running, Continue is added in front; Start stays in the list.
            if (menu.jogoEmCurso)
                return {ENTRADA_CONTINUAR, ENTRADA_INICIAR,    ENTRADA_TORNEIOS,
                        ENTRADA_JOGADOR,   ENTRADA_DEFINICOES, ENTRADA_SAIR};
            return {ENTRADA_INICIAR, ENTRADA_TORNEIOS, ENTRADA_JOGADOR, ENTRADA_DEFINICOES, ENTRADA_SAIR};
        case ECRA_MAPAS:  // the arrows have their own keys
            return {ENTRADA_MAPA, ENTRADA_MENU_PRINCIPAL};
        case ECRA_TORNEIOS: {
            std::vector<Entrada> entradas;
            // At most MAXIMO_TORNEIOS_MENU tournaments are offered, followed by the way back to
            // the main menu.
            const size_t n = std::min<size_t>(menu.torneios.size(), MAXIMO_TORNEIOS_MENU);
            for (size_t i = 0; i < n; ++i) entradas.push_back(entradaTorneio(static_cast<int>(i)));
            entradas.push_back(ENTRADA_MENU_PRINCIPAL);
            return entradas;
        }
        case ECRA_JOGADOR:
            return {ENTRADA_CAMPO_NOME, ENTRADA_CAMPO_TORNEIO, ENTRADA_CAMPO_SENHA, ENTRADA_GUARDAR_JOGADOR,
                    ENTRADA_MENU_PRINCIPAL};
        case ECRA_RANKING:
            return {ENTRADA_JOGAR_DE_NOVO, ENTRADA_OUTRO_MAPA, ENTRADA_MENU_PRINCIPAL};
        case ECRA_SAIR:
            return {ENTRADA_NAO_SAIR, ENTRADA_SIM_SAIR};
        case ECRA_DEFINICOES:  // each row's less and more buttons have the arrow keys
            return {ENTRADA_VOLUME_MUSICA, ENTRADA_VOLUME_EFEITOS, ENTRADA_MUDO,
                    ENTRADA_ECRA_CHEIO,    ENTRADA_TAMANHO_JANELA, ENTRADA_MENU_PRINCIPAL};
    }
    return {};  // a screen code that names no screen
}

bool entradaNoEcra(Entrada codigo) {
    // Also accepts entries that can be chosen but are outside the highlight walk: the map arrows,
    // and the less and more buttons of the three stepped settings.
    if (menu.ecraMenu == ECRA_MAPAS && (codigo == ENTRADA_SETA_ESQUERDA || codigo == ENTRADA_SETA_DIREITA))
        return true;
    if (menu.ecraMenu == ECRA_DEFINICOES) {
        // Only these three rows have their less and more codes accepted. The less and more codes
        // of the mute and full-screen rows are not on the screen.
        for (const Entrada linha : {ENTRADA_VOLUME_MUSICA, ENTRADA_VOLUME_EFEITOS, ENTRADA_TAMANHO_JANELA}) {
            if (codigo == menosDefinicao(linha) || codigo == maisDefinicao(linha)) return true;
        }
    }
    const std::vector<Entrada> entradas = entradasDoEcra();
    return std::find(entradas.begin(), entradas.end(), codigo) != entradas.end();
}

namespace {

// One step along the screen's entries; from no entry (or one of another screen) to the first.
void moverRealce(int passo) {
    const std::vector<Entrada> entradas = entradasDoEcra();
    // A screen code that names no screen leaves the highlight as it is.
    if (entradas.empty()) return;
    const auto it = std::find(entradas.begin(), entradas.end(), menu.realce);
    if (it == entradas.end()) {
        menu.realce = entradas.front();
        return;
    }
    // The step is clamped, not wrapped. Example: with five entries and the highlight at index 4, a
    // step of +1 gives 5, which is clamped back to 4.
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

// A hover moves the highlight and clears any pending action. A click also leaves the code in
// accaoPendente for the caller to act on.
void aplicarSeleccao(Entrada codigo, bool clique) {
    menu.realce = codigo;
    menu.accaoPendente = clique ? codigo : ENTRADA_NENHUMA;
}

void mostrarMenuPrincipal() {
    menu.ecraMenu = ECRA_PRINCIPAL;
    menu.realce = ENTRADA_NENHUMA;
    menu.accaoPendente = ENTRADA_NENHUMA;
}

// Negative values show as 0:00. Example: 125 gives "2:" then "05", so the seconds always have two
// digits.
std::string minutosSegundos(int segundos) {
    if (segundos < 0) segundos = 0;
    const int s = segundos % 60;
    return std::to_string(segundos / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// True only when the record differs from its copy taken before the step. A step that leaves every
// value unchanged reports false, and so does a code that names no setting.
bool mudarDefinicao(Entrada codigo) {
    Definicoes& d = menu.definicoes;
    const Definicoes antes = d;
    auto volume = [&](int& v, int passo) { v = mudarVolume(v, passo); };
    auto tamanho = [&](int sentido) {
        const auto [largura, altura] = tamanhoSeguinte(d.largura, d.altura, sentido);
        d.largura = largura;
        d.altura = altura;
    };
    switch (codigo) {
        // Choosing a volume or size row itself acts as its more button. Every code of the mute or
        // full-screen row toggles that setting.
        case ENTRADA_VOLUME_MUSICA:
        case ENTRADA_MAIS_VOLUME_MUSICA:
            volume(d.volumeMusica, PASSO_VOLUME);
            break;
        case ENTRADA_MENOS_VOLUME_MUSICA:
            volume(d.volumeMusica, -PASSO_VOLUME);
            break;
        case ENTRADA_VOLUME_EFEITOS:
        case ENTRADA_MAIS_VOLUME_EFEITOS:
            volume(d.volumeEfeitos, PASSO_VOLUME);
            break;
        case ENTRADA_MENOS_VOLUME_EFEITOS:
            volume(d.volumeEfeitos, -PASSO_VOLUME);
            break;
        case ENTRADA_MUDO:
        case ENTRADA_MENOS_MUDO:
        case ENTRADA_MAIS_MUDO:
            d.mudo = !d.mudo;
            break;
        case ENTRADA_ECRA_CHEIO:
        case ENTRADA_MENOS_ECRA_CHEIO:
        case ENTRADA_MAIS_ECRA_CHEIO:
            d.ecraCheio = !d.ecraCheio;
            break;
        case ENTRADA_TAMANHO_JANELA:
        case ENTRADA_MAIS_TAMANHO_JANELA:
            tamanho(1);
            break;
        case ENTRADA_MENOS_TAMANHO_JANELA:
            tamanho(-1);
            break;
        default:
            return false;
    }
    return !(d == antes);
}

// Gives the text field each player entry edits, or nullptr for any other code, so callers can test
// whether an entry takes typing.
CampoTexto* campoJogador(Entrada codigo) {
    switch (codigo) {
        case ENTRADA_CAMPO_NOME:
            return &menu.jogador.nome;
        case ENTRADA_CAMPO_TORNEIO:
            return &menu.jogador.torneio;
        case ENTRADA_CAMPO_SENHA:
            return &menu.jogador.senha;
        default:
            return nullptr;
    }
}

// Gives the file name without its folder and last extension ("mapas/norte.map" gives "norte"). An
// index outside the catalogue gives an empty string.
std::string nomeMapaCatalogo(int indice) {
    if (indice < 0 || static_cast<size_t>(indice) >= ficheirosMapas.size()) return {};
    return std::filesystem::path(ficheirosMapas[static_cast<size_t>(indice)]).stem().string();
}

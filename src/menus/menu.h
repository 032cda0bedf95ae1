// menus/menu.h — the menu record: which screen, which entry is highlighted, what runs next.
#pragma once

#include <string>
#include <vector>

// Entry codes double as highlight values, pending actions and selection names.
inline constexpr int ENTRADA_INICIAR = 1;
inline constexpr int ENTRADA_TORNEIOS = 3;
inline constexpr int ENTRADA_TITULO = 5;
inline constexpr int ENTRADA_CONTINUAR = 9;
inline constexpr int ENTRADA_SETA_ESQUERDA = 21;
inline constexpr int ENTRADA_SETA_DIREITA = 22;
inline constexpr int ENTRADA_MAPA = 25;
inline constexpr int ENTRADA_TORNEIO_1 = 31;
inline constexpr int ENTRADA_TORNEIO_3 = 33;
inline constexpr int ENTRADA_MENU_PRINCIPAL =
    41;  // back to the main menu (map, tournament and ranking screens)
inline constexpr int ENTRADA_JOGAR_DE_NOVO = 43;  // ranking screen: a new game on the map just played
inline constexpr int ENTRADA_OUTRO_MAPA = 45;     // ranking screen: the map choice
inline constexpr int ENTRADA_NAO_SAIR = 95;       // quit screen: back to the game
inline constexpr int ENTRADA_SIM_SAIR = 97;       // quit screen: quit, the game in progress is lost
inline constexpr int ENTRADA_SAIR = 99;

inline constexpr int ECRA_PRINCIPAL = 1;
inline constexpr int ECRA_MAPAS = 2;
inline constexpr int ECRA_TORNEIOS = 3;
inline constexpr int ECRA_RANKING = 4;  // the end of a game: its summary, then the ranking table
inline constexpr int ECRA_SAIR = 5;     // "quit with a game in progress?"

// Shown on the ranking screen while the score is on its way (the stroke font has no accents).
inline constexpr const char* TEXTO_A_ENVIAR = "A enviar a pontuacao...";

struct Menu {
    int ecraMenu = ECRA_PRINCIPAL;
    int realce = 0;                          // highlighted entry code; Enter runs it
    int mapaSeleccionado = 0;                // 0 .. numMapas - 1
    int accaoPendente = 0;                   // code that executarAccaoMenu runs next
    std::vector<std::string> linhasRanking;  // from the last result submission
    std::vector<std::string> linhasResumo;   // the summary of the game that ended last
    bool rankingPendente = false;            // that submission is still waiting for the service
    bool jogoEmCurso = false;  // a game can be resumed: kept by the game's rules beside jogoIniciado
    int pontuacao = 0;         // the score of the game that ended last, shown on the ranking screen
};

extern Menu menu;

// Lists the map catalogue and shows the main screen.
void prepararMenu();
// Move the highlight among the entries of the current screen (up and down keys); the caller redraws.
void realceAcima();
void realceAbaixo();
// The outcome of a selection pass: `codigo` is the entry under the pointer, 0 for none. A hover highlights
// and clears the pending action; a click sets both; a click or hover on no entry clears both, so an empty
// click runs nothing.
void aplicarSeleccao(int codigo, bool clique);
// Whether entry `codigo` is offered on the screen now shown (Enter runs only such an entry).
bool entradaNoEcra(int codigo);
// Shows the main screen with nothing highlighted and nothing pending.
void mostrarMenuPrincipal();
// The entries of the current screen, top to bottom, as the up and down keys walk them.
std::vector<int> entradasDoEcra();
// The name a player knows catalogue entry `indice` by (its file name without folder and extension).
std::string nomeMapaCatalogo(int indice);

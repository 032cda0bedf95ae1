// menus/menu.h — the menu record: which screen, which entry is highlighted, what runs next.
#pragma once

#include <string>
#include <vector>

#include "campo_texto.h"
#include "mundo/mundo.h"

// The menu's entries. A code doubles as the highlight, the pending action and the selection name the entry
// is drawn under; 0 is none.
enum class Entrada : int {
    ENTRADA_NENHUMA = 0,
    ENTRADA_INICIAR = 1,
    ENTRADA_TORNEIOS = 3,
    ENTRADA_TITULO = 5,
    ENTRADA_JOGADOR = 7,
    ENTRADA_CONTINUAR = 9,
    ENTRADA_DEFINICOES = 11,  // main menu: the settings screen
    ENTRADA_SETA_ESQUERDA = 21,
    ENTRADA_SETA_DIREITA = 22,
    ENTRADA_MAPA = 25,
    // The tournament list's rows, first to last (up to MAXIMO_TORNEIOS_MENU of them).
    ENTRADA_TORNEIO_1 = 31,
    ENTRADA_TORNEIO_2 = 32,
    ENTRADA_TORNEIO_3 = 33,
    ENTRADA_TORNEIO_4 = 34,
    ENTRADA_TORNEIO_5 = 35,
    ENTRADA_TORNEIO_6 = 36,
    ENTRADA_MENU_PRINCIPAL = 41,  // back to the main menu (map, tournament and ranking screens)
    ENTRADA_JOGAR_DE_NOVO = 43,   // ranking screen: a new game on the map just played
    ENTRADA_OUTRO_MAPA = 45,      // ranking screen: the map choice
    // The player screen's fields and its save entry.
    ENTRADA_CAMPO_NOME = 51,
    ENTRADA_CAMPO_TORNEIO = 52,
    ENTRADA_CAMPO_SENHA = 53,
    ENTRADA_GUARDAR_JOGADOR = 55,
    // The settings screen's rows. A row with a value has a "less" and a "more" button (the row's code +
    // MENOS_DEFINICAO and + MAIS_DEFINICAO); the row itself (Enter, a click on its name) is "more", or turns
    // a yes/no over.
    ENTRADA_VOLUME_MUSICA = 61,
    ENTRADA_VOLUME_EFEITOS = 62,
    ENTRADA_MUDO = 63,
    ENTRADA_ECRA_CHEIO = 64,
    ENTRADA_TAMANHO_JANELA = 65,
    ENTRADA_MENOS_VOLUME_MUSICA = 71,
    ENTRADA_MENOS_VOLUME_EFEITOS = 72,
    ENTRADA_MENOS_MUDO = 73,
    ENTRADA_MENOS_ECRA_CHEIO = 74,
    ENTRADA_MENOS_TAMANHO_JANELA = 75,
    ENTRADA_MAIS_VOLUME_MUSICA = 81,
    ENTRADA_MAIS_VOLUME_EFEITOS = 82,
    ENTRADA_MAIS_MUDO = 83,
    ENTRADA_MAIS_ECRA_CHEIO = 84,
    ENTRADA_MAIS_TAMANHO_JANELA = 85,
    ENTRADA_NAO_SAIR = 95,  // quit screen: back to the game
    ENTRADA_SIM_SAIR = 97,  // quit screen: quit, the game in progress is lost
    ENTRADA_SAIR = 99,
};
using enum Entrada;

inline constexpr int MAXIMO_TORNEIOS_MENU = 6;
inline constexpr int MENOS_DEFINICAO = 10;
inline constexpr int MAIS_DEFINICAO = 20;
static_assert(static_cast<int>(ENTRADA_TORNEIO_6) ==
              static_cast<int>(ENTRADA_TORNEIO_1) + MAXIMO_TORNEIOS_MENU - 1);
static_assert(static_cast<int>(ENTRADA_MENOS_TAMANHO_JANELA) ==
              static_cast<int>(ENTRADA_TAMANHO_JANELA) + MENOS_DEFINICAO);
static_assert(static_cast<int>(ENTRADA_MAIS_TAMANHO_JANELA) ==
              static_cast<int>(ENTRADA_TAMANHO_JANELA) + MAIS_DEFINICAO);

// The selection name an entry is drawn under, and the entry a selection name stands for.
constexpr unsigned nomeSeleccao(Entrada e) {
    return static_cast<unsigned>(e);
}
constexpr Entrada entradaDoNome(unsigned nome) {
    return static_cast<Entrada>(nome);
}
// Row `i` (from 0) of the tournament list, and the row an entry is (-1 when it is none).
constexpr Entrada entradaTorneio(int i) {
    return static_cast<Entrada>(static_cast<int>(ENTRADA_TORNEIO_1) + i);
}
constexpr int linhaTorneio(Entrada e) {
    const int i = static_cast<int>(e) - static_cast<int>(ENTRADA_TORNEIO_1);
    return i >= 0 && i < MAXIMO_TORNEIOS_MENU ? i : -1;
}
// A settings row's "less" and "more" buttons.
constexpr Entrada menosDefinicao(Entrada linha) {
    return static_cast<Entrada>(static_cast<int>(linha) + MENOS_DEFINICAO);
}
constexpr Entrada maisDefinicao(Entrada linha) {
    return static_cast<Entrada>(static_cast<int>(linha) + MAIS_DEFINICAO);
}

// The menu's screens.
enum class Ecra : int {
    ECRA_PRINCIPAL = 1,
    ECRA_MAPAS = 2,
    ECRA_TORNEIOS = 3,
    ECRA_RANKING = 4,     // the end of a game: its summary, then the ranking table
    ECRA_SAIR = 5,        // "quit with a game in progress?"
    ECRA_JOGADOR = 6,     // the player's name, closed tournament and password
    ECRA_DEFINICOES = 7,  // volumes, mute, full screen, window size
};
using enum Ecra;

// Shown on the ranking screen while the score is on its way.
inline constexpr const char* TEXTO_A_ENVIAR = "A enviar a pontuação…";
// Shown on the ranking screen when the score could not be sent and waits in the queue.
inline constexpr const char* TEXTO_GUARDADA = "Pontuação guardada; será enviada mais tarde";
inline constexpr const char* TEXTO_A_CARREGAR = "A carregar…";

// One tournament of the list as the menu shows it.
struct TorneioMenu {
    int id = 0;
    std::string nome;
    std::string datas;  // "dd/mm/aaaa – dd/mm/aaaa"
    bool aberto = false;
};

// The player screen's fields: name, closed tournament id, password.
struct EcraJogador {
    CampoTexto nome{"", 24, false, false};
    CampoTexto torneio{"", 9, true, false};
    CampoTexto senha{"", 32, false, true};
    bool senhaGuardada = false;  // a password is kept; the field stays empty unless a new one is typed
    Entrada campo = ENTRADA_CAMPO_NOME;  // the field keys go to
    int numero = 0;                      // the player's number, shown so an organiser can be told it
    std::string mensagem;                // the outcome of the last save, or why it was refused
};

struct Menu {
    Ecra ecraMenu = ECRA_PRINCIPAL;
    Entrada realce = ENTRADA_NENHUMA;         // highlighted entry; Enter runs it
    int mapaSeleccionado = 0;                 // 0 .. numMapas - 1
    Entrada accaoPendente = ENTRADA_NENHUMA;  // the entry executarAccaoMenu runs next
    std::vector<std::string> linhasRanking;   // from the last result submission
    std::vector<std::string> linhasResumo;    // the summary of the game that ended last
    bool rankingPendente = false;             // that submission is still waiting for the service
    bool jogoEmCurso = false;  // a game can be resumed: kept by the game's rules beside jogoIniciado
    int pontuacao = 0;         // the score of the game that ended last, shown on the ranking screen
    // The ranking screen: the map and tournament it belongs to, the player's own row (-1: none shown),
    // the player's best time on the map (-1: none) and a line on the score's fate.
    std::string rankingMapa;
    std::string rankingTorneio;
    int linhaPropria = -1;
    int melhorTempo = -1;
    std::string avisoRanking;
    // The tournament list: for which map, its rows, the chosen id, and a line while loading or on failure.
    std::string torneiosMapa;
    std::vector<TorneioMenu> torneios;
    int torneioEscolhido = 0;
    std::string estadoTorneios;
    EcraJogador jogador;
    Definicoes definicoes;  // the player's settings in force (read at start-up, shown on their screen)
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
void aplicarSeleccao(Entrada codigo, bool clique);
// Whether entry `codigo` is offered on the screen now shown (Enter runs only such an entry).
bool entradaNoEcra(Entrada codigo);
// Shows the main screen with nothing highlighted and nothing pending.
void mostrarMenuPrincipal();
// The entries of the current screen, top to bottom, as the up and down keys walk them.
std::vector<Entrada> entradasDoEcra();
// The name a player knows catalogue entry `indice` by (its file name without folder and extension).
std::string nomeMapaCatalogo(int indice);
// A time in seconds as "m:ss".
std::string minutosSegundos(int segundos);
// A settings screen entry (a row, or a row's less or more button) applied to menu.definicoes, within the
// settings' limits. True when a setting changed.
bool mudarDefinicao(Entrada codigo);
// The player screen's field for an entry code; null for any other code.
CampoTexto* campoJogador(Entrada codigo);

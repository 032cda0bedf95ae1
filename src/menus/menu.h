// menus/menu.h — the menu record: which screen, which entry is highlighted, what runs next.
#pragma once

#include <string>
#include <vector>

#include "campo_texto.h"
#include "mundo/mundo.h"

// Entry codes double as highlight values, pending actions and selection names.
inline constexpr int ENTRADA_INICIAR = 1;
inline constexpr int ENTRADA_TORNEIOS = 3;
inline constexpr int ENTRADA_JOGADOR = 7;
inline constexpr int ENTRADA_DEFINICOES = 11;  // main menu: the settings screen
inline constexpr int ENTRADA_TITULO = 5;
inline constexpr int ENTRADA_CONTINUAR = 9;
inline constexpr int ENTRADA_SETA_ESQUERDA = 21;
inline constexpr int ENTRADA_SETA_DIREITA = 22;
inline constexpr int ENTRADA_MAPA = 25;
// The tournament list's rows, first to last (up to MAXIMO_TORNEIOS_MENU of them).
inline constexpr int ENTRADA_TORNEIO_1 = 31;
inline constexpr int MAXIMO_TORNEIOS_MENU = 6;
// The player screen's fields and its save entry.
inline constexpr int ENTRADA_CAMPO_NOME = 51;
inline constexpr int ENTRADA_CAMPO_TORNEIO = 52;
inline constexpr int ENTRADA_CAMPO_SENHA = 53;
inline constexpr int ENTRADA_GUARDAR_JOGADOR = 55;
// The settings screen's rows. A row with a value has a "less" and a "more" button: its code + MENOS_DEFINICAO
// and + MAIS_DEFINICAO; the row itself (Enter, a click on its name) is "more", or turns a yes/no over.
inline constexpr int ENTRADA_VOLUME_MUSICA = 61;
inline constexpr int ENTRADA_VOLUME_EFEITOS = 62;
inline constexpr int ENTRADA_MUDO = 63;
inline constexpr int ENTRADA_ECRA_CHEIO = 64;
inline constexpr int ENTRADA_TAMANHO_JANELA = 65;
inline constexpr int MENOS_DEFINICAO = 10;
inline constexpr int MAIS_DEFINICAO = 20;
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
inline constexpr int ECRA_RANKING = 4;     // the end of a game: its summary, then the ranking table
inline constexpr int ECRA_SAIR = 5;        // "quit with a game in progress?"
inline constexpr int ECRA_JOGADOR = 6;     // the player's name, closed tournament and password
inline constexpr int ECRA_DEFINICOES = 7;  // volumes, mute, full screen, window size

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
    bool senhaGuardada = false;      // a password is kept; the field stays empty unless a new one is typed
    int campo = ENTRADA_CAMPO_NOME;  // the field keys go to
    int numero = 0;                  // the player's number, shown so an organiser can be told it
    std::string mensagem;            // the outcome of the last save, or why it was refused
};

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
void aplicarSeleccao(int codigo, bool clique);
// Whether entry `codigo` is offered on the screen now shown (Enter runs only such an entry).
bool entradaNoEcra(int codigo);
// Shows the main screen with nothing highlighted and nothing pending.
void mostrarMenuPrincipal();
// The entries of the current screen, top to bottom, as the up and down keys walk them.
std::vector<int> entradasDoEcra();
// The name a player knows catalogue entry `indice` by (its file name without folder and extension).
std::string nomeMapaCatalogo(int indice);
// A time in seconds as "m:ss".
std::string minutosSegundos(int segundos);
// A settings screen entry (a row, or a row's less or more button) applied to menu.definicoes, within the
// settings' limits. True when a setting changed.
bool mudarDefinicao(int codigo);
// The player screen's field for an entry code; null for any other code.
CampoTexto* campoJogador(int codigo);

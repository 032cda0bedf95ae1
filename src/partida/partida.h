// partida/partida.h — the game's rules: every change to the game record goes through these calls. They take
// the player's input and the timers' ticks as calls and answer what happened (Efeitos); none of them calls
// the window, draws or plays a sound, so they all run in tests without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "carga/carga.h"
#include "jogo.h"
#include "menus/menus.h"

// What a rule did that the window must carry out. Rules that call other rules gather their answers with |=.
struct Efeitos {
    bool redesenhar = false;   // something on screen changed
    bool estadoMudou = false;  // the window re-applies the state's camera mode, passive motion and projection
    bool mapaNovo = false;     // a map was loaded: its sky is prepared and the compiled scene is stale
    bool jogoNovo = false;     // a new game: the planning view frames the whole map
    bool fimDeJogo = false;    // the game just ended; its score is jogo.viagem.tempoDecorrido
    bool sair = false;         // the player chose to leave the program
    // A tournament or player-screen entry (its menu code) that needs the player's files or the service:
    // the window carries it out (janela/torneio_jogador.h).
    Entrada accaoTorneio = ENTRADA_NENHUMA;
    bool definicoes =
        false;          // the player's settings (menu.definicoes) changed: the window applies and keeps them
    std::string aviso;  // a short notice for the screen; empty for none

    Efeitos& operator|=(const Efeitos& outro);
};

// The state machine: the one way `estado` changes. Entering the bay empties its message line.
Efeitos mudarEstado(Jogo& jogo, Estado estado);
// ESC away from the menu: remembers the state left and shows the main menu.
Efeitos sairParaMenu(Jogo& jogo);

// Loads a map file, writes its knowledge base ("bc.pl") and starts a trip on it in planning. Refuses (one
// console line, nothing changed, no effect) a map that cannot be played.
Efeitos iniciarMapa(Jogo& jogo, const std::string& caminho);
// A new game on catalogue entry n: the map, a fresh bay, the clock at 0. The state stays when refused.
Efeitos iniciarJogo(Jogo& jogo, int32_t n);
// Carries out the menu's pending action code.
Efeitos executarAccaoMenu(Jogo& jogo);

// Key g: planning leaves for the road or opens the bay; the bay delivers at the stop and leaves, or says
// what is missing. Any other state: nothing.
Efeitos confirmarCarga(Jogo& jogo);

// Key d: asks the planner for the route from noDoCamiao. Without an answer prints "GPS não retornou nenhum
// nó", keeps the route it had and returns false.
bool consultarGps(Jogo& jogo);
// consultarGps that also remembers the GPS's answer for the route-quality lines.
bool consultarGpsLembrando(Jogo& jogo);
// The route-quality lines of the planning panel. The GPS's route counts only while the truck stands where it
// was asked and nothing was delivered since.
std::vector<std::string> linhasQualidadeRota(const Jogo& jogo);
// A click on junction `nome` - 1 (0 = none) while planning: appended to the route when a road joins it to
// the route's end, otherwise a notice says there is no road.
Efeitos escolherNo(Jogo& jogo, unsigned nome);

// A route planned since the last departure is about to be driven: its length, and the GPS's for the same
// start, go into the trip's totals for the end-of-game summary (a leg without a GPS answer leaves the GPS
// total unknown).
void contarPercursoAPartir(Jogo& jogo);
// Keys u/Backspace (`tudo` false: the last junction off the route) and x/Delete (`tudo`: the whole route)
// while planning.
Efeitos editarPercurso(Jogo& jogo, bool tudo);

// Driving, one step per game tick.
bool chegouAoNo(const Camiao& camiao, const Nodo& nodo);  // within FACTOR_CHEGADA of the node's radius
bool chegouAoNo(const Jogo& jogo, const Nodo& nodo);      // the same for the player's truck
// Places the truck at its start node, just inside the junction, facing away from nodoAnterior.
void colocarCamiao(Jogo& jogo);
// One motion step: along the road, up or down the slope, or round the junction.
void passoConducao(Jogo& jogo);
// Takes the next route node as the target, or returns to planning when the route is empty.
Efeitos avancarPercurso(Jogo& jogo);
// The per-tick decision while driving.
Efeitos tickConducao(Jogo& jogo);

// The bay help seen from the game: the stops it packs for (in delivery order, nearest first when there is
// no route) and the node key g would deliver at.
ContextoCarga contextoCarga(const Jogo& jogo);
inline constexpr unsigned char TECLA_LUGAR = 'o';    // outline where the selected parcel goes
inline constexpr unsigned char TECLA_ARRUMAR = 'a';  // load (and unload at this node) everything
// Key o or a on the bay screen. Key a while the help runs stops it.
Efeitos teclaAjudaBaia(Jogo& jogo, unsigned char tecla);

// The 50 ms game step: the end of a game once planning has no parcel left, one driving step, the bay
// help's step and the demo player's move (which waits while `rankingEmEspera`: the window owns the
// tournament's submission).
Efeitos passoJogo(Jogo& jogo, bool rankingEmEspera);
// The 1000 ms clock: driving and the bay count game seconds; planning and the menu do not.
Efeitos passoRelogio(Jogo& jogo);
// The end of a game: prints "FIM DO JOGO" and the score, puts the ranking screen up to wait for the
// tournament's answer; the game cannot be resumed.
Efeitos terminarJogo(Jogo& jogo);

// The demo player (`korva --demo`): plays a whole game through these same rules, one console line
// ("DEMO: ...") per step. It starts on the next step (the program is in the menu).
void iniciarAutopiloto(const std::string& mapa);
bool autopilotoActivo();
// A key or a click: the player takes over. True when the demo was playing (the event is then used up).
bool devolverControlo();
// The demo's move on this game step.
Efeitos passoAutopiloto(Jogo& jogo, bool rankingEmEspera);
// The bay help's step on this game step.
Efeitos passoAjudaBaia(Jogo& jogo);

// janela/autopiloto.cpp — the demo player: map, GPS, packing, driving, unloading, end of game, ranking, menu.
#include "janela/autopiloto.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "janela/ajuda_baia.h"
#include "janela/jogo.h"
#include "janela/relogio.h"
#include "janela/rota_gps.h"
#include "janela/torneio_jogador.h"
#include "menus/menu.h"
#include "mundo/catalogo.h"
#include "mundo/pastas.h"
#include "partida/janela.h"

namespace {

constexpr int TICKS_RANKING = 60;    // the ranking stays 3 s of game ticks before the main menu returns
constexpr int MAX_ROTAS_EM_VAO = 3;  // GPS routes in a row that deliver nothing before the demo gives up
constexpr int MAX_CONFIRMACOES = 3;  // refused key g presses in one bay visit before the demo gives up

enum class Etapa { Arrancar, Jogar, Ranking };

struct Autopiloto {
    bool activo = false;
    Etapa etapa = Etapa::Arrancar;
    std::string mapa;
    bool arrumando = false;  // the bay help was started in this bay visit
    int confirmacoes = 0;
    int rotasEmVao = 0;
    size_t entregues = 0;  // delivered parcels when the last route was asked for
    int ticks = 0;
} piloto;

void linha(const char* formato, ...) {
    std::fputs("DEMO: ", stdout);
    va_list args;
    va_start(args, formato);
    std::vprintf(formato, args);
    va_end(args);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

void parar(const char* motivo) {
    linha("%s", motivo);
    piloto.activo = false;
}

// Catalogue entry for a name ("aldeia"), a path listed in the catalogue, or a map file outside it (added
// to this run's catalogue). -1 when there is no such map.
int indiceMapa(const std::string& mapa) {
    namespace fs = std::filesystem;
    if (mapa.empty()) return numMapas > 0 ? 0 : -1;
    std::error_code erro;
    for (size_t i = 0; i < ficheirosMapas.size(); ++i) {
        const fs::path caminho = ficheirosMapas[i];
        if (caminho.stem() == mapa || caminho == mapa ||
            fs::equivalent(caminho, caminhoDoJogador(mapa), erro))
            return static_cast<int>(i);
    }
    // A file named on the command line, from where the player started the game (an installed game works
    // in its data folder).
    const std::string ficheiro = caminhoDoJogador(mapa).string();
    if (!fs::is_regular_file(ficheiro, erro)) return -1;
    ficheirosMapas.push_back(ficheiro);
    imagensMapas.push_back(fs::path(mapa).stem().string() + ".jpg");
    numMapas = static_cast<int32_t>(ficheirosMapas.size());
    return numMapas - 1;
}

// The menu's own "play this map" action, as a click on the map would do it.
void arrancar() {
    const int n = indiceMapa(piloto.mapa);
    if (n < 0) return parar(("mapa nao encontrado: " + piloto.mapa).c_str());
    menu.mapaSeleccionado = n;
    menu.accaoPendente = ENTRADA_MAPA;
    executarAccaoMenu();
    if (jogo->estado != ESTADO_PLANEAMENTO) return parar("mapa recusado");
    linha("mapa %s, %zu encomendas", ficheirosMapas[static_cast<size_t>(n)].c_str(), jogo->encomendas.size());
    piloto.etapa = Etapa::Jogar;
    piloto.entregues = jogo->entregues.size();
}

// After key g left the bay or planning: the next node, or the end of the route (back to planning).
void linhaPartida() {
    if (jogo->estado == ESTADO_CONDUCAO && jogo->nodoSeguinte)
        linha("g: parte para %s (%zu entregues, %zu por entregar)", jogo->nodoSeguinte->idNodo.c_str(),
              jogo->entregues.size(), jogo->encomendas.size());
    else
        linha("g: percurso acabado (%zu entregues, %zu por entregar)", jogo->entregues.size(),
              jogo->encomendas.size());
}

// Planning: ask the GPS (key d), then key g opens the bay or leaves for the road.
void planear() {
    if (jogo->entregues.size() > piloto.entregues) piloto.rotasEmVao = 0;
    if (++piloto.rotasEmVao > MAX_ROTAS_EM_VAO)
        return parar("as rotas do GPS nao entregam nada: controlo devolvido");
    piloto.entregues = jogo->entregues.size();
    consultarGpsLembrando();
    std::string rota;
    for (const Nodo* n : jogo->percurso) rota += (rota.empty() ? "" : ", ") + n->idNodo;
    if (jogo->percurso.empty()) return parar("o GPS nao deu percurso: controlo devolvido");
    linha("GPS: %s", rota.c_str());
    confirmarCarga();
    if (jogo->estado == ESTADO_CARGA)
        linha("g: abre a baia");
    else
        linhaPartida();
}

// The bay: the help packs (and unloads at this node), then key g.
void baia() {
    if (ajudaCarga.emCurso) return;  // the game tick moves the pieces
    if (!piloto.arrumando) {
        const ContextoCarga contexto = contextoCarga();
        if (contexto.noActual.empty())
            linha("carregar %zu encomendas", jogo->encomendas.size());
        else
            linha("descarregar em %s", contexto.noActual.c_str());
        iniciarArrumacao(contexto);
        piloto.arrumando = true;
        return;
    }
    piloto.arrumando = false;
    confirmarCarga();
    if (jogo->estado == ESTADO_CARGA) {
        linha("g: %s", carga.mensagem.c_str());
        if (++piloto.confirmacoes >= MAX_CONFIRMACOES) parar("a baia nao fica pronta: controlo devolvido");
        return;
    }
    piloto.confirmacoes = 0;
    linhaPartida();
}

void ranking() {
    if (piloto.etapa != Etapa::Ranking) {
        if (rankingEmEspera())
            return;  // the tournament's answer is on its way (its time-outs bound the wait)
        piloto.etapa = Etapa::Ranking;
        piloto.ticks = 0;
        linha("ranking com %zu linhas", menu.linhasRanking.size());
        return;
    }
    if (++piloto.ticks < TICKS_RANKING) return;
    menu.ecraMenu = ECRA_PRINCIPAL;
    janela().pedirRedesenho();
    parar("menu principal");
}

}  // namespace

OpcoesArranque lerOpcoesArranque(int argc, char** argv) {
    OpcoesArranque opcoes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--demo") {
            opcoes.demo = true;
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) opcoes.mapa = argv[++i];
        } else if (arg == "--acelerar" && i + 1 < argc) {
            char* fim = nullptr;
            const long n = std::strtol(argv[++i], &fim, 10);
            if (fim && *fim == '\0' && n >= 1 && n <= 100)
                opcoes.acelerar = static_cast<int>(n);
            else
                opcoes.erro = std::string("--acelerar quer um numero de 1 a 100: ") + argv[i];
        } else {
            opcoes.erro = "argumento desconhecido: " + arg;
        }
    }
    return opcoes;
}

void iniciarAutopiloto(const std::string& mapa) {
    piloto = Autopiloto{};
    piloto.activo = true;
    piloto.mapa = mapa;
}

bool autopilotoActivo() {
    return piloto.activo;
}

bool devolverControlo() {
    if (!piloto.activo) return false;
    pararArrumacao();
    parar("controlo devolvido ao jogador");
    return true;
}

void tickAutopiloto() {
    if (!piloto.activo) return;
    switch (jogo->estado) {
        case ESTADO_MENU:
            if (piloto.etapa == Etapa::Arrancar)
                arrancar();
            else if (menu.ecraMenu == ECRA_RANKING)
                ranking();
            break;
        case ESTADO_PLANEAMENTO:
            if (!jogo->encomendas.empty()) planear();  // with none left the game ends on its next tick
            break;
        case ESTADO_CARGA:
            baia();
            break;
        default:  // driving: the game's own tick moves the truck
            break;
    }
}

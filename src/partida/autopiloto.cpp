// partida/autopiloto.cpp — the demo player: map, GPS, packing, driving, unloading, end of game, ranking,
// menu.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "carga/carga.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "partida.h"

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
Efeitos arrancar(Jogo& jogo) {
    const int n = indiceMapa(piloto.mapa);
    if (n < 0) {
        parar(("mapa nao encontrado: " + piloto.mapa).c_str());
        return {};
    }
    menu.mapaSeleccionado = n;
    menu.accaoPendente = ENTRADA_MAPA;
    Efeitos efeitos = executarAccaoMenu(jogo);
    if (jogo.estado != ESTADO_PLANEAMENTO) {
        parar("mapa recusado");
        return efeitos;
    }
    linha("mapa %s, %zu encomendas", ficheirosMapas[static_cast<size_t>(n)].c_str(),
          jogo.viagem.encomendas.size());
    piloto.etapa = Etapa::Jogar;
    piloto.entregues = jogo.viagem.entregues.size();
    return efeitos;
}

// After key g left the bay or planning: the next node, or the end of the route (back to planning).
void linhaPartida(const Jogo& jogo) {
    const Viagem& v = jogo.viagem;
    if (jogo.estado == ESTADO_CONDUCAO && v.nodoSeguinte)
        linha("g: parte para %s (%zu entregues, %zu por entregar)", v.nodoSeguinte->idNodo.c_str(),
              v.entregues.size(), v.encomendas.size());
    else
        linha("g: percurso acabado (%zu entregues, %zu por entregar)", v.entregues.size(),
              v.encomendas.size());
}

// Planning: ask the GPS (key d), then key g opens the bay or leaves for the road.
Efeitos planear(Jogo& jogo) {
    Viagem& v = jogo.viagem;
    if (v.entregues.size() > piloto.entregues) piloto.rotasEmVao = 0;
    if (++piloto.rotasEmVao > MAX_ROTAS_EM_VAO) {
        parar("as rotas do GPS nao entregam nada: controlo devolvido");
        return {};
    }
    piloto.entregues = v.entregues.size();
    consultarGpsLembrando(jogo);
    std::string rota;
    for (const Nodo* n : v.percurso) rota += (rota.empty() ? "" : ", ") + n->idNodo;
    if (v.percurso.empty()) {
        parar("o GPS nao deu percurso: controlo devolvido");
        return {};
    }
    linha("GPS: %s", rota.c_str());
    Efeitos efeitos = confirmarCarga(jogo);
    if (jogo.estado == ESTADO_CARGA)
        linha("g: abre a baia");
    else
        linhaPartida(jogo);
    efeitos.redesenhar = true;
    return efeitos;
}

// The bay: the help packs (and unloads at this node), then key g.
Efeitos baia(Jogo& jogo) {
    if (ajudaCarga.emCurso) return {};  // the game step moves the pieces
    if (!piloto.arrumando) {
        const ContextoCarga contexto = contextoCarga(jogo);
        if (contexto.noActual.empty())
            linha("carregar %zu encomendas", jogo.viagem.encomendas.size());
        else
            linha("descarregar em %s", contexto.noActual.c_str());
        iniciarArrumacao(contexto);
        piloto.arrumando = true;
        return {};
    }
    piloto.arrumando = false;
    Efeitos efeitos = confirmarCarga(jogo);
    if (jogo.estado == ESTADO_CARGA) {
        linha("g: %s", carga.mensagem.c_str());
        if (++piloto.confirmacoes >= MAX_CONFIRMACOES) parar("a baia nao fica pronta: controlo devolvido");
        return efeitos;
    }
    piloto.confirmacoes = 0;
    linhaPartida(jogo);
    return efeitos;
}

Efeitos ranking(bool rankingEmEspera) {
    if (piloto.etapa != Etapa::Ranking) {
        if (rankingEmEspera)
            return {};  // the tournament's answer is on its way (its time-outs bound the wait)
        piloto.etapa = Etapa::Ranking;
        piloto.ticks = 0;
        linha("ranking com %zu linhas", menu.linhasRanking.size());
        return {};
    }
    if (++piloto.ticks < TICKS_RANKING) return {};
    menu.ecraMenu = ECRA_PRINCIPAL;
    parar("menu principal");
    Efeitos efeitos;
    efeitos.redesenhar = true;
    return efeitos;
}

}  // namespace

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

Efeitos passoAutopiloto(Jogo& jogo, bool rankingEmEspera) {
    if (!piloto.activo) return {};
    switch (jogo.estado) {
        case ESTADO_MENU:
            if (piloto.etapa == Etapa::Arrancar) return arrancar(jogo);
            if (menu.ecraMenu == ECRA_RANKING) return ranking(rankingEmEspera);
            return {};
        case ESTADO_PLANEAMENTO:
            // With no parcel left the game ends on its next step.
            return jogo.viagem.encomendas.empty() ? Efeitos{} : planear(jogo);
        case ESTADO_CARGA:
            return baia(jogo);
        default:  // driving: the game's own step moves the truck
            return {};
    }
}

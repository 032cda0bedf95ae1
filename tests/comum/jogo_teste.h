// tests/comum/jogo_teste.h — a fresh game record in a scratch folder with its own map catalogue.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "desenho/desenho.h"
#include "janela/janela.h"
#include "janela_teste.h"
#include "menus/menus.h"
#include "mundo/mundo.h"
#include "pasta_temporaria.h"
#include "servidor_teste.h"
#include "torneio/torneio.h"

// The ranking the test tournament service answers to every submission, and the lines it becomes.
inline const std::string RANKING_TESTE =
    "<setResultadosResponse xmlns=\"" KORVA_TORNEIO_NS
    "\"><setResultadosResult>"
    "<Classificacao><Posicao>1</Posicao><Nome>Ana</Nome><Pontuacao>12</Pontuacao></Classificacao>"
    "<Classificacao><Posicao>2</Posicao><Pontuacao>30</Pontuacao></Classificacao>"
    "</setResultadosResult></setResultadosResponse>";
inline const std::vector<std::string> LINHAS_RANKING_TESTE = {"   12.00 Ana 1", "   30.00  2"};

// Each test runs in its own working folder (the game writes "bc.pl" and reads "mapas/" there), with a new
// `jogo`, a reset menu and an empty catalogue that `mapa` fills.
class JogoTeste : public ::testing::Test {
  protected:
    PastaDeTrabalho pasta{"korva-jogo"};
    JanelaTeste janelaTeste;
    ServidorTeste torneio{respostaHttp(envelopeSoap(RANKING_TESTE))};  // where every end of game submits

    void SetUp() override {
        std::filesystem::create_directories(pasta / "mapas");
        jogo = new Jogo();
        menu = Menu{};
        camara.modo = CAMARA_LIVRE;
        ficheirosMapas.clear();
        imagensMapas.clear();
        numMapas = 0;
        definirEnderecoTorneio(torneio.endpoint());
    }
    void TearDown() override {
        esperarChamadasTorneio();  // no call of this test may reach the next one
        definirEnderecoTorneio("");
        delete jogo;
        jogo = nullptr;
    }
    // Runs the game tick's collection until the end of game's submission has been handed to the menu
    // (the time-outs bound the wait). False if it is still awaited after 20 s.
    static bool esperarRanking() {
        for (int i = 0; i < 2000 && rankingEmEspera(); ++i) {
            if (!recolherRanking()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !rankingEmEspera();
    }
    // The window system's timers, fired by the test's own clock: 50 ms of game time is the game tick, and the
    // clock tick on every whole second. While a score travels to the test's tournament service, real time
    // passes for the exchange.
    long ms = 0;
    void tick() {
        ms += 50;
        if (rankingEmEspera()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tickJogo(0);
        if (ms % 1000 == 0) tickRelogio(0);
    }
    void esperar(int ticks) {
        for (int i = 0; i < ticks; ++i) tick();
    }
    // The shipped route rules beside the game, as the run folder has them.
    static void regrasExemplo() {
        std::filesystem::copy_file(std::filesystem::path(KORVA_SOURCE_DIR) / "data" / "exemplo.pl",
                                   "exemplo.pl");
    }
    // A shipped map ("aldeia"…) copied into the catalogue; returns the map's path.
    std::string mapaDistribuido(const std::string& nome) {
        std::ifstream f(std::filesystem::path(KORVA_SOURCE_DIR) / "data" / "mapas" / (nome + ".txt"),
                        std::ios::binary);
        std::stringstream texto;
        texto << f.rdbuf();
        return mapa(nome + ".txt", texto.str());
    }
    // Runs the game tick's collection until no tournament call (a score, the list, one a newer game
    // abandoned) is running; false if one still is after 20 s.
    static bool esperarChamadasTorneio() {
        const auto emCurso = [] { return chamadasTorneioEmCurso() || chamadasTorneioVivas() > 0; };
        for (int i = 0; i < 2000 && emCurso(); ++i) {
            if (!recolherRanking()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !emCurso();
    }
    // Writes "mapas/NOME" and adds it to the catalogue with its preview name; returns the map's path.
    std::string mapa(const std::string& nome, const std::string& conteudo) {
        const std::string caminho = "mapas/" + nome;
        std::ofstream(caminho, std::ios::binary) << conteudo;
        ficheirosMapas.push_back(caminho);
        imagensMapas.push_back(nome + ".jpg");
        numMapas = static_cast<int32_t>(imagensMapas.size());
        return caminho;
    }
};

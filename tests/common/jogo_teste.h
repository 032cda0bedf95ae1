// tests/common/jogo_teste.h — a fresh game record in a scratch folder with its own map catalogue.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "janela_teste.h"
#include "menus/menu.h"
#include "pasta_temporaria.h"
#include "render/camara.h"
#include "shell/jogo.h"
#include "world/catalogo.h"

// Each test runs in its own working folder (the game writes "bc.pl" and reads "mapas/" there), with a new
// `jogo`, a reset menu and an empty catalogue that `mapa` fills.
class JogoTeste : public ::testing::Test {
  protected:
    PastaDeTrabalho pasta{"korva-jogo"};
    JanelaTeste janelaTeste;

    void SetUp() override {
        std::filesystem::create_directories(pasta / "mapas");
        jogo = new Jogo();
        menu = Menu{};
        estadoGuardado = 0;
        modoCamara = CAMARA_LIVRE;
        ficheirosMapas.clear();
        imagensMapas.clear();
        numMapas = 0;
    }
    void TearDown() override {
        delete jogo;
        jogo = nullptr;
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

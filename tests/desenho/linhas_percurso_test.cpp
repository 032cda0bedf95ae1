// tests/desenho/linhas_percurso_test.cpp — the route panel's lines and the notice's lifetime.
#include "linhas_percurso.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desenho/desenho.h"

namespace {

TEST(LinhasPercurso, ALongRouteEndsInHowManyMoreAndAShortOneShowsEveryStop) {
    std::vector<std::unique_ptr<Nodo>> nos;
    std::vector<Nodo*> percurso;
    for (int i = 0; i < 12; ++i) {
        nos.push_back(std::make_unique<Nodo>());
        nos.back()->idNodo = "n" + std::to_string(i);
        nos.back()->idPontoEntrega = i % 2 == 0 ? "p_" + std::to_string(i) : nos.back()->idNodo;
        nos.back()->pontoEntrega = i % 2 == 0;
        percurso.push_back(nos.back().get());
    }
    const struct {
        size_t nos;
        int cabem;
        std::vector<std::string> textos;
    } casos[] = {
        {0, 5, {}},
        // A delivery point by its name (an underscore read as a space), any other junction as "cruzamento".
        {3, 5, {"p 0", "1 cruzamento", "p 2"}},
        {5, 5, {"p 0", "1 cruzamento", "p 2", "1 cruzamento", "p 4"}},
        {6, 5, {"p 0", "1 cruzamento", "p 2", "1 cruzamento", "… mais 2"}},
        {7, 5, {"p 0", "1 cruzamento", "p 2", "1 cruzamento", "… mais 3"}},
        {12, 2, {"p 0", "… mais 11"}},
        {12, 1, {"… mais 12"}},
        {12, 0, {"… mais 12"}},  // no room at all still says how long the route is
    };
    for (const auto& k : casos) {
        const std::vector<Nodo*> parte(percurso.begin(), percurso.begin() + static_cast<long>(k.nos));
        const auto linhas = linhasPercurso(parte, k.cabem);
        std::vector<std::string> textos;
        for (size_t i = 0; i < linhas.size(); ++i) {
            textos.push_back(linhas[i].texto);
            const bool ponto = linhas[i].texto.rfind("p ", 0) == 0;
            // A delivery point's line keeps its node, for its shape and colour.
            EXPECT_EQ(linhas[i].nodo, ponto ? parte[i] : nullptr) << i;
        }
        EXPECT_EQ(textos, k.textos) << k.nos << " nodes in " << k.cabem << " lines";
    }
}

TEST(LinhasPercurso, PlainJunctionsInARowAreOneLineAndTheMoreLineCountsRouteNodes) {
    std::vector<std::unique_ptr<Nodo>> nos;
    std::vector<Nodo*> percurso;
    for (const char* id : {"a", "x1", "x2", "x3", "b", "x4", "x5"}) {
        nos.push_back(std::make_unique<Nodo>());
        nos.back()->idNodo = id;
        nos.back()->idPontoEntrega = id;
        nos.back()->pontoEntrega = id[0] != 'x';
        percurso.push_back(nos.back().get());
    }
    std::vector<std::string> textos;
    for (const LinhaPercurso& l : linhasPercurso(percurso, 10)) textos.push_back(l.texto);
    EXPECT_EQ(textos, (std::vector<std::string>{"a", "3 cruzamentos", "b", "2 cruzamentos"}));
    textos.clear();
    for (const LinhaPercurso& l : linhasPercurso(percurso, 3)) textos.push_back(l.texto);
    EXPECT_EQ(textos, (std::vector<std::string>{"a", "3 cruzamentos", "… mais 3"}));  // b and two crossings
}

TEST(Aviso, ANoticeLastsItsTimeAndThenAsksForARedraw) {
    mostrarAviso("primeiro", 3000);
    mostrarAviso("Não há estrada de A para C", 120);  // replaces the first
    EXPECT_EQ(avisoActual(), "Não há estrada de A para C");
    EXPECT_FALSE(passarTempoAviso(50));
    EXPECT_FALSE(passarTempoAviso(50));
    EXPECT_EQ(avisoActual(), "Não há estrada de A para C");
    EXPECT_TRUE(passarTempoAviso(50));  // 150 ms >= 120 ms: gone, redraw once
    EXPECT_EQ(avisoActual(), "");
    EXPECT_FALSE(passarTempoAviso(50));
}

}  // namespace

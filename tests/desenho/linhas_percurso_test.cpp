// tests/desenho/linhas_percurso_test.cpp — the route panel's lines and the notice's lifetime.
#include "desenho/linhas_percurso.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desenho/aviso.h"

namespace {

TEST(LinhasPercurso, ALongRouteEndsInHowManyMoreAndAShortOneShowsEveryNode) {
    std::vector<std::unique_ptr<Nodo>> nos;
    std::vector<Nodo*> percurso;
    for (int i = 0; i < 12; ++i) {
        nos.push_back(std::make_unique<Nodo>());
        nos.back()->idNodo = "n" + std::to_string(i);
        nos.back()->idPontoEntrega = "p" + std::to_string(i);
        percurso.push_back(nos.back().get());
    }
    const struct {
        size_t nos;
        int cabem;
        std::vector<std::string> textos;
    } casos[] = {
        {0, 5, {}},
        {3, 5, {"n0 - p0", "n1 - p1", "n2 - p2"}},
        {5, 5, {"n0 - p0", "n1 - p1", "n2 - p2", "n3 - p3", "n4 - p4"}},
        {6, 5, {"n0 - p0", "n1 - p1", "n2 - p2", "n3 - p3", "… mais 2"}},
        {12, 2, {"n0 - p0", "… mais 11"}},
        {12, 1, {"… mais 12"}},
        {12, 0, {"… mais 12"}},  // no room at all still says how long the route is
    };
    for (const auto& k : casos) {
        const std::vector<Nodo*> parte(percurso.begin(), percurso.begin() + static_cast<long>(k.nos));
        const auto linhas = linhasPercurso(parte, k.cabem);
        std::vector<std::string> textos;
        for (size_t i = 0; i < linhas.size(); ++i) {
            textos.push_back(linhas[i].texto);
            const bool mais = linhas[i].texto.rfind("…", 0) == 0;
            EXPECT_EQ(linhas[i].nodo, mais ? nullptr : parte[i]) << i;  // each node line keeps its colour
        }
        EXPECT_EQ(textos, k.textos) << k.nos << " nodes in " << k.cabem << " lines";
    }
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

// tests/desenho/invariantes_modelo.h — what every loaded model must satisfy, whatever its file held: the
// promises that let desenharModelo index its arrays without reading past them.
#pragma once

#include <gtest/gtest.h>

#include "desenho/desenho.h"

inline void verificarInvariantes(const Model_3DS& modelo) {
    for (const auto& o : modelo.objectos) {
        ASSERT_EQ(o.vertices.size() % 3, 0u) << o.nome;
        ASSERT_EQ(o.normais.size(), o.vertices.size()) << o.nome;
        ASSERT_EQ(o.coordTextura.size() / 2, o.vertices.size() / 3) << o.nome;
        ASSERT_EQ(o.faces.size() % 3, 0u) << o.nome;
        for (auto v : o.faces) ASSERT_LT(v, o.numVertices()) << o.nome;
        for (const auto& g : o.grupos) {
            ASSERT_EQ(g.indices.size() % 3, 0u) << o.nome;
            ASSERT_GE(g.material, 0);
            ASSERT_LE(g.material, modelo.numMateriais());
            for (auto v : g.indices) ASSERT_LT(v, o.numVertices()) << o.nome;
        }
        ASSERT_LE(o.nome.size(), MAXIMO_NOME_3DS);
    }
    for (const auto& m : modelo.materiais) ASSERT_LE(m.nome.size(), MAXIMO_NOME_3DS);
}

// tests/carga/avisos_carga_test.cpp — the bay screen shows one notice at a time, the newest over the older.
#include <gtest/gtest.h>

#include "carga/carga.h"

namespace {

TEST(AvisosCarga, OneNoticeAtATimeTheNewestOverTheOlder) {
    using T = AvisoCarga::Tipo;
    const std::string paragem = "Paragem: padaria — descarregue as peças vermelhas", tudo = "Tudo carregado";
    const struct {
        std::string paragem, mensagem, tudo;
        T tipo;
        std::string texto;
    } casos[] = {
        {"", "", "", T::Nenhum, ""},
        {paragem, "", "", T::Paragem, paragem},
        // g pressed at the stop before unloading: its message replaces the banner instead of stacking.
        {paragem, MENSAGEM_DESCARREGAR_AQUI, "", T::Mensagem, MENSAGEM_DESCARREGAR_AQUI},
        {"", MENSAGEM_CARREGAR_TUDO, "", T::Mensagem, MENSAGEM_CARREGAR_TUDO},
        // Everything loaded since: "load every parcel" is answered and gives way.
        {"", MENSAGEM_CARREGAR_TUDO, tudo, T::Carregado, tudo},
        {"", MENSAGEM_CARREGAR_OUTRAS, tudo, T::Mensagem, MENSAGEM_CARREGAR_OUTRAS},
        {"", "", tudo, T::Carregado, tudo},
    };
    for (const auto& k : casos) {
        const AvisoCarga a = escolherAvisoCarga(k.paragem, k.mensagem, k.tudo);
        EXPECT_EQ(a.tipo, k.tipo) << k.mensagem;
        EXPECT_EQ(a.texto, k.texto);
        EXPECT_EQ(a.marcaParagem, k.tipo == T::Paragem);
    }
}

}  // namespace

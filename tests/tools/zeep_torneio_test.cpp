// tests/tools/zeep_torneio_test.cpp — the running service through a third-party SOAP stack (Python's
// zeep) that knows it only from the WSDL the service serves, and accented texts both ways: stored as
// UTF-8, they reach zeep and the game's own client unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "base_teste.h"
#include "comando.h"
#include "servico_teste.h"
#include "servico_torneio.h"
#include "torneio/torneio.h"

namespace {

namespace fs = std::filesystem;

using ZeepTorneioTest = TesteEmCadaBase;

TEST_P(ZeepTorneioTest, AThirdPartyClientFromTheServedWsdlGetsUtf8TextsUnchanged) {
    ConfiguracaoServico c;
    c.porta = 0;
    c.ficheiroBase = armazem->destino();
    c.submissoesPorMinuto = 0;
    ServicoTeste s(c);
    BaseTorneio& base = s.servico.base();
    ASSERT_TRUE(base.adicionarJogador(2, "João Łobo Açor", md5Hex("senha-joão")));
    const int inverno = base.criarTorneio("Taça de Inverno ❄", 1, 1767225600, 4102444800, false);

    const std::string comando = "PYTHONIOENCODING=utf-8 /usr/bin/python3 " KORVA_SOURCE_DIR
                                "/tests/tools/zeep_torneio.py " +
                                s.endpoint() + " 2 " + md5Hex("senha-joão") + " 42.5 2>&1";
    const auto [estado, saida] = correrComando(comando);
    ASSERT_EQ(estado, 0) << saida;
    const std::string esperada =
        "login 2\n"
        "torneio 1 Torneio Korva 2026-01-01T00:00:00+00:00 2100-01-01T00:00:00+00:00\n"
        "torneio " +
        std::to_string(inverno) +
        " Taça de Inverno ❄ 2026-01-01T00:00:00+00:00 2100-01-01T00:00:00+00:00\n"
        "linha 1 João Łobo Açor 42.5\n"
        "falha A pontuação tem de ser um número decimal de segundos não negativo\n";
    EXPECT_EQ(saida, esperada);

    // The game's own client reads the same name, byte for byte.
    auto cliente = criarClienteTorneio(s.endpoint());
    Submissao submissao;
    submissao.utilizador = 2;
    submissao.pontuacao = 50;
    const RespostaTorneio r = submeterResultados(cliente.get(), submissao);
    ASSERT_TRUE(r.sucesso) << r.relatorioFalha;
    EXPECT_EQ(r.linhas, (std::vector<std::string>{"   42.50 João Łobo Açor 1", "   50.00 João Łobo Açor 2"}));
    // And a fault's accents arrive as they were written.
    submissao.pontuacao = -1;
    const RespostaTorneio falha = submeterResultados(criarClienteTorneio(s.endpoint()).get(), submissao);
    EXPECT_NE(falha.relatorioFalha.find("\"A pontuação tem de ser"), std::string::npos)
        << falha.relatorioFalha;
}

INSTANTIATE_TEST_SUITE_P(Bases, ZeepTorneioTest, ::testing::Values(TipoBase::sqlite, TipoBase::postgres),
                         nomeTipoBase);

}  // namespace

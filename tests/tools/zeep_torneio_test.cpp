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
#include "servico_torneio.h"
#include "torneio/cliente_torneio.h"

namespace {

namespace fs = std::filesystem;

class ServicoTeste {
  public:
    explicit ServicoTeste(ConfiguracaoServico c)
        : servico(std::move(c)), fio([this] { servico.executar(); }) {}
    ~ServicoTeste() {
        servico.parar();
        fio.join();
    }
    std::string endpoint() const {
        return "http://127.0.0.1:" + std::to_string(servico.porta()) + CAMINHO_SERVICO;
    }
    ServicoTorneio servico;

  private:
    std::thread fio;
};

// Standard output of a command, and whether it exited 0.
std::pair<std::string, bool> correr(const std::string& comando) {
    FILE* p = ::popen(comando.c_str(), "r");
    if (!p) return {"", false};
    std::string saida;
    char bloco[1024];
    size_t n;
    while ((n = std::fread(bloco, 1, sizeof bloco, p)) > 0) saida.append(bloco, n);
    const int estado = ::pclose(p);
    return {saida, WIFEXITED(estado) && WEXITSTATUS(estado) == 0};
}

class ZeepTorneioTest : public ::testing::TestWithParam<TipoBase> {
  protected:
    fs::path pasta = fs::temp_directory_path() / ("korva_zeep_" + std::to_string(::getpid()));
    std::unique_ptr<BaseTeste> armazem;

    void SetUp() override {
        SALTAR_SEM_POSTGRES(GetParam());
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        armazem = std::make_unique<BaseTeste>(GetParam(), pasta);
    }
    void TearDown() override {
        armazem.reset();
        fs::remove_all(pasta);
    }
};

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
    const auto [saida, sucesso] = correr(comando);
    ASSERT_TRUE(sucesso) << saida;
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

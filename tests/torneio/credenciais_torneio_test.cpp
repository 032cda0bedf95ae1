// tests/torneio/credenciais_torneio_test.cpp — the player's credentials from their file (owner-only) or the
// environment.
#include "torneio/credenciais_torneio.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class CredenciaisTorneioTest : public ::testing::Test {
  protected:
    fs::path pasta = fs::temp_directory_path() / ("korva_credenciais_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(pasta);
        fs::create_directories(pasta / "korva");
        ::setenv("XDG_CONFIG_HOME", pasta.c_str(), 1);
        ::unsetenv("KORVA_TORNEIO_JOGADOR");
        ::unsetenv("KORVA_TORNEIO_SENHA");
        ::unsetenv("KORVA_TORNEIO_ID");
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(pasta);
    }
    fs::path escrever(const std::string& texto, mode_t modo) {
        const fs::path f = pasta / "korva" / "jogador";
        std::ofstream(f) << texto;
        ::chmod(f.c_str(), modo);
        return f;
    }
};

TEST_F(CredenciaisTorneioTest, TheFileIsReadOnlyWhenNobodyElseCanReadIt) {
    EXPECT_EQ(ficheiroCredenciais(), (pasta / "korva" / "jogador").string());
    std::string erro;
    EXPECT_FALSE(lerCredenciais(ficheiroCredenciais(), erro));
    EXPECT_EQ(erro, "");  // no file: no credentials, nothing to report

    const fs::path f = escrever("# Ana\njogador=2\r\nsenha=a=b c\ntorneio=5\n", 0644);
    EXPECT_FALSE(lerCredenciais(f, erro));
    EXPECT_NE(erro.find("chmod 600"), std::string::npos) << erro;

    ::chmod(f.c_str(), 0600);
    const auto c = lerCredenciais(f, erro);
    ASSERT_TRUE(c) << erro;
    EXPECT_EQ(c->utilizador, 2);
    EXPECT_EQ(c->senha, "a=b c");
    EXPECT_EQ(c->torneio, 5);

    for (const char* mau :
         {"senha=x\n", "jogador=2\n", "jogador=-2\nsenha=x\n", "jogador=2\nsenha=x\ntorneio=z\n"}) {
        escrever(mau, 0600);
        EXPECT_FALSE(lerCredenciais(f, erro)) << mau;
        EXPECT_FALSE(erro.empty()) << mau;
    }
}

TEST_F(CredenciaisTorneioTest, TheEnvironmentComesBeforeTheFile) {
    escrever("jogador=2\nsenha=do-ficheiro\n", 0600);
    ::setenv("KORVA_TORNEIO_JOGADOR", "7", 1);
    ::setenv("KORVA_TORNEIO_SENHA", "do-ambiente", 1);
    auto c = credenciaisTorneio();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->utilizador, 7);
    EXPECT_EQ(c->senha, "do-ambiente");
    EXPECT_EQ(c->torneio, ID_TORNEIO);
    ::unsetenv("KORVA_TORNEIO_SENHA");  // half of them set: the file
    c = credenciaisTorneio();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->senha, "do-ficheiro");
}

}  // namespace

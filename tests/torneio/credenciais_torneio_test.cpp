// tests/torneio/credenciais_torneio_test.cpp — the player's credentials from their file (owner-only) or the
// environment.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "torneio/torneio.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own configuration folder, named with the process id so that concurrent test
// processes do not share one. XDG_CONFIG_HOME points at that folder, and the three KORVA_TORNEIO_
// variables are cleared so credentials from the surrounding shell cannot stand in for the file.
class CredenciaisTorneioTest : public ::testing::Test {
  protected:
    fs::path pasta = fs::temp_directory_path() / ("korva_credenciais_" + std::to_string(::getpid()));
    void SetUp() override {
        // Removes any folder left by an earlier run that had the same process id, so a stale
        // jogador file cannot leak into this test.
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
    // Always writes the same pasta/korva/jogador, replacing the previous contents. The mode is set
    // after writing because the stream creates the file with whatever the umask allows.
    fs::path escrever(const std::string& texto, mode_t modo) {
        const fs::path f = pasta / "korva" / "jogador";
        std::ofstream(f) << texto;
        ::chmod(f.c_str(), modo);
        return f;
    }
};

TEST_F(CredenciaisTorneioTest, ThePlayerFileGivesThemOnlyWhenNobodyElseCanReadIt) {
    // The path follows XDG_CONFIG_HOME, giving <XDG_CONFIG_HOME>/korva/jogador.
    EXPECT_EQ(ficheiroCredenciais(), (pasta / "korva" / "jogador").string());
    std::string erro;
    EXPECT_FALSE(lerCredenciais(ficheiroCredenciais(), erro));
    EXPECT_EQ(erro, "");  // no file: no credentials, nothing to report

    const std::string md5 = md5Hex("a=b c");
    const fs::path f =
        escrever("korva-jogador 1\nnumero=2\nnome=Ana\ntorneio=5\nsenha=" + md5 + "\nescolha.3=4\n", 0644);
    // Readable by group and others (0644): the file is refused, the message points to chmod 600,
    // and it never quotes any part of the stored MD5.
    EXPECT_FALSE(lerCredenciais(f, erro));
    EXPECT_NE(erro.find("chmod 600"), std::string::npos) << erro;
    EXPECT_EQ(erro.find(md5.substr(0, 8)), std::string::npos) << erro;

    ::chmod(f.c_str(), 0600);
    auto c = lerCredenciais(f, erro);
    ASSERT_TRUE(c) << erro;
    EXPECT_EQ(c->utilizador, 2);
    EXPECT_EQ(c->nome, "Ana");
    EXPECT_EQ(c->senha, md5);
    EXPECT_EQ(c->torneio, 5);

    // No closed tournament: the game's own.
    escrever("korva-jogador 1\nnumero=2\ntorneio=0\nsenha=" + md5 + "\n", 0600);
    c = lerCredenciais(f, erro);
    ASSERT_TRUE(c) << erro;
    // A torneio of 0 means no closed tournament, so the credentials carry ID_TORNEIO instead.
    EXPECT_EQ(c->torneio, ID_TORNEIO);

    const std::string cabecalho = "korva-jogador 1\n";
    // Each file below is refused with a non-empty reason. The last one lacks the "korva-jogador 1"
    // header altogether.
    for (const std::string& mau :
         {cabecalho + "numero=2\nnome=Ana\n",            // no password: nothing to send
          cabecalho + "senha=" + md5 + "\n",             // no number
          cabecalho + "numero=-2\nsenha=" + md5 + "\n",  // a bad number
          cabecalho + "numero=2\nsenha=a=b c\n",         // a password that is not an MD5
          cabecalho + "numero=2\nsenha=" + md5 + "\ntorneio=z\n", std::string("jogador=2\nsenha=x\n")}) {
        escrever(mau, 0600);
        EXPECT_FALSE(lerCredenciais(f, erro)) << mau;
        EXPECT_FALSE(erro.empty()) << mau;
    }
}

TEST_F(CredenciaisTorneioTest, TheEnvironmentComesBeforeTheFile) {
    escrever("korva-jogador 1\nnumero=2\nsenha=" + md5Hex("do-ficheiro") + "\n", 0600);
    ::setenv("KORVA_TORNEIO_JOGADOR", "7", 1);
    ::setenv("KORVA_TORNEIO_SENHA", "do-ambiente", 1);
    // Both variables are set, so they win over the file. The plain password is hashed, and the
    // tournament falls back to ID_TORNEIO.
    auto c = credenciaisTorneio();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->utilizador, 7);
    EXPECT_EQ(c->senha, md5Hex("do-ambiente"));  // the password's MD5 is what travels
    EXPECT_EQ(c->torneio, ID_TORNEIO);
    ::unsetenv("KORVA_TORNEIO_SENHA");  // half of them set: the file
    c = credenciaisTorneio();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->utilizador, 2);
    EXPECT_EQ(c->senha, md5Hex("do-ficheiro"));
}

}  // namespace

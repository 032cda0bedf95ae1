// tests/torneio/jogador_fila_test.cpp — the player file (mode, UTF-8 name, refused files), the queue of
// waiting scores (order, numbering, a crash while writing) and the best times.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "pasta_temporaria.h"
#include "torneio/torneio.h"

namespace {

// Only the permission bits. A file that cannot be stat'ed gives 0, so a missing file never passes
// a 0600 check.
mode_t modo(const std::filesystem::path& f) {
    struct stat e {};
    return ::stat(f.c_str(), &e) == 0 ? (e.st_mode & 0777) : 0;
}

}  // namespace

TEST(Jogador, AUtf8NameRoundTripsInAFileOnlyThePlayerCanRead) {
    PastaTemporaria pasta("korva-jogador");
    const std::string caminho = (pasta / "config/korva/jogador").string();
    Jogador j;
    j.numero = 123456;
    j.nome = "Joana Conceição 🚚";
    j.torneioFechado = 7;
    j.senhaMd5 = md5Hex("segredo");
    // The keys include a large value and a negative one, so the round trip covers more than small
    // positive map numbers.
    j.escolhas = {{1, 1}, {1539079557, 12}, {-5, 3}};
    const mode_t antes = ::umask(0);  // even a umask that takes nothing away gives 0600
    std::string erro;
    const bool gravado = gravarJogador(caminho, j, erro);
    ::umask(antes);
    // The umask is restored before this assertion. An ASSERT returns from the test and would
    // otherwise leave umask 0 for the rest of the process.
    ASSERT_TRUE(gravado) << erro;
    EXPECT_EQ(modo(caminho), 0600u);
    // gravarJogador created the missing config/korva folders, and the korva one is owner-only
    // (0700).
    EXPECT_EQ(modo(pasta / "config/korva"), 0700u);

    const JogadorLido lido = lerJogador(caminho);
    ASSERT_TRUE(lido.jogador) << lido.erro;
    EXPECT_EQ(lido.jogador->numero, 123456);
    EXPECT_EQ(lido.jogador->nome, "Joana Conceição 🚚");
    EXPECT_EQ(lido.jogador->torneioFechado, 7);
    EXPECT_EQ(lido.jogador->senhaMd5, j.senhaMd5);
    EXPECT_EQ(lido.jogador->escolhas, j.escolhas);
    // A player with both a number and a name scores under that number.
    EXPECT_EQ(utilizadorDe(&*lido.jogador), 123456);

    // No file: no player, no complaint; and a player with no name yet scores as the shared one.
    const JogadorLido nenhum = lerJogador((pasta / "falta").string());
    EXPECT_FALSE(nenhum.jogador);
    EXPECT_EQ(nenhum.erro, "");
    EXPECT_EQ(utilizadorDe(nullptr), UTILIZADOR_OMISSAO);
    Jogador semNome;
    semNome.numero = 9;
    EXPECT_EQ(utilizadorDe(&semNome), UTILIZADOR_OMISSAO);
}

TEST(Jogador, ABadFileIsRefusedWithAClearLineThatNeverShowsThePassword) {
    const std::string md5 = md5Hex("x");
    const struct {
        const char* nome;
        std::string texto;
        std::string erro;
    } casos[] = {
        {"vazio", "", "falta a primeira linha \"korva-jogador 1\""},
        {"outro ficheiro", "[jogador]\nnome=a\n", "falta a primeira linha \"korva-jogador 1\""},
        {"chave desconhecida", "korva-jogador 1\nnumero=5\ncor=azul\n", "linha 3 inválida (cor)"},
        {"sem igual", "korva-jogador 1\nnumero=5\nnome\n", "linha 3 inválida (nome)"},
        {"utf-8 partido", "korva-jogador 1\nnumero=5\nnome=Jo\xc3\n", "linha 3 inválida (nome)"},
        {"latin-1", "korva-jogador 1\nnumero=5\nnome=Jo\xe3o\n", "linha 3 inválida (nome)"},
        {"forma longa", "korva-jogador 1\nnumero=5\nnome=\xc0\xafx\n", "linha 3 inválida (nome)"},
        {"controlo", "korva-jogador 1\nnumero=5\nnome=a\tb\n", "linha 3 inválida (nome)"},
        {"longo", "korva-jogador 1\nnumero=5\nnome=" + std::string(25, 'a') + "\n",
         "linha 3 inválida (nome)"},
        {"espaço na ponta", "korva-jogador 1\nnumero=5\nnome=Ana \n", "linha 3 inválida (nome)"},
        {"número zero", "korva-jogador 1\nnumero=0\n", "linha 2 inválida (numero)"},
        {"número grande", "korva-jogador 1\nnumero=2147483648\n", "linha 2 inválida (numero)"},
        {"número com lixo", "korva-jogador 1\nnumero=12a\n", "linha 2 inválida (numero)"},
        {"senha curta", "korva-jogador 1\nnumero=5\nsenha=" + md5.substr(1) + "\n",
         "linha 3 inválida (senha)"},
        {"senha maiúscula", "korva-jogador 1\nnumero=5\nsenha=" + std::string(32, 'A') + "\n",
         "linha 3 inválida (senha)"},
        {"escolha sem mapa", "korva-jogador 1\nnumero=5\nescolha.=3\n", "linha 3 inválida (escolha.)"},
        {"sem número", "korva-jogador 1\nnome=Ana\n", "falta o número do jogador"},
    };
    // Every case rewrites the same owner-only file, so the permission check never hides the
    // content error being tested.
    PastaTemporaria pasta("korva-jogador-mau");
    for (const auto& c : casos) {
        const auto f = pasta.escrever("jogador", c.texto);
        std::filesystem::permissions(
            f, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const JogadorLido lido = lerJogador(f.string());
        EXPECT_FALSE(lido.jogador) << c.nome;
        EXPECT_EQ(lido.erro, c.erro) << c.nome;
        // The "senha curta" case writes md5.substr(1), so that text is what must never appear in
        // the error. Only the line number and key are ever shown.
        EXPECT_EQ(lido.erro.find(md5.substr(1, 8)), std::string::npos) << c.nome;
    }
    // 70000 empty lines after a valid header: the reader rejects the file for its size rather than
    // naming a line.
    const auto grande = pasta.escrever("grande", "korva-jogador 1\n" + std::string(70000, '\n'));
    std::filesystem::permissions(grande,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(lerJogador(grande.string()).erro, "o ficheiro é grande demais");
}

TEST(Jogador, Md5AndTheNameHeaderEncoding) {
    // The standard MD5 test vectors for "" and "abc", in lowercase hex.
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Percent-encoding of UTF-8 bytes: é is C3 A9 and the space is %20, while letters, digits and
    // underscore pass through.
    EXPECT_EQ(codificarNomeCabecalho("Zé Ana_1"), "Z%C3%A9%20Ana_1");
    EXPECT_EQ(descodificarNomeCabecalho("Z%C3%A9%20Ana_1"), "Zé Ana_1");
    // A header can carry nothing but the name: CR, LF and % are escaped too.
    EXPECT_EQ(codificarNomeCabecalho("a\r\nX: y%"), "a%0D%0AX%3A%20y%25");
    // A lone %, a truncated escape, a non-hex digit and a short escape at the end are all
    // rejected.
    for (const char* mau : {"%", "%4", "%G0", "a%0"}) EXPECT_FALSE(descodificarNomeCabecalho(mau)) << mau;
    const int32_t n = novoNumeroJogador();
    EXPECT_GE(n, 2);
}

TEST(FilaPontuacoes, ScoresAreKeptInOrderAndLeaveByTheirNumber) {
    PastaTemporaria pasta("korva-fila");
    const std::string fila = (pasta / "dados/korva/fila_pontuacoes").string();
    EXPECT_TRUE(lerFila(fila).pontuacoes.empty());
    std::string erro;
    // The number field is given as 0. acrescentarFila hands out 1, 2 and 3 in append order, and
    // the queue file is created owner-only.
    for (double p : {40.0, 25.5, 31.0}) ASSERT_TRUE(acrescentarFila(fila, {0, 1, 3, 0, p}, erro)) << erro;
    EXPECT_EQ(modo(fila), 0600u);
    FilaLida lida = lerFila(fila);
    ASSERT_EQ(lida.pontuacoes.size(), 3u);
    EXPECT_EQ(lida.pontuacoes[0].numero, 1);
    EXPECT_EQ(lida.pontuacoes[1].pontuacao, 25.5);
    EXPECT_EQ(lida.pontuacoes[2].numero, 3);
    ASSERT_TRUE(retirarFila(fila, 2, erro));
    // Removing a number the queue does not hold still succeeds.
    ASSERT_TRUE(retirarFila(fila, 99, erro));  // not there: nothing changes
    lida = lerFila(fila);
    ASSERT_EQ(lida.pontuacoes.size(), 2u);
    EXPECT_EQ(lida.pontuacoes[0].pontuacao, 40);
    EXPECT_EQ(lida.pontuacoes[1].pontuacao, 31);
    // Numbers are never reused while the file holds a later one.
    EXPECT_EQ(acrescentarFila(fila, {0, 1, 3, 0, 7}, erro), 4);
}

// The bad lines are a negative score, "lixo", a NaN and a non-numeric field. These four are
// counted in the warning, and only entries 1 and 5 survive.
TEST(FilaPontuacoes, UnreadableLinesAreSkippedAndNamed) {
    PastaTemporaria pasta("korva-fila-ma");
    const auto f = pasta.escrever(
        "fila", "korva-fila 1\n1 1 3 0 40\n2 1 3 0 -5\nlixo\n3 1 3 0 nan\n4 1 3 x 1\n5 1 3 0 12\n");
    const FilaLida lida = lerFila(f.string());
    ASSERT_EQ(lida.pontuacoes.size(), 2u);
    EXPECT_EQ(lida.pontuacoes[1].numero, 5);
    EXPECT_EQ(lida.aviso, f.string() + ": 4 linha(s) ilegível(eis) ignorada(s)");
    // Without the "korva-fila 1" header the whole file is ignored with a warning, even though its
    // line is well formed.
    const auto outro = pasta.escrever("outro", "1 1 3 0 40\n");
    EXPECT_TRUE(lerFila(outro.string()).pontuacoes.empty());
    EXPECT_EQ(lerFila(outro.string()).aviso, outro.string() + " não é um ficheiro do Korva: ignorado");
}

TEST(FilaPontuacoes, ACrashWhileWritingLeavesTheOldQueueWhole) {
    PastaTemporaria pasta("korva-fila-queda");
    const std::string fila = (pasta / "fila").string();
    std::string erro;
    ASSERT_TRUE(acrescentarFila(fila, {0, 1, 3, 0, 40}, erro));
    ASSERT_TRUE(acrescentarFila(fila, {0, 1, 1, 0, 25}, erro));
    const std::string antigo = pasta.ler("fila");
    std::vector<PontuacaoGuardada> grande;
    // 2000 entries make a queue far larger than the 4096-byte limit, so the write is cut off
    // partway through.
    for (int i = 1; i <= 2000; ++i) grande.push_back({i, 1, 3, 0, 1000.0 + i});

    // A process that dies in the middle of writing: the file size limit kills it (SIGXFSZ) once 4 KiB of
    // the new queue are out.
    const pid_t filho = ::fork();
    // In the child, the file size limit applies only to this process. _exit(0) runs only if
    // gravarFila survives, which the WIFSIGNALED check below rules out.
    if (filho == 0) {
        const rlimit limite{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        std::string e;
        gravarFila(fila, grande, e);
        ::_exit(0);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGXFSZ);
    // The old queue is byte-for-byte intact. The killed writer never touched the real file, so the
    // new contents go elsewhere and replace it only once complete.
    EXPECT_EQ(pasta.ler("fila"), antigo);
    EXPECT_EQ(lerFila(fila).pontuacoes.size(), 2u);

    // A write that fails without killing the process (a full disc): an error, and still the old queue.
    const pid_t outro = ::fork();
    if (outro == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        std::string e;
        const bool gravado = gravarFila(fila, grande, e);
        ::_exit(!gravado && e.find("não foi possível escrever") == 0 ? 0 : 1);
    }
    ::waitpid(outro, &estado, 0);
    // Exit status 0 means gravarFila returned false with an error starting "não foi possível
    // escrever".
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(pasta.ler("fila"), antigo);
    // Nothing is left beside it: the failed write took its temporary file away.
    size_t ficheiros = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(pasta.caminho())) ++ficheiros;
    EXPECT_LE(ficheiros, 2u);  // the queue, and the temporary file of the killed writer
}

// registarMelhor returns true only for a strictly lower time on a map. A slower time, or an equal
// one such as 60 after 60, is refused, and other maps are unaffected.
TEST(MelhoresTempos, OnlyABetterTimeReplacesAMapsBest) {
    PastaTemporaria pasta("korva-melhores");
    const std::string f = (pasta / "melhores").string();
    std::string erro;
    EXPECT_TRUE(lerMelhores(f).empty());
    EXPECT_TRUE(registarMelhor(f, 1, 60, erro));
    EXPECT_TRUE(registarMelhor(f, 3, 200, erro));
    EXPECT_FALSE(registarMelhor(f, 1, 61, erro));
    EXPECT_FALSE(registarMelhor(f, 1, 60, erro));
    EXPECT_TRUE(registarMelhor(f, 1, 59, erro));
    EXPECT_EQ(lerMelhores(f), (std::map<int32_t, int32_t>{{1, 59}, {3, 200}}));
    // A refused time is not an error: erro stays empty.
    EXPECT_EQ(erro, "");
}

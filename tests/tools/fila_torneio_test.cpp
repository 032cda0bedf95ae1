// tests/tools/fila_torneio_test.cpp — the player's side against the real local service (korva-torneio
// servir, started here): the queue kept while the service is down and sent once, in order, when it is back;
// a refused score dropped; the tournament list; the player's name and password.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "base_sqlite.h"
#include "base_teste.h"
#include "base_torneio.h"
#include "pasta_temporaria.h"
#include "servidor_processo.h"
#include "torneio/torneio.h"

namespace {

// (map, score) of every stored result, in the order the service stored them.
std::vector<std::pair<int, double>> resultadosGuardados(const std::string& base) {
    std::vector<std::pair<int, double>> linhas;
    sqlite3* bd = nullptr;
    if (sqlite3_open_v2(base.c_str(), &bd, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bd, "SELECT mapa, pontuacao FROM resultados ORDER BY id", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            linhas.emplace_back(sqlite3_column_int(st, 0), sqlite3_column_double(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(bd);
    return linhas;
}

class FilaTorneio : public ::testing::Test {
  protected:
    PastaTemporaria pasta{"korva-fila-servico"};
    std::string base = (pasta / "torneio.db").string();
    std::string fila = (pasta / "dados/fila_pontuacoes").string();

    TarefaFila tarefa(const std::string& endpoint, int64_t aguardada = 0) {
        TarefaFila t;
        t.endpoint = endpoint;
        t.ficheiroFila = fila;
        t.aguardada = aguardada;
        return t;
    }
    int64_t guardar(int mapa, double pontuacao, int torneio = 0) {
        std::string erro;
        const auto n = acrescentarFila(fila, {0, UTILIZADOR_OMISSAO, mapa, torneio, pontuacao}, erro);
        EXPECT_TRUE(n) << erro;
        return n.value_or(0);
    }
};

}  // namespace

TEST_F(FilaTorneio, DownTheScoresStayThenBackTheyGoOnceOldestFirst) {
    std::string parado;
    {
        Servidor servidor(base);
        ASSERT_FALSE(servidor.endpoint.empty());
        parado = servidor.endpoint;
    }  // stopped: nothing listens at that endpoint any more
    guardar(3, 40);
    guardar(1, 25);
    const int64_t ultima = guardar(3, 31);

    testing::internal::CaptureStdout();
    const ResultadoEnvio emBaixo = enviarFila(tarefa(parado, ultima));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(emBaixo.desfecho, DesfechoEnvio::Guardada);
    EXPECT_EQ(emBaixo.enviadas, 0);
    EXPECT_EQ(avisoDesfecho(emBaixo), "Pontuação guardada; será enviada mais tarde");
    EXPECT_EQ(lerFila(fila).pontuacoes.size(), 3u);

    Servidor outra(base);
    ASSERT_FALSE(outra.endpoint.empty());
    const ResultadoEnvio enviado = enviarFila(tarefa(outra.endpoint, ultima));
    EXPECT_EQ(enviado.desfecho, DesfechoEnvio::Enviada);
    EXPECT_EQ(enviado.enviadas, 3);
    EXPECT_TRUE(lerFila(fila).pontuacoes.empty());
    EXPECT_EQ(resultadosGuardados(base), (std::vector<std::pair<int, double>>{{3, 40}, {1, 25}, {3, 31}}));
    // The awaited score's ranking is its own map's: map 3's two scores, in the map's open tournament.
    ASSERT_EQ(enviado.resposta.classificacao.size(), 2u);
    EXPECT_EQ(enviado.resposta.classificacao[0].pontuacao, 31);
    EXPECT_EQ(enviado.resposta.classificacao[1].pontuacao, 40);
    EXPECT_EQ(enviado.nomeTorneio, "Torneio aberto do mapa 3");
    EXPECT_EQ(linhaDoJogador(enviado.resposta.classificacao, "", 31), 0);

    // Sent once: a second sending finds nothing to send and the service stores nothing more.
    const ResultadoEnvio outraVez = enviarFila(tarefa(outra.endpoint));
    EXPECT_EQ(outraVez.enviadas, 0);
    EXPECT_EQ(resultadosGuardados(base).size(), 3u);
}

TEST_F(FilaTorneio, ARefusedScoreLeavesTheQueueWithOneLineAndTheNextStillGoes) {
    Servidor servidor(base);
    ASSERT_FALSE(servidor.endpoint.empty());
    guardar(1, 50, 987654);  // a tournament the service does not have
    const int64_t boa = guardar(1, 20);
    testing::internal::CaptureStdout();
    const ResultadoEnvio r = enviarFila(tarefa(servidor.endpoint, boa));
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saida,
              "Pontuação de 50 s no mapa 1 recusada pelo serviço e descartada: Torneio desconhecido\n");
    EXPECT_EQ(r.desfecho, DesfechoEnvio::Enviada);
    EXPECT_EQ(r.enviadas, 1);
    EXPECT_TRUE(lerFila(fila).pontuacoes.empty());
    EXPECT_EQ(resultadosGuardados(base), (std::vector<std::pair<int, double>>{{1, 20}}));

    // The awaited score itself refused: the screen says why.
    const int64_t recusada = guardar(1, 9, 987654);
    testing::internal::CaptureStdout();
    const ResultadoEnvio so = enviarFila(tarefa(servidor.endpoint, recusada));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(so.desfecho, DesfechoEnvio::Recusada);
    EXPECT_EQ(avisoDesfecho(so), "O serviço recusou a pontuação: Torneio desconhecido");
}

TEST_F(FilaTorneio, EachMapListsItsOwnTournamentOpenedOnFirstUse) {
    Servidor servidor(base);
    ASSERT_FALSE(servidor.endpoint.empty());
    auto cliente = criarClienteTorneio(servidor.endpoint);
    const RespostaTorneios aldeia = listarTorneios(cliente.get(), 1, 1);
    ASSERT_TRUE(aldeia.sucesso) << aldeia.relatorioFalha;
    ASSERT_EQ(aldeia.torneios.size(), 1u);
    EXPECT_EQ(aldeia.torneios[0].id, 1);
    EXPECT_EQ(aldeia.torneios[0].nome, "Torneio Korva");
    EXPECT_EQ(datasTorneio(aldeia.torneios[0]), "01/01/2026 – 01/01/2100");

    const long long antes = static_cast<long long>(std::time(nullptr));
    const RespostaTorneios proprio = listarTorneios(cliente.get(), 1, 123456789);
    ASSERT_EQ(proprio.torneios.size(), 1u);
    EXPECT_NE(proprio.torneios[0].id, 1);
    EXPECT_EQ(proprio.torneios[0].nome, "Torneio aberto do mapa 123456789");
    EXPECT_TRUE(torneioAberto(proprio.torneios[0], antes + 1));
    // Asked again, the same one: a map gets one open tournament, not one per question.
    const RespostaTorneios outraVez = listarTorneios(cliente.get(), 1, 123456789);
    ASSERT_EQ(outraVez.torneios.size(), 1u);
    EXPECT_EQ(outraVez.torneios[0].id, proprio.torneios[0].id);

    ConsultaTorneios consulta(servidor.endpoint, "", 1, 3);
    for (int i = 0; i < 200 && !consulta.terminado(); ++i) usleep(20000);
    ASSERT_TRUE(consulta.terminado());
    ASSERT_EQ(consulta.resposta().torneios.size(), 1u);
    EXPECT_EQ(consulta.resposta().torneios[0].nome, "Torneio aberto do mapa 3");

    const RespostaTorneios semServico =
        listarTorneios(criarClienteTorneio("http://127.0.0.1:1/WS/WsAPI.php").get(), 1, 1);
    EXPECT_FALSE(semServico.sucesso);
    EXPECT_NE(semServico.relatorioFalha.find("Connection refused"), std::string::npos);
}

// A map's first use opens its tournament from that second: a score sent as the clock turns still finds it
// open, rather than being refused and dropped.
TEST_F(FilaTorneio, AScoreSentAsTheClockTurnsFindsItsMapsNewTournamentOpen) {
    Servidor servidor(base);
    ASSERT_FALSE(servidor.endpoint.empty());
    for (int mapa : {5, 6, 7}) {
        const int64_t numero = guardar(mapa, 50);
        esperarFimDoSegundo();  // the service opens the tournament in the next second
        testing::internal::CaptureStdout();
        const ResultadoEnvio enviado = enviarFila(tarefa(servidor.endpoint, numero));
        const std::string consola = testing::internal::GetCapturedStdout();
        EXPECT_EQ(enviado.desfecho, DesfechoEnvio::Enviada) << "map " << mapa << ": " << consola;
    }
    EXPECT_EQ(resultadosGuardados(base), (std::vector<std::pair<int, double>>{{5, 50}, {6, 50}, {7, 50}}));
}

TEST_F(FilaTorneio, TheServiceShowsThePlayersNameAndRefusesAWrongPassword) {
    Servidor servidor(base);
    ASSERT_FALSE(servidor.endpoint.empty());
    std::string erro;
    // A score from before the player had a name (the shared player 1), then the player's own.
    ASSERT_TRUE(acrescentarFila(fila, {0, 1, 1, 0, 20}, erro));
    const auto propria = acrescentarFila(fila, {0, 77, 1, 0, 30}, erro);
    ASSERT_TRUE(propria);
    TarefaFila t = tarefa(servidor.endpoint, *propria);
    t.utilizador = 77;
    t.nomeJogador = "Zé Conceição";
    const ResultadoEnvio r = enviarFila(t);
    ASSERT_EQ(r.desfecho, DesfechoEnvio::Enviada);
    ASSERT_EQ(r.resposta.classificacao.size(), 2u);
    // The shared player keeps its name; the name went only with the player's own score.
    EXPECT_EQ(r.resposta.classificacao[0].nome, "Jogador");
    EXPECT_EQ(r.resposta.classificacao[1].nome, "Zé Conceição");
    EXPECT_EQ(linhaDoJogador(r.resposta.classificacao, "Zé Conceição", 30), 1);

    // On a service where player 1 has a password: a wrong one keeps the score and says so; the right one
    // sends it.
    const std::string senha = md5Hex("segredo");
    Servidor fechado((pasta / "fechado.db").string(), "KORVA_SENHA_JOGADOR=" + senha);
    ASSERT_FALSE(fechado.endpoint.empty());
    const auto segunda = acrescentarFila(fila, {0, 1, 1, 0, 44}, erro);
    ASSERT_TRUE(segunda);
    TarefaFila comSenha = tarefa(fechado.endpoint, *segunda);
    comSenha.senhaMd5 = md5Hex("errada");
    testing::internal::CaptureStdout();
    const ResultadoEnvio recusada = enviarFila(comSenha);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "O serviço de torneios recusou a senha do jogador; as pontuações ficam guardadas\n");
    EXPECT_EQ(recusada.desfecho, DesfechoEnvio::SenhaRecusada);
    EXPECT_EQ(avisoDesfecho(recusada), "O serviço recusou a senha; pontuação guardada");
    EXPECT_EQ(lerFila(fila).pontuacoes.size(), 1u);
    comSenha.senhaMd5 = senha;
    EXPECT_EQ(enviarFila(comSenha).desfecho, DesfechoEnvio::Enviada);
    EXPECT_TRUE(lerFila(fila).pontuacoes.empty());
}

namespace {

TEST_F(FilaTorneio, TheGamesPasswordGoesToAClosedTournamentButNeverInTheClearOffThisMachine) {
    const std::string senha = md5Hex("segredo");
    int fechado = 0;
    {
        BaseSqlite b(base);
        ASSERT_TRUE(b.adicionarJogador(77, "Ana", senha));
        const int64_t agora = static_cast<int64_t>(std::time(nullptr));
        fechado = b.criarTorneio("Taça", 1, agora - 60, agora + 3600, true);
        ASSERT_GT(fechado, 0);
    }
    std::string erro;
    const auto numero = acrescentarFila(fila, {0, 77, 1, fechado, 30}, erro);
    ASSERT_TRUE(numero) << erro;
    TarefaFila t = tarefa("http://192.0.2.1:9/WS/WsAPI.php", *numero);
    t.utilizador = 77;
    t.nomeJogador = "Ana";
    t.senhaMd5 = senha;

    // Plain http to another machine: nothing is sent, the score stays.
    testing::internal::CaptureStdout();
    const ResultadoEnvio longe = enviarFila(t);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "A senha do jogador só segue por https ou para este computador; as pontuações ficam guardadas\n");
    EXPECT_EQ(longe.desfecho, DesfechoEnvio::Guardada);
    EXPECT_EQ(lerFila(fila).pontuacoes.size(), 1u);

    // The local service: the player file's number and password MD5 open the closed tournament.
    Servidor servidor(base);
    ASSERT_FALSE(servidor.endpoint.empty());
    t.endpoint = servidor.endpoint;
    const ResultadoEnvio r = enviarFila(t);
    ASSERT_EQ(r.desfecho, DesfechoEnvio::Enviada) << r.resposta.relatorioFalha;
    ASSERT_EQ(r.resposta.classificacao.size(), 1u);
    EXPECT_EQ(r.resposta.classificacao[0].nome, "Ana");
    EXPECT_TRUE(lerFila(fila).pontuacoes.empty());
}

}  // namespace

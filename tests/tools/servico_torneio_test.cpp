// tests/tools/servico_torneio_test.cpp — the tournament service through the game's own client and
// through raw sockets: rankings, the seeded ids, persistence, hostile requests and a bounded load.
#include "servico_torneio.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base_teste.h"
#include "espera.h"
#include "servico_teste.h"
#include "soapWsApiSoap12Proxy.h"
#include "torneio/torneio.h"

namespace {

namespace fs = std::filesystem;
// The namespace every well-formed request below uses; the wrong-namespace case passes another
// string to setResultados in its place.
const std::string NS = KORVA_TORNEIO_NS;

// A connected loopback socket, closed on every path.
class Ligacao {
  public:
    // Connects at construction; a failed connect only leaves ligada() false, so callers check
    // ligada() before relying on the socket. The port is cast to 16 bits and put in network order,
    // so it must lie in 0..65535.
    explicit Ligacao(int porta) {
        s_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(porta));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ligada_ = ::connect(s_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Ligacao() { ::close(s_); }
    bool ligada() const { return ligada_; }
    // MSG_NOSIGNAL keeps a send to a peer that already closed from raising SIGPIPE and ending the
    // test process; the result is ignored, so a short or failed send shows up only in what receber
    // later returns.
    void enviar(const std::string& bytes) { ::send(s_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Everything received until the peer closes, or until `ms` pass with nothing new.
    std::string receber(int ms = 5000) {
        std::string r;
        char bloco[4096];
        pollfd p{s_, POLLIN, 0};
        // Each poll waits up to ms afresh, so a reply that keeps arriving can take longer than ms
        // in total; a time-out, a poll error, an orderly close (recv returns 0) or a recv error
        // all end the loop with what was gathered so far.
        while (::poll(&p, 1, ms) > 0) {
            const ssize_t n = ::recv(s_, bloco, sizeof bloco, 0);
            if (n <= 0) break;
            r.append(bloco, static_cast<size_t>(n));
        }
        return r;
    }
    // True when the peer closes the connection within `ms`.
    bool fechadaPeloOutro(int ms) {
        pollfd p{s_, POLLIN, 0};
        char c;
        // Readable followed by recv returning 0 or less means the peer closed or errored; if the
        // peer sends a byte instead, that byte is consumed and the result is false.
        return ::poll(&p, 1, ms) > 0 && ::recv(s_, &c, 1, 0) <= 0;
    }

  private:
    int s_ = -1;
    bool ligada_ = false;
};

// Content-Length is the real body size, and Connection: close asks the server to close after
// replying, so receber can end on that close instead of waiting out its own time-out.
std::string pedidoHttp(const std::string& corpo, const std::string& caminho = CAMINHO_SERVICO) {
    return "POST " + caminho +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
           "Content-Length: " +
           std::to_string(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
}

// Wraps a body in a SOAP 1.2 envelope; the SOAP 1.1 case below builds its own envelope instead of
// calling this.
std::string envelope(const std::string& corpo) {
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>" +
           corpo + "</e:Body></e:Envelope>";
}

// Plain concatenation with no escaping, so callers can put malformed or extra XML into any
// argument; extra lands after pontuacao, just before the closing tag, and mapa is always 1.
std::string setResultados(const std::string& utilizador, const std::string& torneio,
                          const std::string& pontuacao, const std::string& extra = "",
                          const std::string& ns = NS) {
    return "<r:setResultados xmlns:r=\"" + ns + "\"><r:utilizador>" + utilizador +
           "</r:utilizador><r:mapa>1</r:mapa>" + "<r:torneio>" + torneio + "</r:torneio><r:pontuacao>" +
           pontuacao + "</r:pontuacao>" + extra + "</r:setResultados>";
}

// Every case runs on both stores: a SQLite file and a PostgreSQL database.
class ServicoTorneioTest : public TesteEmCadaBase {
  protected:
    // Short time-outs so that slow-connection cases take seconds, not tens of seconds.
    ConfiguracaoServico configuracao(int maximoLigacoes = 32, int tempoLimiteS = 1) {
        ConfiguracaoServico c;
        // Port 0 lets the system pick a free port, which the tests read back through porta() or
        // endpoint().
        c.porta = 0;
        c.ficheiroBase = armazem->destino();
        c.maximoLigacoes = maximoLigacoes;
        c.tempoLimiteS = tempoLimiteS;
        // tempoTotalS stays one second above tempoLimiteS: 2 s with the default 1 s, 4 s in the
        // slow-connection case's 3 s.
        c.tempoTotalS = tempoLimiteS + 1;
        // The cases here come from one address: the per-address limits have tests of their own.
        c.maximoPorEndereco = maximoLigacoes;
        // With this at 0, the load case below still expects all 320 submissions from this one
        // address to be accepted.
        c.submissoesPorMinuto = 0;
        return c;
    }
    // A fresh client per call, so every submission opens its own exchange and the load case's
    // threads share no client.
    static RespostaTorneio enviar(const std::string& endpoint, double pontuacao) {
        auto cliente = criarClienteTorneio(endpoint);
        return submeterResultados(cliente.get(), pontuacao);
    }
};

// Rows read as time, name and position: the seeded user 1 shows as Jogador, unknown user 77 has an
// empty name, the two tied 12.00 times share position 1 and 20.00 takes position 3.
TEST_P(ServicoTorneioTest, RankingIsBestTimeFirstWithTheSeededPlayerAndTournament) {
    ServicoTeste s(configuracao());
    EXPECT_EQ(enviar(s.endpoint(), 30).linhas, std::vector<std::string>{"   30.00 Jogador 1"});
    enviar(s.endpoint(), 12);
    // A player the service does not know: the row has no name.
    Ligacao estranho(s.servico.porta());
    // enviar takes no user, so a raw request is how a different user id reaches the service.
    estranho.enviar(pedidoHttp(envelope(setResultados("77", "1", "20"))));
    EXPECT_NE(estranho.receber().find("200 OK"), std::string::npos);
    const RespostaTorneio r = enviar(s.endpoint(), 12);
    ASSERT_TRUE(r.sucesso) << r.relatorioFalha;
    EXPECT_EQ(r.linhas, (std::vector<std::string>{"   12.00 Jogador 1", "   12.00 Jogador 1", "   20.00  3",
                                                  "   30.00 Jogador 4"}));
}

TEST_P(ServicoTorneioTest, RankingShowsTheBestTenAndAlwaysTheNewScore) {
    ServicoTeste s(configuracao());
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(enviar(s.endpoint(), i).sucesso);
    // After twelve scores 1..12, a 100 is outside the best ten, so the reply is those ten
    // (positions 1..10) plus the new score's own row at position 13: eleven rows.
    const RespostaTorneio fraca = enviar(s.endpoint(), 100);
    ASSERT_EQ(fraca.linhas.size(), 11u);
    EXPECT_EQ(fraca.linhas.front(), "    1.00 Jogador 1");
    EXPECT_EQ(fraca.linhas[9], "   10.00 Jogador 10");
    EXPECT_EQ(fraca.linhas.back(), "  100.00 Jogador 13");
    EXPECT_EQ(enviar(s.endpoint(), 5).linhas.size(), 10u);  // among the best ten: no extra row
}

// The game sends 0 when it ends before a second of driving or bay time has passed: a score like any
// other, stored and ranked first.
TEST_P(ServicoTorneioTest, AZeroScoreIsStoredAndRankedFirst) {
    ServicoTeste s(configuracao());
    ASSERT_TRUE(enviar(s.endpoint(), 30).sucesso);
    const RespostaTorneio zero = enviar(s.endpoint(), 0);
    ASSERT_TRUE(zero.sucesso) << zero.relatorioFalha;
    EXPECT_EQ(zero.linhas, (std::vector<std::string>{"    0.00 Jogador 1", "   30.00 Jogador 2"}));
    // Both the 30 and the 0 are counted, so a zero score is kept, not dropped as empty.
    EXPECT_EQ(s.servico.base().numeroResultados(), 2);
}

TEST_P(ServicoTorneioTest, AnsweredScoresSurviveARestart) {
    {
        ServicoTeste s(configuracao());
        for (double p : {40.0, 25.0, 60.0}) ASSERT_TRUE(enviar(s.endpoint(), p).sucesso);
    }
    // The inner scope destroyed the first service, stopping its thread, before this one opens the
    // same store; the 50 sent now must rank among the three scores kept from before.
    ServicoTeste s(configuracao());
    const RespostaTorneio r = enviar(s.endpoint(), 50);
    EXPECT_EQ(r.linhas, (std::vector<std::string>{"   25.00 Jogador 1", "   40.00 Jogador 2",
                                                  "   50.00 Jogador 3", "   60.00 Jogador 4"}));
    EXPECT_EQ(s.servico.base().numeroResultados(), 4);
}

TEST_P(ServicoTorneioTest, LoginAndTournamentListThroughTheProxy) {
    ServicoTeste s(configuracao());
    // Setting a password first gives the raw-bytes check below something to look for.
    ASSERT_TRUE(s.servico.base().definirSenha(1, "5F9706BFAF87B74CDA08AE7B830DC6D0"));  // md5("password")
    {
        // What a login accepts is kept only as a salted hash: no file of the database (the write-ahead log
        // included) holds the MD5 itself, though the hash is there.
        std::string bytes;
        // PostgreSQL keeps its data outside pasta, so the senha column is fetched through SQL; on
        // both stores every file in pasta is then read byte for byte.
        if (GetParam() == TipoBase::postgres)
            bytes = armazem->sql("SELECT string_agg(senha, ' ') FROM jogadores");
        for (const auto& ficheiro : fs::directory_iterator(pasta)) {
            std::ifstream f(ficheiro.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        // Both letter cases are searched, since the hash was given in upper case but could be
        // stored normalised.
        EXPECT_EQ(bytes.find("5f4dcc3b5aa765d61d8327deb882cf99"), std::string::npos);
        EXPECT_EQ(bytes.find("5F9706BFAF87B74CDA08AE7B830DC6D0"), std::string::npos);
        // The stored form must still be there, so an empty or unwritten store cannot pass this
        // check.
        EXPECT_NE(bytes.find("$y$"), std::string::npos);
    }
    auto cliente = criarClienteTorneio(s.endpoint());
    WsApiSoap12Proxy& proxy = cliente->proxy();

    _ns1__getTorneio pedidoTorneios;
    pedidoTorneios.utilizador = 1;
    pedidoTorneios.mapa = 1;
    _ns1__getTorneioResponse torneios;
    // Exactly one tournament is expected: the one the store is seeded with.
    ASSERT_EQ(proxy.getTorneio(&pedidoTorneios, torneios), SOAP_OK);
    ASSERT_NE(torneios.getTorneioResult, nullptr);
    ASSERT_EQ(torneios.getTorneioResult->__sizeTorneio, 1);
    const ns1__Torneio* t = torneios.getTorneioResult->Torneio[0];
    EXPECT_EQ(t->Id, 1);
    EXPECT_STREQ(t->Nome, "Torneio Korva");
    EXPECT_EQ(t->DataInicio, 1767225600);  // 2026-01-01T00:00:00Z

    // Only user 1 with the right hash gets 1, and it is sent in lower case though definirSenha got
    // upper case, so the comparison ignores letter case; a wrong hash, no hash and the right hash
    // under user 2 all get 0.
    const struct {
        int utilizador;
        const char* md5;
        int resultado;
    } casos[] = {{1, "5f4dcc3b5aa765d61d8327deb882cf99", 1},
                 {1, "00000000000000000000000000000000", 0},
                 {1, nullptr, 0},
                 {2, "5f4dcc3b5aa765d61d8327deb882cf99", 0}};
    for (const auto& caso : casos) {
        _ns1__login pedido;
        pedido.utilizador = caso.utilizador;
        // md5 owns the characters so md5password points into a live, writable buffer for the call;
        // the null case passes nullptr through.
        std::string md5 = caso.md5 ? caso.md5 : "";
        pedido.md5password = caso.md5 ? md5.data() : nullptr;
        _ns1__loginResponse resposta;
        ASSERT_EQ(proxy.login(&pedido, resposta), SOAP_OK);
        EXPECT_EQ(resposta.loginResult, caso.resultado) << caso.utilizador << " " << md5;
    }
}

TEST_P(ServicoTorneioTest, HostileRequestsGetAFaultOrAClosedConnectionAndStoreNothing) {
    ServicoTeste s(configuracao());
    ServicoTorneio* servico = &s.servico;
    const std::string valido = envelope(setResultados("1", "1", "10"));
    const struct {
        const char* nome;
        std::string bytes;
        const char* esperado;  // in the reply; "" = anything but a success (a closed connection, an error)
    } casos[] = {
        {"malformed XML", pedidoHttp(envelope("<r:setResultados xmlns:r=\"" + NS + "\"><r:mapa>")),
         "SOAP-ENV:Fault"},
        {"not XML", pedidoHttp("pontuacao=10"), ""},
        {"wrong namespace", pedidoHttp(envelope(setResultados("1", "1", "10", "", "http://outro/"))),
         "not implemented"},
        {"missing element",
         pedidoHttp(envelope("<r:setResultados xmlns:r=\"" + NS +
                             "\"><r:utilizador>1</r:utilizador><r:mapa>1</r:mapa>"
                             "<r:pontuacao>10</r:pontuacao></r:setResultados>")),
         "occurrence constraint"},
        {"extra element", pedidoHttp(envelope(setResultados("1", "1", "10", "<r:bonus>5</r:bonus>"))),
         "mismatch"},
        {"score not a number", pedidoHttp(envelope(setResultados("1", "1", "NaN"))), "pontua"},
        {"negative score", pedidoHttp(envelope(setResultados("1", "1", "-3"))), "pontua"},
        {"infinite score", pedidoHttp(envelope(setResultados("1", "1", "INF"))), "SOAP-ENV:Fault"},
        {"minus infinite score", pedidoHttp(envelope(setResultados("1", "1", "-INF"))), "SOAP-ENV:Fault"},
        {"score not numeric", pedidoHttp(envelope(setResultados("1", "1", "dez"))), "SOAP-ENV:Fault"},
        {"unknown tournament", pedidoHttp(envelope(setResultados("1", "999", "10"))), "Torneio desconhecido"},
        {"SOAP 1.1 envelope",
         pedidoHttp("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" +
                    setResultados("1", "1", "10") + "</s:Body></s:Envelope>"),
         ""},
        {"other path", pedidoHttp(valido, "/admin"), "404"},
        {"GET", "GET /WS/WsAPI.php HTTP/1.1\r\nHost: x\r\n\r\n", "405"},
        {"oversize body", pedidoHttp(envelope(setResultados("1", "1", "10", std::string(100000, ' ')))), ""},
        {"body shorter than announced",
         "POST /WS/WsAPI.php HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n" + valido.substr(0, 100),
         ""},
        {"not HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), ""},
    };
    // Each case gets its own connection and reads for up to 4 s; a non-empty esperado must appear
    // in the reply, an empty one only rules out 200 OK.
    for (const auto& caso : casos) {
        Ligacao ligacao(servico->porta());
        ASSERT_TRUE(ligacao.ligada());
        ligacao.enviar(caso.bytes);
        // 4 s is longer than the default configuration's 1 s limit and 2 s total, leaving the
        // service time to answer or close a stalled case before this read gives up.
        const std::string resposta = ligacao.receber(4000);
        if (*caso.esperado)
            EXPECT_NE(resposta.find(caso.esperado), std::string::npos) << caso.nome << ":\n" << resposta;
        else
            EXPECT_EQ(resposta.find("200 OK"), std::string::npos) << caso.nome << ":\n" << resposta;
        // Checked after every case, so no hostile request may store a result, even one that was
        // answered.
        EXPECT_EQ(servico->base().numeroResultados(), 0) << caso.nome;
    }
    // Still serving, and the valid request stores exactly one result.
    EXPECT_TRUE(enviar(s.endpoint(), 10).sucesso);
    // Exactly one: the final valid submission was stored once and none of the cases added
    // anything.
    EXPECT_EQ(servico->base().numeroResultados(), 1);
}

TEST_P(ServicoTorneioTest, SlowAndHalfOpenConnectionsAreClosedAndOthersStillServed) {
    ServicoTeste s(configuracao(4, 3));  // long enough for the idle ones to still hold their slots below
    std::vector<std::unique_ptr<Ligacao>> lentas;
    // Four idle connections fill all four slots: even ones send nothing, odd ones half a header,
    // so both a silent and a half-sent request are held.
    for (int i = 0; i < 4; ++i) {
        lentas.push_back(std::make_unique<Ligacao>(s.servico.porta()));
        if (i % 2)
            lentas.back()->enviar("POST /WS/WsAPI.php HTTP/1.1\r\nHost: x\r\nContent-Le");  // half a head
    }
    // Waits until the service has taken all four, so the next request surely finds every slot in
    // use.
    ASSERT_TRUE(esperarQue([&] { return s.servico.ligacoesAbertas() == 4; }));
    // Every slot is taken: one more connection is refused at once, not queued forever.
    const RespostaTorneio cheia = enviar(s.endpoint(), 10);
    EXPECT_FALSE(cheia.sucesso);
    EXPECT_NE(cheia.relatorioFalha.find("503"), std::string::npos) << cheia.relatorioFalha;
    EXPECT_GE(s.servico.recusadas(), 1);
    // The service's time-outs close the idle ones, and then the slots are free again.
    for (auto& l : lentas) EXPECT_TRUE(l->fechadaPeloOutro(10000));
    EXPECT_TRUE(esperarQue([&] { return s.servico.ligacoesAbertas() == 0; }));
    EXPECT_TRUE(enviar(s.endpoint(), 10).sucesso);
    // Only the last submission counts: the refused one stored nothing.
    EXPECT_EQ(s.servico.base().numeroResultados(), 1);
}

TEST_P(ServicoTorneioTest, LoadFromSeveralClientsLosesNoSubmission) {
    ServicoTeste s(configuracao());
    // 8 threads of 40 give 320 submissions, each with a distinct score 1 + 1000*f + i, e.g. thread
    // 2, i 5 gives 2006; the lowest is 1.
    constexpr int FIOS = 8, POR_FIO = 40;
    std::atomic<int> aceites{0};
    std::vector<std::thread> clientes;
    for (int f = 0; f < FIOS; ++f) {
        clientes.emplace_back([&, f] {
            for (int i = 0; i < POR_FIO; ++i) {
                if (enviar(s.endpoint(), 1 + 1000 * f + i).sucesso) aceites.fetch_add(1);
            }
        });
    }
    for (auto& c : clientes) c.join();
    EXPECT_EQ(aceites.load(), FIOS * POR_FIO);
    EXPECT_EQ(s.servico.base().numeroResultados(), FIOS * POR_FIO);
    // 0.5 is below every load score, whose lowest is 1, so it must come first.
    const RespostaTorneio depois = enviar(s.endpoint(), 0.5);
    ASSERT_TRUE(depois.sucesso);
    EXPECT_EQ(depois.linhas.front(), "    0.50 Jogador 1");
}

// Every case runs once per store, each run named by nomeTipoBase.
INSTANTIATE_TEST_SUITE_P(Bases, ServicoTorneioTest, ::testing::Values(TipoBase::sqlite, TipoBase::postgres),
                         nomeTipoBase);

}  // namespace

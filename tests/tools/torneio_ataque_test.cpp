// tests/tools/torneio_ataque_test.cpp — the tournament service as an attacker on the LAN tries it, on
// loopback with several 127.0.0.x addresses: slow connections, forged and guessed credentials, floods,
// hostile database files; and closed tournaments as honest players use them, over HTTP and TLS.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base_sqlite.h"
#include "base_teste.h"
#include "espera.h"
#include "servico_teste.h"
#include "servico_torneio.h"
#include "soapWsApiSoap12Proxy.h"
#include "torneio/torneio.h"

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
// Namespace that the hand-built envelopes below put on their operation elements. Raw requests from
// pedirDe must name the same operations that the client from criarClienteTorneio calls.
const std::string NS = KORVA_TORNEIO_NS;

// A socket from `origem` (a 127.0.0.x address) to the service on 127.0.0.1; -1 when it cannot connect.
int ligarDe(const char* origem, int porta) {
    // SOCK_CLOEXEC keeps this descriptor out of any program the test process starts with exec,
    // such as the openssl command in the TLS case.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zero-initialised, so sin_port is 0 when binding: the kernel picks a free source port and
    // only the source address is fixed. That is how one process shows up on loopback as many
    // 127.0.0.x clients.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, origem, &a.sin_addr);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    // The same struct is reused for the destination: the port is set here and the address is
    // overwritten on the next line.
    a.sin_port = htons(static_cast<uint16_t>(porta));
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    // A refused or failed connect gives -1 with the socket closed. The slow-connection thread
    // simply tries again on its next pass.
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// One whole request from `origem`, and everything the service answers until it closes (or 5 s pass).
std::string pedirDe(const char* origem, int porta, const std::string& bytes) {
    // With no connection the answer is "", so every find() a caller makes on it misses and the
    // expectation fails.
    const int s = ligarDe(origem, porta);
    if (s < 0) return "";
    ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string r;
    char bloco[4096];
    pollfd p{s, POLLIN, 0};
    // The 5000 ms limit applies to each wait, not to the whole read. An answer that keeps
    // trickling in can take longer in total. The loop ends on close (recv 0), on error, or on 5 s
    // of silence.
    while (::poll(&p, 1, 5000) > 0) {
        const ssize_t n = ::recv(s, bloco, sizeof bloco, 0);
        if (n <= 0) break;
        r.append(bloco, static_cast<size_t>(n));
    }
    ::close(s);
    return r;
}

// A complete POST with an exact Content-Length and Connection: close, so the service closes after
// answering and pedirDe's read-until-close returns promptly. Cases about the head itself build
// their bytes by hand instead.
std::string pedidoHttp(const std::string& corpo) {
    return "POST /WS/WsAPI.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n"
           "Content-Length: " +
           std::to_string(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
}

// corpo is placed in the SOAP 1.2 body as it stands, with no escaping. Callers can therefore send
// character references, CDATA or odd numbers verbatim.
std::string envelope(const std::string& corpo) {
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>" +
           corpo + "</e:Body></e:Envelope>";
}

// md5 goes into the request as given and is not hashed here. The flood case passes md5Hex of each
// guess.
std::string login(int utilizador, const std::string& md5) {
    return envelope("<r:login xmlns:r=\"" + NS + "\"><r:utilizador>" + std::to_string(utilizador) +
                    "</r:utilizador><r:md5password>" + md5 + "</r:md5password></r:login>");
}

// The score is a string, not a double, so malformed or unusual spellings reach the service byte
// for byte.
std::string setResultados(int utilizador, int mapa, int torneio, const std::string& pontuacao) {
    return envelope("<r:setResultados xmlns:r=\"" + NS + "\"><r:utilizador>" + std::to_string(utilizador) +
                    "</r:utilizador><r:mapa>" + std::to_string(mapa) + "</r:mapa><r:torneio>" +
                    std::to_string(torneio) + "</r:torneio><r:pontuacao>" + pontuacao +
                    "</r:pontuacao></r:setResultados>");
}

// Seconds as a double, for the 0.5 s and 1.0 s bounds and for printf.
double segundos(Relogio::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Fixture shared by every case. Each case gets a fresh folder, and by default a SQLite file in it.
class TorneioAtaqueTest : public ::testing::Test {
  protected:
    // The process id in the name gives each test process its own folder, removed before and after
    // each case.
    fs::path pasta = fs::temp_directory_path() / ("korva_ataque_" + std::to_string(::getpid()));
    // Stays 0 until prepararJogadores runs; enviarComo sends to it when no tournament is named.
    int fechado = 0;  // a closed tournament on map 3, running now

    void SetUp() override {
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }

    // When null, configuracao points the service at pasta/torneio.db; the file-permission case
    // depends on that name.
    std::unique_ptr<BaseTeste> armazem;  // set by the cases that run on both stores

    // Port 0 lets the service pick a free port; cases read it back through s.servico.porta() or
    // s.endpoint().
    ConfiguracaoServico configuracao() {
        ConfiguracaoServico c;
        c.porta = 0;
        c.ficheiroBase = armazem ? armazem->destino() : (pasta / "torneio.db").string();
        return c;
    }
    // Players 2 (Ana), 3 (Bruno) and 4 (Carla) with passwords "senha-N", and the closed tournament.
    void prepararJogadores(BaseTorneio& base) {
        // Each password is stored as md5Hex("senha-N"), so player 2's is md5Hex("senha-2").
        for (const auto& [id, nome] : {std::pair{2, "Ana"}, {3, "Bruno"}, {4, "Carla"}})
            ASSERT_TRUE(base.adicionarJogador(id, nome, md5Hex("senha-" + std::to_string(id))));
        const int64_t agora = static_cast<int64_t>(std::time(nullptr));
        // The window runs from an hour ago to an hour ahead, so it is open for the whole case. Map
        // 3 matches enviarComo's default map.
        fechado = base.criarTorneio("Taça da LAN", 3, agora - 3600, agora + 3600, true);
    }
    // A fresh client per call, so no credentials carry from one call to the next. senha null means
    // no credentials; torneio -1 means the fixture's closed tournament.
    RespostaTorneio enviarComo(const std::string& endpoint, int utilizador, const char* senha,
                               double pontuacao, int mapa = 3, int torneio = -1) {
        auto cliente = criarClienteTorneio(endpoint);
        if (senha) cliente->definirCredenciais(utilizador, senha);
        Submissao s;
        s.utilizador = utilizador;
        s.mapa = mapa;
        s.torneio = torneio < 0 ? fechado : torneio;
        s.pontuacao = pontuacao;
        return submeterResultados(cliente.get(), s);
    }
};

// The cases whose rules live in the store run on a SQLite file and on a PostgreSQL database.
class TorneioAtaqueBasesTest : public TorneioAtaqueTest, public ::testing::WithParamInterface<TipoBase> {
  protected:
    // Checked first, so a run without PostgreSQL skips before any folder or store is made.
    void SetUp() override {
        SALTAR_SEM_POSTGRES(GetParam());
        TorneioAtaqueTest::SetUp();
        armazem = std::make_unique<BaseTeste>(GetParam(), pasta);
    }
    // The store is released before the folder is removed, since it may still hold files there.
    void TearDown() override {
        armazem.reset();
        TorneioAtaqueTest::TearDown();
    }
};

TEST_F(TorneioAtaqueTest, SixtyFourSlowConnectionsFromOneAddressNeverDelayAnotherPastOneSecond) {
    ServicoTeste s(configuracao());
    const int porta = s.servico.porta();
    // Set by the main thread once the honest loop ends; the slow-connection thread checks it each
    // pass.
    std::atomic<bool> fim{false};
    std::atomic<long> ligacoesLentas{0};
    // 64 connections from 127.0.0.2 that send a byte of a request head every 500 ms (or nothing), each
    // reopened as soon as the service closes or refuses it.
    std::thread atacante([&] {
        // One slot per slow connection; -1 means not connected now.
        std::vector<int> lentas(64, -1);
        auto ultimoByte = Relogio::now();
        while (!fim.load()) {
            for (int& l : lentas) {
                if (l >= 0) {
                    pollfd p{l, POLLIN, 0};
                    char c[512];
                    // A readable socket whose recv gives 0 or an error was closed or refused by
                    // the service, so it is dropped and reopened just below. A positive read only
                    // drains bytes and keeps the connection.
                    if (::poll(&p, 1, 0) > 0 && ::recv(l, c, sizeof c, MSG_DONTWAIT) <= 0) {
                        ::close(l);
                        l = -1;
                    }
                }
                // A slot reopens in the same pass in which it emptied; only connects that succeed
                // are counted.
                if (l < 0 && (l = ligarDe("127.0.0.2", porta)) >= 0) ligacoesLentas.fetch_add(1);
            }
            // Every 500 ms, only the even slots get one more byte of a head. Half trickle a
            // request and half send nothing at all, so both kinds of idle connection are covered.
            if (Relogio::now() - ultimoByte > std::chrono::milliseconds(500)) {
                for (size_t i = 0; i < lentas.size(); i += 2)
                    if (lentas[i] >= 0) ::send(lentas[i], "P", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                ultimoByte = Relogio::now();
            }
            // 5 ms between passes keeps the thread from spinning while it still notices closures
            // quickly.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (int l : lentas)
            if (l >= 0) ::close(l);
    });
    // The slow ones hold every slot their address may have: the service has begun refusing them.
    EXPECT_TRUE(esperarQue([&] { return s.servico.recusadas() > 0; }));
    // The honest player on 127.0.0.1: every submission answered within 1 s, for longer than the
    // service's whole-request deadline (so the slow ones are closed and reopened meanwhile).
    double pior = 0;
    // Counts honest submissions; it must equal the stored rows at the end, since the slow
    // connections never complete a request.
    int respondidas = 0;
    const auto inicio = Relogio::now();
    while (Relogio::now() - inicio < std::chrono::seconds(8)) {
        const auto antes = Relogio::now();
        auto cliente = criarClienteTorneio(s.endpoint());
        // Score 30 on the open tournament via the helper overload, with no credentials.
        const RespostaTorneio r = submeterResultados(cliente.get(), 30);
        const double tempo = segundos(Relogio::now() - antes);
        pior = std::max(pior, tempo);
        EXPECT_TRUE(r.sucesso) << r.relatorioFalha;
        // The bound applies to each request, not the average; the message names the request by its
        // index.
        EXPECT_LT(tempo, 1.0) << "pedido " << respondidas;
        ++respondidas;
        // With a 250 ms pause and up to 1 s per answer, the 8 s loop makes between about 6 and 32
        // submissions.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    fim.store(true);
    atacante.join();
    std::printf("%d honest submissions, slowest %.3f s; %ld slow connections opened, %ld refused\n",
                respondidas, pior, ligacoesLentas.load(), s.servico.recusadas());
    // More than 64 opened means at least one slot was closed by the service and reopened.
    EXPECT_GT(ligacoesLentas.load(), 64);  // the slow ones were closed and came back
    EXPECT_GT(s.servico.recusadas(), 0);
    // Equality shows each honest submission was stored exactly once and nothing from the slow
    // connections was stored.
    EXPECT_EQ(s.servico.base().numeroResultados(), respondidas);
}

// With every slot taken, a newcomer from another address gets in by evicting one connection.
TEST_F(TorneioAtaqueTest, AFullServiceClosesAConnectionOfTheAddressHoldingTheMost) {
    ConfiguracaoServico c = configuracao();
    c.maximoLigacoes = 8;
    c.maximoPorEndereco = 8;  // one address may take every slot when nobody else wants one
    ServicoTeste s(c);
    std::vector<int> lentas;
    for (int i = 0; i < 8; ++i) lentas.push_back(ligarDe("127.0.0.2", s.servico.porta()));
    // Waits until the service itself counts all 8 as open, not only until the connects return.
    ASSERT_TRUE(esperarQue([&] { return s.servico.ligacoesAbertas() == 8; }));  // the service is full
    const auto antes = Relogio::now();
    auto cliente = criarClienteTorneio(s.endpoint());
    const RespostaTorneio r = submeterResultados(cliente.get(), 30);
    EXPECT_TRUE(r.sucesso) << r.relatorioFalha;
    EXPECT_LT(segundos(Relogio::now() - antes), 1.0);
    int fechadas = 0;
    for (int l : lentas) {
        pollfd p{l, POLLIN, 0};
        char ch;
        // A closed connection polls readable and recv gives 0 or an error; MSG_DONTWAIT keeps a
        // still-open one from blocking.
        if (::poll(&p, 1, 0) > 0 && ::recv(l, &ch, 1, MSG_DONTWAIT) <= 0) ++fechadas;
        ::close(l);
    }
    // Exactly one closed: the service made room for one newcomer rather than dropping the whole
    // address.
    EXPECT_EQ(fechadas, 1);
}

// Runs on both stores, since credential and ban rules are enforced through the store.
TEST_P(TorneioAtaqueBasesTest, ClosedTournamentTakesOnlyTheNamedPlayersValidCredentials) {
    ServicoTeste s(configuracao());
    prepararJogadores(s.servico.base());
    const std::string e = s.endpoint();
    // The cases run in order on one store; only the last is accepted, so every earlier one must
    // leave the count at 0.
    const struct {
        const char* nome;
        int utilizador;
        const char* senha;  // null: no credentials
        int mapa;
        const char* falha;  // "" = accepted
    } casos[] = {
        {"no credentials", 2, nullptr, 3, "são precisas as credenciais"},
        {"wrong password", 2, "senha-3", 3, "Credenciais inválidas"},
        {"unknown player", 9, "senha-9", 3, "Credenciais inválidas"},
        {"the game's player 1 (no password)", 1, "x", 3, "Credenciais inválidas"},
        {"wrong map", 2, "senha-2", 1, "O mapa não é o do torneio"},
        {"right credentials", 2, "senha-2", 3, ""},
    };
    for (const auto& caso : casos) {
        const RespostaTorneio r = enviarComo(e, caso.utilizador, caso.senha, 50, caso.mapa);
        // A non-empty falha means the case must be refused with that text in the fault.
        if (*caso.falha) {
            EXPECT_FALSE(r.sucesso) << caso.nome;
            EXPECT_NE(r.relatorioFalha.find(caso.falha), std::string::npos)
                << caso.nome << ": " << r.relatorioFalha;
            // Holds only because the single accepted case comes last in the table.
            EXPECT_EQ(s.servico.base().numeroResultados(), 0) << caso.nome;
        } else {
            EXPECT_TRUE(r.sucesso) << caso.nome << ": " << r.relatorioFalha;
            // 1: the accepted case stored its row and no earlier refusal stored one.
            EXPECT_EQ(s.servico.base().numeroResultados(), 1) << caso.nome;
        }
    }
    // Ana's credentials naming Bruno: refused.
    {
        auto cliente = criarClienteTorneio(e);
        cliente->definirCredenciais(2, "senha-2");
        // The credentials are player 2's, but the submission names player 3 on the closed
        // tournament.
        Submissao forjada{3, 3, fechado, 1};
        const RespostaTorneio r = submeterResultados(cliente.get(), forjada);
        EXPECT_NE(r.relatorioFalha.find("não são do jogador indicado"), std::string::npos)
            << r.relatorioFalha;
    }
    // The game sends the password's MD5 (its player file keeps no more): taken as the password; a wrong
    // MD5 is not.
    EXPECT_FALSE(enviarComo(e, 2, md5Hex("senha-3").c_str(), 45).sucesso);
    // The MD5 of the right password is accepted just like the password itself.
    const RespostaTorneio md5 = enviarComo(e, 2, md5Hex("senha-2").c_str(), 45);
    EXPECT_TRUE(md5.sucesso) << md5.relatorioFalha;
    // 2: the accepted table case plus this one; the wrong MD5 just before stored nothing.
    EXPECT_EQ(s.servico.base().numeroResultados(), 2);
    // A banned player is refused with right credentials.
    ASSERT_TRUE(s.servico.base().banir(4, true));
    EXPECT_FALSE(enviarComo(e, 4, "senha-4", 10).sucesso);
    // Still 2: the banned player's right credentials stored nothing.
    EXPECT_EQ(s.servico.base().numeroResultados(), 2);
}

// Connections are served one after another on kept toolkit contexts: one carries nothing into the next
// (a player's credentials, a GET's content type). The pauses let each connection's thread go back to the
// pool, so the same thread serves them all.
TEST_F(TorneioAtaqueTest, AConnectionInheritsNothingFromTheOneBefore) {
    // Each connection's state must not leak into the next one on the same pooled context.
    ServicoTeste s(configuracao());
    prepararJogadores(s.servico.base());
    const int porta = s.servico.porta();
    // 30 ms gives the serving thread time to return to the pool before the next connection.
    const auto pausa = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    // Three rounds of four connections, so each kind follows every other at least once.
    for (int volta = 0; volta < 3; ++volta) {
        const RespostaTorneio ana = enviarComo(s.endpoint(), 2, "senha-2", 30 + volta);
        EXPECT_TRUE(ana.sucesso) << ana.relatorioFalha;
        pausa();
        const std::string semCredenciais =
            pedirDe("127.0.0.1", porta, pedidoHttp(setResultados(2, 3, fechado, "20")));
        EXPECT_NE(semCredenciais.find("são precisas as credenciais"), std::string::npos) << semCredenciais;
        pausa();
        // A GET for the WSDL, answered as text/xml.
        const std::string wsdl = pedirDe("127.0.0.1", porta,
                                         "GET /WS/WsAPI.php?wsdl HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                         "Connection: close\r\n\r\n");
        EXPECT_NE(wsdl.find("Content-Type: text/xml"), std::string::npos) << wsdl.substr(0, 300);
        pausa();
        // Player 1 on open tournament 1, after the GET; the answer must be a SOAP content type
        // again, not the leftover text/xml.
        const std::string aberto = pedirDe("127.0.0.1", porta, pedidoHttp(setResultados(1, 1, 1, "50")));
        EXPECT_NE(aberto.find("Content-Type: application/soap+xml"), std::string::npos)
            << aberto.substr(0, 300);
        EXPECT_NE(aberto.find("Classificacao"), std::string::npos) << aberto.substr(0, 600);
        pausa();
    }
    // 6: Ana's three closed-tournament rows plus three open ones; the requests without credentials
    // stored nothing.
    EXPECT_EQ(s.servico.base().numeroResultados(), 6);
}

// Lower scores rank higher, each player appears once at their best, and ranks are positions among
// players.
TEST_P(TorneioAtaqueBasesTest, ClosedRankingShowsEachPlayersBestOnceWithTheirName) {
    ServicoTeste s(configuracao());
    prepararJogadores(s.servico.base());
    const std::string e = s.endpoint();
    // Ana floods ten quick times; Bruno's and Carla's rows stay in the ranking.
    ASSERT_TRUE(enviarComo(e, 3, "senha-3", 40).sucesso);
    ASSERT_TRUE(enviarComo(e, 4, "senha-4", 45).sucesso);
    // Ana sends 20 to 29; her best, 20, is her only row, not ten rows pushing the others out.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(enviarComo(e, 2, "senha-2", 20 + i).sucesso);
    const RespostaTorneio bruno = enviarComo(e, 3, "senha-3", 60);
    ASSERT_TRUE(bruno.sucesso) << bruno.relatorioFalha;
    // Bruno's 60 is worse than his 40, so his row stays at 40. Three rows: Ana 20 first, Bruno 40
    // second, Carla 45 third.
    EXPECT_EQ(bruno.linhas,
              (std::vector<std::string>{"   20.00 Ana 1", "   40.00 Bruno 2", "   45.00 Carla 3"}));
}

TEST_P(TorneioAtaqueBasesTest, TournamentOutsideItsDatesRefusesSubmissions) {
    ServicoTeste s(configuracao());
    BaseTorneio& base = s.servico.base();
    const int64_t agora = static_cast<int64_t>(std::time(nullptr));
    // Open tournaments (false) whose windows ended an hour ago or begin in an hour.
    const int passado = base.criarTorneio("Acabou", 1, agora - 7200, agora - 3600, false);
    const int futuro = base.criarTorneio("Ainda não", 1, agora + 3600, agora + 7200, false);
    for (int t : {passado, futuro}) {
        // Player 1 with no credentials on map 1: open tournaments need none, so only the dates can
        // cause the refusal.
        const RespostaTorneio r = enviarComo(s.endpoint(), 1, nullptr, 10, 1, t);
        EXPECT_NE(r.relatorioFalha.find("não está a decorrer"), std::string::npos) << r.relatorioFalha;
    }
    EXPECT_EQ(base.numeroResultados(), 0);
}

// A banned player's result is refused in an open tournament too, with the reason, and nothing is stored.
TEST_P(TorneioAtaqueBasesTest, ABannedPlayersResultIsRefusedWithTheReason) {
    ServicoTeste s(configuracao());
    BaseTorneio& base = s.servico.base();
    ASSERT_TRUE(base.adicionarJogador(7, "Vera", md5Hex("senha-7")));
    // Accepted before the ban; this row is the 1 counted afterwards.
    ASSERT_TRUE(enviarComo(s.endpoint(), 7, nullptr, 30, 1, 1).sucesso);
    ASSERT_TRUE(base.banir(7, true));
    const RespostaTorneio r = enviarComo(s.endpoint(), 7, nullptr, 20, 1, 1);
    EXPECT_FALSE(r.sucesso);
    EXPECT_NE(r.relatorioFalha.find("Jogador banido"), std::string::npos) << r.relatorioFalha;
    EXPECT_EQ(base.numeroResultados(), 1);
    // An id no tournament has gets its own message rather than a generic fault.
    const RespostaTorneio desconhecido = enviarComo(s.endpoint(), 1, nullptr, 20, 1, 4242);
    EXPECT_NE(desconhecido.relatorioFalha.find("Torneio desconhecido"), std::string::npos)
        << desconhecido.relatorioFalha;
}

TEST_F(TorneioAtaqueTest, ClosedTournamentOverTlsWithASelfSignedCertificate) {
    const fs::path cert = pasta / "cert.pem", chave = pasta / "chave.pem";
    // A one-day self-signed certificate for localhost, with the name also in subjectAltName;
    // -nodes leaves the key unencrypted so the service can load it without a passphrase.
    const std::string gerar =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -addext "
        "subjectAltName=DNS:localhost -keyout " +
        chave.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    // Needs openssl on the PATH; a non-zero status stops the case here.
    ASSERT_EQ(std::system(gerar.c_str()), 0);
    ConfiguracaoServico c = configuracao();
    c.certificadoTls = cert.string();
    c.chaveTls = chave.string();
    ServicoTeste s(c);
    prepararJogadores(s.servico.base());
    const std::string e = s.endpoint("https", "localhost");

    // The client trusts the self-signed certificate as its CA from here on.
    definirCaTorneio(cert.string());
    EXPECT_FALSE(enviarComo(e, 2, nullptr, 30).sucesso);
    EXPECT_FALSE(enviarComo(e, 2, "errada", 30).sucesso);
    const RespostaTorneio certa = enviarComo(e, 2, "senha-2", 30);
    EXPECT_TRUE(certa.sucesso) << certa.relatorioFalha;
    // The only stored row is Ana's 30; the two refused attempts before it stored nothing.
    EXPECT_EQ(certa.linhas, std::vector<std::string>{"   30.00 Ana 1"});
    // Plain HTTP to a TLS port is no request at all.
    EXPECT_FALSE(enviarComo(s.endpoint("http", "localhost"), 2, "senha-2", 30).sucesso);
    // A certificate no trusted CA signed, or one for another host: nothing is sent.
    definirCaTorneio("");
    // With no CA set, verification of the self-signed certificate fails and the fault mentions
    // SSL.
    const RespostaTorneio semCa = enviarComo(e, 2, "senha-2", 30);
    EXPECT_FALSE(semCa.sucesso);
    EXPECT_NE(semCa.relatorioFalha.find("SSL"), std::string::npos) << semCa.relatorioFalha;
    definirCaTorneio(cert.string());
    EXPECT_FALSE(enviarComo(s.endpoint("https", "127.0.0.1"), 2, "senha-2", 30).sucesso);
    // Left with no CA, so later cases start without this certificate.
    definirCaTorneio("");
    // 1: only the correct https submission was stored.
    EXPECT_EQ(s.servico.base().numeroResultados(), 1);
}

TEST_F(TorneioAtaqueTest, CredentialsNeverTravelInTheClearOffThisMachine) {
    // A plain-http endpoint on an address off this machine, with credentials set just below.
    auto cliente = criarClienteTorneio("http://10.255.255.1:8080/WS/WsAPI.php");
    cliente->definirCredenciais(2, "senha-2");
    const auto antes = Relogio::now();
    const RespostaTorneio r = submeterResultados(cliente.get(), 30);
    EXPECT_FALSE(r.sucesso);
    EXPECT_NE(r.relatorioFalha.find("só seguem por https"), std::string::npos) << r.relatorioFalha;
    // Far below any connect timeout, so the refusal happens before a connection is attempted.
    EXPECT_LT(segundos(Relogio::now() - antes), 0.5);  // refused before any connection is tried
    for (const char* local :
         {"http://127.0.0.1:1/", "http://localhost:1/", "http://[::1]:1/", "https://10.0.0.1/"}) {
        ClienteTorneio c(local);
        c.definirCredenciais(2, "x");
        EXPECT_TRUE(c.credenciaisSeguras()) << local;
    }
}

TEST_P(TorneioAtaqueBasesTest, LoginFloodIsLimitedAndAnHonestSubmissionStaysFast) {
    const ConfiguracaoServico c = configuracao();
    ServicoTeste s(c);
    prepararJogadores(s.servico.base());
    const int porta = s.servico.porta();
    std::atomic<bool> fim{false};
    // verificadas counts answers whose login result was 0, a guess actually checked and rejected.
    // recusadas counts answers refused for too many attempts.
    std::atomic<int> verificadas{0}, recusadas{0};
    std::vector<std::thread> atacantes;
    // 31 clients on 31 addresses guessing Ana's password as fast as the service answers.
    for (int i = 0; i < 31; ++i) {
        atacantes.emplace_back([&, i] {
            const std::string origem = "127.0.0." + std::to_string(10 + i);
            for (int n = 0; !fim.load(); ++n) {
                const std::string resposta =
                    pedirDe(origem.c_str(), porta,
                            pedidoHttp(login(2, md5Hex("palpite" + std::to_string(i * 100000 + n)))));
                if (resposta.find("<ns1:loginResult>0<") != std::string::npos) verificadas.fetch_add(1);
                if (resposta.find("Demasiadas tentativas") != std::string::npos) recusadas.fetch_add(1);
            }
        });
    }
    // The flood is in full swing: guesses at Ana are already refused unchecked.
    EXPECT_TRUE(esperarQue([&] { return recusadas.load() > 0; }));
    std::vector<double> tempos;
    for (int i = 0; i < 10; ++i) {
        const auto antes = Relogio::now();
        // Bruno, on the same closed tournament as the targeted Ana, submits ten times with 100 ms
        // gaps.
        const RespostaTorneio r = enviarComo(s.endpoint(), 3, "senha-3", 40 + i);
        tempos.push_back(segundos(Relogio::now() - antes));
        EXPECT_TRUE(r.sucesso) << r.relatorioFalha;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    fim.store(true);
    for (auto& a : atacantes) a.join();
    for (double t : tempos) std::printf("%.3f ", t);
    // Sorted so that tempos[5] of the ten is the median printed below.
    std::sort(tempos.begin(), tempos.end());
    std::printf(
        "\nhonest closed-tournament submissions under a login flood from 31 addresses: median %.3f s, "
        "slowest %.3f s; %d guesses checked, %d refused unchecked\n",
        tempos[tempos.size() / 2], tempos.back(), verificadas.load(), recusadas.load());
    // However many arrive at once, no more guesses at one player are checked than the per-player limit.
    EXPECT_LE(verificadas.load(), c.falhasPorJogador);
    EXPECT_GT(recusadas.load(), 100);
    // The price: Ana herself waits out the window, told so plainly.
    const RespostaTorneio ana = enviarComo(s.endpoint(), 2, "senha-2", 33);
    EXPECT_NE(ana.relatorioFalha.find("Demasiadas tentativas falhadas"), std::string::npos)
        << ana.relatorioFalha;
}

TEST_F(TorneioAtaqueTest, SubmissionsPerAddressAreLimitedWithAClearFault) {
    ConfiguracaoServico c = configuracao();
    // Five per minute, so the sixth within the minute from one address is refused.
    c.submissoesPorMinuto = 5;
    ServicoTeste s(c);
    for (int i = 0; i < 5; ++i) {
        auto cliente = criarClienteTorneio(s.endpoint());
        EXPECT_TRUE(submeterResultados(cliente.get(), 10 + i).sucesso) << i;
    }
    auto cliente = criarClienteTorneio(s.endpoint());
    const RespostaTorneio r = submeterResultados(cliente.get(), 9);
    EXPECT_NE(r.relatorioFalha.find("Demasiadas submissões"), std::string::npos) << r.relatorioFalha;
    // Another address is not held back.
    EXPECT_NE(pedirDe("127.0.0.4", s.servico.porta(), pedidoHttp(setResultados(1, 1, 1, "8"))).find("200 OK"),
              std::string::npos);
    EXPECT_EQ(s.servico.base().numeroResultados(), 6);
}

TEST_F(TorneioAtaqueTest, StrictScoresAndContentLength) {
    ServicoTeste s(configuracao());
    const int porta = s.servico.porta();
    // A well-formed body, sent under faulty heads so that only the head is at fault.
    const std::string valido = setResultados(1, 1, 1, "10");
    // A head without Content-Length or the blank line ending it; each case adds its own.
    const std::string cabeca =
        "POST /WS/WsAPI.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/soap+xml\r\n";
    // The expected text is a substring of the answer, such as "pontua" from the score fault.
    const struct {
        const char* nome;
        std::string bytes;
        const char* esperado;
    } casos[] = {
        {"NUL character reference", pedidoHttp(setResultados(1, 1, 1, "5&#0;")), "pontua"},
        {"hexadecimal float", pedidoHttp(setResultados(1, 1, 1, "0x1p4")), "pontua"},
        {"digit as a reference", pedidoHttp(setResultados(1, 1, 1, "&#x35;")), "pontua"},
        {"trailing text", pedidoHttp(setResultados(1, 1, 1, "10s")), "SOAP-ENV:Fault"},
        {"CDATA", pedidoHttp(setResultados(1, 1, 1, "<![CDATA[10]]>")), "SOAP-ENV:Fault"},
        {"out of range", pedidoHttp(setResultados(1, 1, 1, "1e400")), "SOAP-ENV:Fault"},
        {"map -1", pedidoHttp(setResultados(1, -1, 1, "10")), "O mapa n"},
        {"map 2147483647", pedidoHttp(setResultados(1, 2147483647, 1, "10")), "O mapa n"},
        {"no Content-Length", cabeca + "\r\n" + valido, "400 Bad Request"},
        {"negative Content-Length", cabeca + "Content-Length: -1\r\n\r\n" + valido, "400 Bad Request"},
        {"signed Content-Length",
         cabeca + "Content-Length: +" + std::to_string(valido.size()) + "\r\n\r\n" + valido,
         "400 Bad Request"},
        {"two Content-Lengths",
         cabeca + "Content-Length: " + std::to_string(valido.size()) + "\r\nContent-Length: 5\r\n\r\n" +
             valido,
         "400 Bad Request"},
        {"oversized Content-Length", cabeca + "Content-Length: 99999999999\r\n\r\n" + valido,
         "400 Bad Request"},
        {"chunked body", cabeca + "Transfer-Encoding: chunked\r\n\r\n" + valido, "400 Bad Request"},
    };
    // Each case goes over its own connection and must show the expected text and no "200 OK".
    for (const auto& caso : casos) {
        const std::string resposta = pedirDe("127.0.0.1", porta, caso.bytes);
        EXPECT_NE(resposta.find(caso.esperado), std::string::npos) << caso.nome << ":\n"
                                                                   << resposta.substr(0, 1400);
        EXPECT_EQ(resposta.find("200 OK"), std::string::npos) << caso.nome;
    }
    // None of the fourteen cases stored a row.
    EXPECT_EQ(s.servico.base().numeroResultados(), 0);
    // Decimal forms a toolkit may write are read.
    for (const char* aceite : {"10", " 10.5 ", "1.25e2", "0.10000000000000001"})
        EXPECT_NE(pedirDe("127.0.0.1", porta, pedidoHttp(setResultados(1, 1, 1, aceite))).find("200 OK"),
                  std::string::npos)
            << aceite;
    EXPECT_EQ(s.servico.base().numeroResultados(), 4);
}

// Every byte of a file, or "" when it is missing.
std::string conteudo(const fs::path& f) {
    // Binary mode, so the before and after comparisons see every byte unchanged.
    std::ifstream e(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
}

// umask 022 would leave new files group- and world-readable, so owner-only files mean the service
// sets the mode itself.
TEST_F(TorneioAtaqueTest, DatabaseFilesAreReadableByTheOwnerOnly) {
    ::umask(022);
    {
        ServicoTeste s(configuracao());
        auto cliente = criarClienteTorneio(s.endpoint());
        ASSERT_TRUE(submeterResultados(cliente.get(), 10).sucesso);
        // The main file and the WAL and shared-memory files that exist after a write; each must
        // exist and be 0600.
        for (const char* sufixo : {"", "-wal", "-shm"}) {
            const fs::path f = pasta / (std::string("torneio.db") + sufixo);
            ASSERT_TRUE(fs::exists(f)) << f;
            // Masked with perms::all so that only the permission bits are compared.
            EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << f;
        }
    }
}

TEST_F(TorneioAtaqueTest, ForeignOrDamagedFilesAreRefusedUntouched) {
    // A valid SQLite file with a table that is none of this service's.
    const fs::path alheio = pasta / "outro.db";
    {
        sqlite3* bd = nullptr;
        ASSERT_EQ(sqlite3_open(alheio.c_str(), &bd), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      bd, "CREATE TABLE contas(id INTEGER, saldo REAL); INSERT INTO contas VALUES (1, 2.5);",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(bd);
    }
    // A file of this service whose last page is damaged.
    const fs::path danificado = pasta / "danificado.db";
    {
        ConfiguracaoServico c = configuracao();
        c.ficheiroBase = danificado.string();
        ServicoTeste s(c);
        // 300 rows written through the service, so the file holds pages of its data.
        for (int i = 0; i < 300; ++i) s.servico.base().registarResultado(1, 1, 1, i);
    }
    {
        // Switching the journal mode to DELETE moves the WAL content into the main file and
        // removes -wal and -shm, leaving a single file.
        sqlite3* bd = nullptr;  // back to one file, as a copy from elsewhere would be
        ASSERT_EQ(sqlite3_open(danificado.c_str(), &bd), SQLITE_OK);
        sqlite3_exec(bd, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(bd);
        const auto tamanho = fs::file_size(danificado);
        std::fstream f(danificado, std::ios::in | std::ios::out | std::ios::binary);
        // 2000 bytes are overwritten, starting 8 bytes into the file's last 4096 bytes.
        f.seekp(static_cast<std::streamoff>(tamanho - 4096 + 8));
        const std::string lixo(2000, '\x5a');
        f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
    }
    const fs::path texto = pasta / "texto.db";
    // A text file that is no database at all.
    std::ofstream(texto) << "não é SQLite\n";
    // Each file must make the constructor throw ErroBase; opening one is a failure.
    for (const fs::path& f : {alheio, danificado, texto}) {
        const std::string antes = conteudo(f);
        try {
            BaseSqlite base(f.string());
            ADD_FAILURE() << f << " was opened";
        } catch (const ErroBase& e) {
            const std::string mensagem = e.what();
            // The message is one line, starting with the file's path and ": ".
            EXPECT_EQ(mensagem.find('\n'), std::string::npos) << mensagem;
            EXPECT_EQ(mensagem.rfind(f.string() + ": ", 0), 0u) << mensagem;
            std::printf("%s\n", mensagem.c_str());
        }
        // Byte for byte as before, and no -wal created: the refused open wrote nothing.
        EXPECT_EQ(conteudo(f), antes) << f;
        EXPECT_FALSE(fs::exists(f.string() + "-wal")) << f;
    }
}

TEST_F(TorneioAtaqueTest, AFileOfTheFirstVersionIsUpgradedKeepingItsRows) {
    // Tables without a ban flag on players or a closed flag on tournaments, with one result row.
    const fs::path f = pasta / "antigo.db";
    {
        sqlite3* bd = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &bd), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(bd, R"sql(
            CREATE TABLE jogadores (id INTEGER PRIMARY KEY, nome TEXT NOT NULL, senha TEXT);
            CREATE TABLE torneios (id INTEGER PRIMARY KEY, nome TEXT NOT NULL, mapa INTEGER NOT NULL,
                                   inicio INTEGER NOT NULL, fim INTEGER NOT NULL);
            CREATE TABLE resultados (id INTEGER PRIMARY KEY AUTOINCREMENT, utilizador INTEGER NOT NULL,
                mapa INTEGER NOT NULL, torneio INTEGER NOT NULL REFERENCES torneios(id), pontuacao REAL NOT NULL,
                registado INTEGER NOT NULL DEFAULT (strftime('%s', 'now')));
            INSERT INTO jogadores(id, nome) VALUES (1, 'Jogador');
            INSERT INTO torneios VALUES (1, 'Torneio Korva', 1, 1767225600, 4102444800);
            INSERT INTO resultados(utilizador, mapa, torneio, pontuacao) VALUES (1, 1, 1, 42);)sql",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(bd);
    }
    // Opening upgrades the schema in place.
    BaseSqlite base(f.string());
    // The old row survived the upgrade.
    EXPECT_EQ(base.numeroResultados(), 1);
    // Banning works, so the players table now has the flag.
    ASSERT_TRUE(base.banir(1, true));
    // The old tournament reads as not closed.
    EXPECT_FALSE(base.torneio(1)->fechado);
}

// Every TorneioAtaqueBasesTest case runs once per store; nomeTipoBase names each instance by its
// store.
INSTANTIATE_TEST_SUITE_P(Bases, TorneioAtaqueBasesTest,
                         ::testing::Values(TipoBase::sqlite, TipoBase::postgres), nomeTipoBase);

}  // namespace

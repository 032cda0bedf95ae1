// tests/torneio/cliente_torneio_test.cpp — the client on the wire: the request a real socket receives,
// and what hand-written replies (other prefixes, default namespace, faults, garbage, silence) give back.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <vector>

#include "servidor_teste.h"
#include "torneio/torneio.h"

namespace {

// Used both as an xmlns value and, with names appended directly, as the SOAP action and as the
// ns2/ns3 namespaces.
const std::string NS = KORVA_TORNEIO_NS;

// Splits the head of a request into its lines (without the CRLF), stopping at the blank line.
std::vector<std::string> linhasCabeca(const std::string& pedido) {
    std::vector<std::string> linhas;
    size_t inicio = 0, fim;
    // The loop stops when no CRLF remains or when a CRLF begins exactly at inicio, which is the
    // empty line ending the head. For example, "POST / HTTP/1.1\r\nHost: x\r\n\r\nbody" gives two
    // lines, and the body is never scanned.
    while ((fim = pedido.find("\r\n", inicio)) != std::string::npos && fim != inicio) {
        linhas.push_back(pedido.substr(inicio, fim - inicio));
        inicio = fim + 2;
    }
    return linhas;
}

std::string corpo(const std::string& pedido) {
    // Everything after the first blank line is the body. A request with no blank line gives an
    // empty body, so a comparison fails instead of reading out of range.
    const size_t fim = pedido.find("\r\n\r\n");
    return fim == std::string::npos ? "" : pedido.substr(fim + 4);
}

// The request the client sends for one score, as a socket receives it.
std::string pedidoPara(double pontuacao) {
    // The canned empty setResultadosResponse lets the call succeed; only the captured request
    // matters to callers.
    ServidorTeste servidor(respostaHttp(envelopeSoap("<setResultadosResponse xmlns=\"" + NS + "\"/>")));
    auto cliente = criarClienteTorneio(servidor.endpoint());
    EXPECT_TRUE(submeterResultados(cliente.get(), pontuacao).sucesso);
    const auto pedidos = servidor.pedidos();
    // Gives an empty string unless exactly one request arrived, so a retry or a missing request
    // makes the caller's search fail.
    return pedidos.size() == 1 ? pedidos[0] : "";
}

// Submits the fixed score 42 to a server that sends back the given hand-written reply, and returns
// what the client made of it.
RespostaTorneio respostaA(const std::string& respostaServidor) {
    ServidorTeste servidor(respostaServidor);
    auto cliente = criarClienteTorneio(servidor.endpoint());
    return submeterResultados(cliente.get(), 42);
}

}  // namespace

TEST(ClienteTorneioFio, RequestLineHeadersAndEnvelopeAreThoseOfTheService) {
    ServidorTeste servidor(respostaHttp(envelopeSoap("<setResultadosResponse xmlns=\"" + NS + "\"/>")));
    auto cliente = criarClienteTorneio(servidor.endpoint());
    ASSERT_TRUE(submeterResultados(cliente.get(), 123).sucesso);
    const std::string pedido = servidor.pedidos().at(0);
    const std::string xml = corpo(pedido);

    // The action is the namespace followed by the operation name inside double quotes. It must
    // appear both as the Content-Type action parameter and as SOAPAction.
    const std::string accao = "\"" + NS + "setResultados\"";
    const std::vector<std::string> esperadas = {
        "POST /WS/WsAPI.php HTTP/1.1",
        "Host: 127.0.0.1:" + std::to_string(servidor.porta()),
        "User-Agent: gSOAP/2.8",
        "Content-Type: application/soap+xml; charset=utf-8; action=" + accao,
        "Content-Length: " + std::to_string(xml.size()),
        "Connection: close",
        "SOAPAction: " + accao};
    // The whole list of head lines is compared in order, so an extra, missing or reordered header
    // fails the test.
    EXPECT_EQ(linhasCabeca(pedido), esperadas);

    // Compared byte for byte, including the CRLF after the envelope. With only a score given, the
    // client sends utilizador, mapa and torneio as 1. The prefixes ns1 to ns3 are bound to NS
    // alone, NS plus WsApiSoap, and NS plus WsApiSoap12.
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
        " xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
        " xmlns:ns2=\"" +
        NS + "WsApiSoap\" xmlns:ns1=\"" + NS + "\" xmlns:ns3=\"" + NS +
        "WsApiSoap12\">"
        "<SOAP-ENV:Body><ns1:setResultados><ns1:utilizador>1</ns1:utilizador><ns1:mapa>1</ns1:mapa>"
        "<ns1:torneio>1</ns1:torneio><ns1:pontuacao>123</ns1:pontuacao></ns1:setResultados></SOAP-ENV:Body>"
        "</SOAP-ENV:Envelope>\r\n";
    EXPECT_EQ(xml, envelope);
}

TEST(ClienteTorneioFio, ScoresTravelInTheirShortestExactForm) {
    const struct {
        double pontuacao;
        const char* escrito;
    } casos[] = {{123, "123"}, {0, "0"}, {0.1, "0.10000000000000001"}, {86399, "86399"}};
    for (const auto& caso : casos) {
        const std::string xml = corpo(pedidoPara(caso.pontuacao));
        EXPECT_NE(xml.find(std::string("<ns1:pontuacao>") + caso.escrito + "</ns1:pontuacao>"),
                  std::string::npos)
            << caso.escrito << "\n"
            << xml;
    }
}

TEST(ClienteTorneioRespostas, RowsAreReadByNamespaceNotPrefixAndBecomeLines) {
    // The rows use a default namespace, a t: prefix bound to the same namespace, and a default
    // namespace again. The second row lacks Nome and carries an unknown Extra element, which must
    // be skipped.
    const std::string corpoSoap =
        "<setResultadosResponse xmlns=\"" + NS +
        "\"><setResultadosResult>"
        "<Classificacao><Posicao>1</Posicao><Nome>Ana</Nome><Pontuacao>98.5</Pontuacao></Classificacao>"
        "<t:Classificacao xmlns:t=\"" +
        NS +
        "\"><t:Posicao>2</t:Posicao><t:Extra>skipped</t:Extra>"
        "<t:Pontuacao>125</t:Pontuacao></t:Classificacao>"
        "<Classificacao><Posicao>3</Posicao><Nome>Bruno</Nome><Pontuacao>1234567.8</Pontuacao></"
        "Classificacao>"
        "</setResultadosResult></setResultadosResponse>";
    const RespostaTorneio resposta = respostaA(respostaHttp(envelopeSoap(corpoSoap)));
    EXPECT_TRUE(resposta.sucesso);
    EXPECT_EQ(resposta.relatorioFalha, "");
    // The 7-digit score passes through single precision (1234567.75) and widens the field.
    EXPECT_EQ(resposta.linhas,
              (std::vector<std::string>{"   98.50 Ana 1", "  125.00  2", "1234567.75 Bruno 3"}));
}

TEST(ClienteTorneioRespostas, EmptyOrAbsentResultIsASuccessWithNoLines) {
    // One reply holds a self-closed result under a prefix and the other has no result element at
    // all; both must count as success.
    for (const std::string& corpoSoap :
         {"<r:setResultadosResponse xmlns:r=\"" + NS +
              "\"><r:setResultadosResult/></r:setResultadosResponse>",
          "<setResultadosResponse xmlns=\"" + NS + "\"></setResultadosResponse>"}) {
        ServidorTeste servidor(respostaHttp(envelopeSoap(corpoSoap)));
        auto cliente = criarClienteTorneio(servidor.endpoint());
        // Stdout is captured to prove that enviarResultados prints no failure report for a
        // successful reply that has no rows.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(enviarResultados(cliente.get(), 0).empty()) << corpoSoap;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << corpoSoap;
    }
}

TEST(ClienteTorneioRespostas, FailuresGiveNoLinesAndTheThreeLineReport) {
    // The fault's code uses the e: prefix, yet the expected report shows SOAP-ENV:Sender, so the
    // code is reported under the client's own prefix.
    const std::string falha =
        "<e:Fault xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Code><e:Value>e:Sender</e:Value>"
        "</e:Code><e:Reason><e:Text xml:lang=\"pt\">Torneio fechado</e:Text></e:Reason></e:Fault>";
    // A well-formed response wrapped in a SOAP 1.1 envelope. It is expected to be reported as a
    // SOAP 1.2 fault, not read as a result.
    const std::string soap11 =
        "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<setResultadosResponse xmlns=\"" +
        NS + "\"/></s:Body></s:Envelope>";
    // Malformed XML, non-XML, SOAP 1.1 and wrong-element replies all produce a report whose first
    // line starts "SOAP 1.2 fault". An HTTP 404 produces "Error 404", and only the real fault has
    // a known reason line.
    const struct {
        const char* nome;
        std::string resposta;
        std::string primeiraLinha;  // start of the report's first line
        std::string segundaLinha;   // the reason line, when known
    } casos[] = {
        {"SOAP 1.2 fault", respostaHttp(envelopeSoap(falha), "500 Internal Server Error"),
         "SOAP 1.2 fault SOAP-ENV:Sender[no subcode]", "\"Torneio fechado\""},
        {"malformed XML", respostaHttp("<?xml version=\"1.0\"?><a><b></a>"), "SOAP 1.2 fault", ""},
        {"not XML at all", respostaHttp("ranking: 1"), "SOAP 1.2 fault", ""},
        {"SOAP 1.1 envelope", respostaHttp(soap11), "SOAP 1.2 fault", ""},
        {"HTTP error", respostaHttp("nada", "404 Not Found"), "Error 404", ""},
        {"wrong response element", respostaHttp(envelopeSoap("<loginResponse xmlns=\"" + NS + "\"/>")),
         "SOAP 1.2 fault", ""},
    };
    for (const auto& caso : casos) {
        ServidorTeste servidor(caso.resposta);
        auto cliente = criarClienteTorneio(servidor.endpoint());
        testing::internal::CaptureStdout();
        const std::vector<std::string> linhas = enviarResultados(cliente.get(), 42);
        const std::string saida = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(linhas.empty()) << caso.nome;
        std::vector<std::string> relatorio;
        std::istringstream leitor(saida);
        for (std::string linha; std::getline(leitor, linha);) relatorio.push_back(linha);
        // Whatever the failure, the printed report is exactly three lines, and the third starts
        // with "Detail: ".
        ASSERT_EQ(relatorio.size(), 3u) << caso.nome << ":\n" << saida;
        // rfind with position 0 can only match at the start, so comparing the result with 0 is a
        // starts-with test.
        EXPECT_EQ(relatorio[0].rfind(caso.primeiraLinha, 0), 0u) << caso.nome << ": " << relatorio[0];
        if (!caso.segundaLinha.empty()) {
            EXPECT_EQ(relatorio[1], caso.segundaLinha) << caso.nome;
        }
        EXPECT_EQ(relatorio[2].rfind("Detail: ", 0), 0u) << caso.nome;
    }
}

TEST(ClienteTorneioRespostas, NoServiceAndNoClientAreFailedCalls) {
    // Connecting to port 1 on loopback is refused at once, and the system's "Connection refused"
    // text reaches the report.
    auto cliente = criarClienteTorneio("http://127.0.0.1:1/WS/WsAPI.php");  // nothing listens on port 1
    const RespostaTorneio recusada = submeterResultados(cliente.get(), 7);
    EXPECT_FALSE(recusada.sucesso);
    EXPECT_NE(recusada.relatorioFalha.find("Connection refused"), std::string::npos)
        << recusada.relatorioFalha;

    testing::internal::CaptureStdout();
    // A null client is accepted and gives no lines and no output.
    EXPECT_TRUE(enviarResultados(nullptr, 7).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // a client that could not be made prints nothing
}

TEST(ClienteTorneioRespostas, AServiceThatNeverAnswersEndsWithinTheTimeOuts) {
    // A server with an empty reply reads the request but never answers.
    ServidorTeste mudo("");
    auto cliente = criarClienteTorneio(mudo.endpoint());
    const auto inicio = std::chrono::steady_clock::now();
    const RespostaTorneio resposta = submeterResultados(cliente.get(), 30);
    const auto segundos =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_FALSE(resposta.sucesso);
    EXPECT_FALSE(resposta.relatorioFalha.empty());
    // The bound is the sum of the three time-outs: the longest the call could wait if each stage
    // ran to its limit.
    EXPECT_LE(segundos, TEMPO_LIGACAO_S + TEMPO_ENVIO_S + TEMPO_TRANSFERENCIA_S);
    EXPECT_EQ(mudo.pedidos().size(), 1u);  // the request did arrive: it is the answer that never came
}

// A listener whose accept queue is full lets no connection complete: the call gives up with a time-out
// report instead of waiting. The bound on the time taken is only a guard against a hang.
TEST(ClienteTorneioRespostas, AConnectionThatNeverCompletesEndsWithATimeOut) {
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escuta, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), tamanho), 0);
    // A backlog of 0 lets the kernel hold very few pending connections, so a few filler
    // connections are enough to fill it.
    ASSERT_EQ(::listen(escuta, 0), 0);
    ASSERT_EQ(::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
    // Connections nobody accepts fill the queue; the first completes its handshake, the rest wait.
    std::vector<int> enchimento;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking sockets make connect return at once instead of waiting on a queue that will
        // not take them.
        enchimento.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect(enchimento.back(), reinterpret_cast<sockaddr*>(&endereco), tamanho);
    }
    pollfd primeira{enchimento.front(), POLLOUT, 0};
    // Waits up to 5 s for the first filler to become writable, meaning its handshake finished.
    // This proves the queue is occupied before the client tries to connect.
    ASSERT_EQ(::poll(&primeira, 1, 5000), 1);

    auto cliente =
        criarClienteTorneio("http://127.0.0.1:" + std::to_string(ntohs(endereco.sin_port)) + "/WS/WsAPI.php");
    const auto inicio = std::chrono::steady_clock::now();
    const RespostaTorneio resposta = submeterResultados(cliente.get(), 30);
    const auto segundos =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_FALSE(resposta.sucesso);
    // The report must name both "Timeout" and "connect", which sets it apart from the
    // silent-server case, where the connection did complete.
    EXPECT_NE(resposta.relatorioFalha.find("Timeout"), std::string::npos) << resposta.relatorioFalha;
    EXPECT_NE(resposta.relatorioFalha.find("connect"), std::string::npos) << resposta.relatorioFalha;
    EXPECT_LE(segundos, 60);  // hang guard only
    // The sockets are closed only after the checks; a failed ASSERT above returns before reaching
    // this line.
    for (const int s : enchimento) ::close(s);
    ::close(escuta);
}

TEST(LinhaRanking, ScoreNameAndPositionAsTheScreenShowsThem) {
    const struct {
        double pontuacao;
        const char* nome;
        int posicao;
        const char* linha;
    } casos[] = {
        {125, nullptr, 2, "  125.00  2"},         {0, "Ana", 1, "    0.00 Ana 1"},
        {1234567.8, "B", 10, "1234567.75 B 10"},   // single precision changes the last digits
        {99999999.0, "C", 3, "100000000.00 C 3"},  // never cut
        {1e300, "D", 4, "     inf D 4"},           // beyond single precision
        {-1e300, "F", 6, "    -inf F 6"},          // and below it
        {-5.125, "E", 5, "   -5.12 E 5"},
    };
    // Scores pass through float before printing. 1234567.8 becomes 1234567.75, and 99999999.0
    // rounds to 100000000, widening the field rather than being cut. ±1e300 overflow to ±inf,
    // right-aligned in 8 characters. A null name leaves an empty field between two spaces.
    for (const auto& caso : casos)
        EXPECT_EQ(linhaRanking(caso.pontuacao, caso.nome, caso.posicao), caso.linha);
}

TEST(ClienteTorneioRespostas, AnEmptyBodyACutEnvelopeOrNoResponseElementIsAFailure) {
    // The row is complete, but the response element is never closed. Cutting the envelope at
    // </env:Body> therefore leaves an unfinished response, not just a missing envelope end.
    const std::string resposta = "<setResultadosResponse xmlns=\"" + NS +
                                 "\"><setResultadosResult><Classificacao><Posicao>1</Posicao>"
                                 "<Pontuacao>9</Pontuacao></Classificacao></setResultadosResult>";
    // Every case arrives with HTTP 200 and has no complete response element. Each must still fail
    // with no rows and a report that contains a Detail line.
    const struct {
        const char* nome;
        std::string corpo;
    } casos[] = {
        {"empty Body", envelopeSoap("")},
        {"cut before the response", envelopeSoap("").substr(0, envelopeSoap("").find("</env:Body>"))},
        {"cut inside the response",
         envelopeSoap(resposta).substr(0, envelopeSoap(resposta).find("</env:Body>"))},
        {"no Body",
         "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
         "</env:Envelope>"},
        {"only a comment", envelopeSoap("<!-- nada -->")},
    };
    for (const auto& caso : casos) {
        const RespostaTorneio r = respostaA(respostaHttp(caso.corpo));
        EXPECT_FALSE(r.sucesso) << caso.nome;
        EXPECT_TRUE(r.linhas.empty()) << caso.nome;
        EXPECT_NE(r.relatorioFalha.find("\nDetail: "), std::string::npos)
            << caso.nome << ": " << r.relatorioFalha;
    }
}

TEST(ClienteTorneioRespostas, ControlCharactersNeverReachTheConsoleAndLongFaultsAreCut) {
    // The literal is split after \xc2\x9b because a hex escape takes every following hex digit,
    // and "31" would be swallowed into it. The name carries a newline, a fake ranking row, CR, an
    // ANSI escape, a bell and the C1 control U+009B.
    const std::string nome =
        "Ana\n   0.00 Fake 1\r\x1b[2J\x07\xc2\x9b"
        "31mJoão";
    const RespostaTorneio linhas = respostaA(respostaHttp(envelopeSoap(
        "<setResultadosResponse xmlns=\"" + NS +
        "\"><setResultadosResult><Classificacao><Posicao>1</Posicao><Nome>" + nome +
        "</Nome><Pontuacao>9</Pontuacao></Classificacao></setResultadosResult></setResultadosResponse>")));
    ASSERT_TRUE(linhas.sucesso) << linhas.relatorioFalha;
    // Only printable text survives, so the fake row merges into the real line instead of becoming
    // a row of its own.
    EXPECT_EQ(linhas.linhas, std::vector<std::string>{"    9.00 Ana   0.00 Fake 1[2J31mJoão 1"});

    // A reason with an escape, CRLF and 500000 'x' characters. The cleaned reason line must start
    // with the kept text and stay within TAMANHO_MAXIMO_FALHA plus a small margin.
    const std::string razao = "Falha\x1b[31m\r\nlinha falsa" + std::string(500000, 'x');
    const std::string falha =
        "<e:Fault xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Code><e:Value>e:Sender</e:Value>"
        "</e:Code><e:Reason><e:Text xml:lang=\"pt\">" +
        razao + "</e:Text></e:Reason></e:Fault>";
    const RespostaTorneio r = respostaA(respostaHttp(envelopeSoap(falha), "500 Internal Server Error"));
    EXPECT_FALSE(r.sucesso);
    std::vector<std::string> relatorio;
    std::istringstream leitor(r.relatorioFalha);
    for (std::string linha; std::getline(leitor, linha);) relatorio.push_back(linha);
    ASSERT_EQ(relatorio.size(), 3u) << r.relatorioFalha.substr(0, 300);
    EXPECT_EQ(relatorio[1].rfind("\"Falha[31mlinha falsaxxx", 0), 0u) << relatorio[1];
    EXPECT_LE(relatorio[1].size(), TAMANHO_MAXIMO_FALHA + 8);
    // Every byte of the report is printable or a newline. Bytes from 0x80 up pass this check as
    // unsigned char, so UTF-8 text such as accents survives.
    for (unsigned char c : r.relatorioFalha) EXPECT_TRUE(c >= 0x20 || c == '\n') << int(c);
}

TEST(TextoSeguro, ControlCharactersGoAndTheCutKeepsWholeCharacters) {
    // A null pointer gives an empty string. Tab, DEL and the two-byte C1 control U+0085 are all
    // removed.
    EXPECT_EQ(textoSeguro(nullptr), "");
    EXPECT_EQ(textoSeguro("a\tb\x7f"
                          "c\xc2\x85"
                          "d"),
              "abcd");
    // The lone byte E3 is not valid UTF-8, so it is read as Latin-1 and becomes the two-byte ã,
    // while the 9B control byte is dropped.
    EXPECT_EQ(textoSeguro("Jo\xe3o\x9b"), "João");  // Latin-1 from the toolkit
    // The limit counts bytes. One ã takes two of the three, and a second would need two more, so
    // one ã is kept and "..." is added.
    EXPECT_EQ(textoSeguro("ãããã", 3), "ã...");      // never half of a two-byte character
    // Text exactly at the limit is kept whole, with no ellipsis.
    EXPECT_EQ(textoSeguro("abc", 3), "abc");
}

// torneio/cliente_torneio.h — the score goes to the tournament service with setResultados; the ranking
// rows come back as text lines for the menu's ranking screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class WsApiSoap12Proxy;

// The game always submits as this player, on this map, in this tournament.
inline constexpr int UTILIZADOR_TORNEIO = 1;
inline constexpr int MAPA_TORNEIO = 1;
inline constexpr int ID_TORNEIO = 1;

// Every call ends: connecting may take 3 s, each send or receive 5 s, the whole reply 10 s.
inline constexpr int TEMPO_LIGACAO_S = 3;
inline constexpr int TEMPO_ENVIO_S = 5;
inline constexpr int TEMPO_RECEPCAO_S = 5;
inline constexpr int TEMPO_TRANSFERENCIA_S = 10;
// A reply longer than this is refused (a ranking of thousands of rows still fits).
inline constexpr size_t TAMANHO_MAXIMO_RESPOSTA = 1 << 20;

// A fault text (the reason, the detail) is cut to this many bytes before it is shown.
inline constexpr size_t TAMANHO_MAXIMO_FALHA = 200;

// One client for one call: it owns the toolkit's message context and so every byte received. An https
// endpoint's certificate is checked against the CA file set by definirCaTorneio, else KORVA_TORNEIO_CA,
// else the system's CAs, and must name the endpoint's host.
class ClienteTorneio {
  public:
    explicit ClienteTorneio(const std::string& endpoint);
    ~ClienteTorneio();
    ClienteTorneio(const ClienteTorneio&) = delete;
    ClienteTorneio& operator=(const ClienteTorneio&) = delete;

    WsApiSoap12Proxy& proxy() { return *proxy_; }
    // Re-arms the player's header and credentials before each call (the toolkit forgets them after one).
    void prepararChamada();
    const std::string& endpoint() const { return endpoint_; }
    // The player's credentials, sent with every call as HTTP Basic (a closed tournament needs them). They
    // go only over https or to this machine's own loopback address; elsewhere a call fails unsent.
    void definirCredenciais(int utilizador, const std::string& senha);
    bool temCredenciais() const { return !utilizador_.empty(); }
    // False when credentials are set and the endpoint would carry them in the clear off this machine.
    bool credenciaisSeguras() const;
    // Why the TLS set-up failed, or "" (then calls fail with this reason).
    const std::string& erroTls() const { return erroTls_; }

  private:
    friend void identificarJogador(ClienteTorneio& cliente, const std::string& nome);
    std::string endpoint_;            // the proxy points into this text
    std::string cabecalho_;           // and into this one
    std::string utilizador_, senha_;  // and into these
    std::string erroTls_;
    std::unique_ptr<WsApiSoap12Proxy> proxy_;
};

// The CA file an https endpoint's certificate is checked against (empty: KORVA_TORNEIO_CA, else the
// system's CAs).
void definirCaTorneio(const std::string& ficheiro);
// The receive time-out of the calls made from now on, in milliseconds (up to a minute); 0 puts back
// TEMPO_RECEPCAO_S. The tests shorten it to see a silent service's call end.
void definirTempoRecepcaoTorneio(int ms);

// A client for the configured endpoint (enderecoTorneio) or the one given; null when it cannot be made.
std::unique_ptr<ClienteTorneio> criarClienteTorneio();
std::unique_ptr<ClienteTorneio> criarClienteTorneio(const std::string& endpoint);

// One row of a ranking as the service sends it.
struct Classificacao {
    int posicao = 0;
    std::string nome;  // empty when the service sent none
    double pontuacao = 0;
};

// What one submission gave: the ranking lines, or the toolkit's three-line fault report.
struct RespostaTorneio {
    bool sucesso = false;
    std::vector<std::string> linhas;
    std::vector<Classificacao> classificacao;  // the same rows as `linhas`
    std::string relatorioFalha;
    // The service read the request and refused it (a SOAP Sender fault, such as a tournament that does not
    // exist or has ended): sending it again would be refused again. False for a failure that may pass (no
    // connection, a time-out, an HTTP 5xx, a Receiver fault).
    bool recusada = false;
};

// What one score carries on the wire (setResultados). Tournament 0 is the map's open tournament.
struct Submissao {
    int utilizador = UTILIZADOR_TORNEIO;
    int mapa = MAPA_TORNEIO;
    int torneio = ID_TORNEIO;
    double pontuacao = 0;
};
using PedidoPontuacao = Submissao;

// One tournament of a map, as getTorneio lists it.
struct TorneioListado {
    int id = 0;
    std::string nome;
    long long inicio = 0, fim = 0;  // seconds since 1970
};

struct RespostaTorneios {
    bool sucesso = false;
    std::vector<TorneioListado> torneios;
    std::string relatorioFalha;
};

// Every later call of this client names the player to the service in the HTTP header
// CABECALHO_NOME_JOGADOR (UTF-8, percent-encoded); an empty name sends no such header. The SOAP messages
// stay as they are.
inline constexpr const char* CABECALHO_NOME_JOGADOR = "X-Korva-Jogador";
void identificarJogador(ClienteTorneio& cliente, const std::string& nome);
// The player's name for the header: each byte outside A-Z a-z 0-9 - . _ ~ as %XX.
std::string codificarNomeCabecalho(const std::string& nome);
// The name back from the header; nothing when an escape is malformed.
std::optional<std::string> descodificarNomeCabecalho(const std::string& texto);

// Submits the score and turns the ranking rows into lines; prints nothing. A null client is a failed call
// with no report. A reply without the response element (an empty Body, a cut envelope) is a failure.
RespostaTorneio submeterResultados(ClienteTorneio* cliente, const Submissao& submissao);
// The game's fixed player, map and tournament.
RespostaTorneio submeterResultados(ClienteTorneio* cliente, double pontuacao);
// getTorneio: the map's tournaments. A null client is a failed call with no report. Like every call, it
// fails unsent when the client's credentials would go in the clear off this machine.
RespostaTorneios listarTorneios(ClienteTorneio* cliente, int utilizador, int mapa);
// login: the player's number when the service accepts the password's MD5, 0 when it refuses it; nothing
// (with the report in `falha`) when the call itself failed.
std::optional<int> entrarTorneio(ClienteTorneio* cliente, int utilizador, const std::string& md5,
                                 std::string& falha);
// A tournament is open at `agora` (seconds since 1970) when it has started and not yet ended.
bool torneioAberto(const TorneioListado& torneio, long long agora);
// The game's submission: the ranking lines, empty on failure, with the fault report on standard output.
std::vector<std::string> enviarResultados(ClienteTorneio* cliente, double pontuacao);
// One ranking line: the score through single precision as "%8.2f", the name (may be absent, control
// characters removed), the position.
std::string linhaRanking(double pontuacao, const char* nome, int posicao);
// The text as UTF-8 without control characters (C0, DEL, C1), cut to `maximo` bytes at a character
// boundary. Bytes that are not UTF-8 are read as Latin-1 (a service that sends such bytes).
std::string textoSeguro(const char* texto, size_t maximo = std::string::npos);

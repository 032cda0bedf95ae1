// torneio/cliente_torneio.cpp — setResultados through the generated proxy, with time-outs so that a
// silent service cannot hold the caller forever.
#include "cliente_torneio.h"

#include <openssl/ssl.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>

#include "endereco_torneio.h"
#include "soapWsApiSoap12Proxy.h"

extern SOAP_NMAC struct Namespace namespaces[];

namespace {

std::string caDefinida;  // from the command line; empty when not given
// The receive time-out in milliseconds; a test shortens it to see a silent service's call end soon.
std::atomic<int> tempoRecepcaoMs{TEMPO_RECEPCAO_S * 1000};
std::atomic<int (*)(struct soap*, const char*, const char*)> enviarCabecalhoToolkit{nullptr};
int cabecalhoPedido(struct soap* s, const char* chave, const char* valor);

bool comeca(const std::string& texto, const char* inicio) {
    return texto.rfind(inicio, 0) == 0;
}

// The host of an http(s) URL, without brackets or port.
std::string hostDe(const std::string& url) {
    const size_t inicio = url.find("://");
    if (inicio == std::string::npos) return "";
    std::string resto = url.substr(inicio + 3);
    if (!resto.empty() && resto[0] == '[') return resto.substr(1, resto.find(']') - 1);
    return resto.substr(0, resto.find_first_of(":/?"));
}

}  // namespace

void definirCaTorneio(const std::string& ficheiro) {
    caDefinida = ficheiro;
}

void definirTempoRecepcaoTorneio(int ms) {
    tempoRecepcaoMs.store(ms > 0 ? std::min(ms, 60000) : TEMPO_RECEPCAO_S * 1000);
}

ClienteTorneio::ClienteTorneio(const std::string& endpoint)
    // Texts are UTF-8 on the wire and in memory alike (by default the toolkit reads bytes as Latin-1).
    : endpoint_(endpoint), proxy_(std::make_unique<WsApiSoap12Proxy>(SOAP_C_UTFSTRING)) {
    WsApiSoap12Proxy& p = *proxy_;
    soap_set_namespaces(&p, namespaces);
    p.soap_endpoint = endpoint_.c_str();
    p.connect_timeout = TEMPO_LIGACAO_S;
    p.send_timeout = TEMPO_ENVIO_S;
    // The toolkit takes whole seconds, or microseconds as a negative number.
    const int recepcaoMs = tempoRecepcaoMs.load();
    p.recv_timeout = recepcaoMs % 1000 == 0 ? recepcaoMs / 1000 : -recepcaoMs * 1000;
    p.transfer_timeout = TEMPO_TRANSFERENCIA_S;
    p.recv_maxlength = TAMANHO_MAXIMO_RESPOSTA;
    p.socket_flags = MSG_NOSIGNAL;  // a service that hangs up mid-request is an error, not a SIGPIPE
    enviarCabecalhoToolkit.store(p.fposthdr);
    p.fposthdr = cabecalhoPedido;
    if (comeca(endpoint_, "https://")) {
        // OpenSSL writes to the socket without MSG_NOSIGNAL: a service that hangs up mid-request must be
        // an error, not the end of the game.
        std::signal(SIGPIPE, SIG_IGN);
        const char* ambiente = std::getenv("KORVA_TORNEIO_CA");
        const std::string ca = !caDefinida.empty() ? caDefinida : ambiente && *ambiente ? ambiente : "";
        // The service must prove it holds a certificate for the endpoint's host, signed by a trusted CA.
        if (soap_ssl_client_context(&p, SOAP_SSL_DEFAULT | SOAP_TLSv1_2 | SOAP_TLSv1_3, nullptr, nullptr,
                                    ca.empty() ? nullptr : ca.c_str(), nullptr, nullptr) != SOAP_OK) {
            std::ostringstream relatorio;
            p.soap_stream_fault(relatorio);
            erroTls_ = relatorio.str();
        } else if (ca.empty() && p.ctx) {
            SSL_CTX_set_default_verify_paths(p.ctx);
        }
    }
}

ClienteTorneio::~ClienteTorneio() = default;

void ClienteTorneio::definirCredenciais(int utilizador, const std::string& senha) {
    utilizador_ = std::to_string(utilizador);
    senha_ = senha;
    proxy_->userid = utilizador_.c_str();
    proxy_->passwd = senha_.c_str();
}

bool ClienteTorneio::credenciaisSeguras() const {
    if (!temCredenciais() || comeca(endpoint_, "https://")) return true;
    const std::string host = hostDe(endpoint_);
    return host == "localhost" || host == "::1" || comeca(host, "127.");
}

std::unique_ptr<ClienteTorneio> criarClienteTorneio() {
    return criarClienteTorneio(enderecoTorneio());
}

std::unique_ptr<ClienteTorneio> criarClienteTorneio(const std::string& endpoint) {
    try {
        return std::make_unique<ClienteTorneio>(endpoint);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

// The length of the valid UTF-8 sequence starting at `c` (2 to 4 bytes), or 0.
size_t sequenciaUtf8(const unsigned char* c) {
    size_t n = c[0] >= 0xc2 && c[0] <= 0xdf   ? 2
               : c[0] >= 0xe0 && c[0] <= 0xef ? 3
               : c[0] >= 0xf0 && c[0] <= 0xf4 ? 4
                                              : 0;
    for (size_t i = 1; i < n; ++i)
        if ((c[i] & 0xc0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string textoSeguro(const char* texto, size_t maximo) {
    std::string limpo;
    if (!texto) return limpo;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(texto); *c;) {
        if (*c < 0x80) {
            if (*c >= 0x20 && *c != 0x7f) limpo += static_cast<char>(*c);
            ++c;
        } else if (const size_t n = sequenciaUtf8(c)) {
            if (!(c[0] == 0xc2 && c[1] <= 0x9f))
                limpo.append(reinterpret_cast<const char*>(c), n);  // not U+0080-U+009F
            c += n;
        } else {
            // Not UTF-8: the toolkit hands over Latin-1 text; its letters are written as UTF-8, its C1
            // controls (0x80 to 0x9F) dropped.
            if (*c >= 0xa0) {
                limpo += static_cast<char>(0xc0 | (*c >> 6));
                limpo += static_cast<char>(0x80 | (*c & 0x3f));
            }
            ++c;
        }
    }
    if (limpo.size() > maximo) {
        size_t corte = maximo;
        while (corte > 0 && (static_cast<unsigned char>(limpo[corte]) & 0xc0) == 0x80) --corte;
        limpo.resize(corte);
        limpo += "...";
    }
    return limpo;
}

std::string linhaRanking(double pontuacao, const char* nome, int posicao) {
    // A double beyond the float range has no single-precision value: it shows as infinity.
    const float simples = std::fabs(pontuacao) > FLT_MAX
                              ? std::copysign(HUGE_VALF, static_cast<float>(pontuacao))
                              : static_cast<float>(pontuacao);
    char numero[64];  // FLT_MAX prints in 43 characters
    std::snprintf(numero, sizeof numero, "%8.2f", static_cast<double>(simples));
    return std::string(numero) + " " + textoSeguro(nome, 64) + " " + std::to_string(posicao);
}

namespace {

// The reply to setResultados, read more strictly than the generated proxy does: the response element
// must be there, or a Fault, and the envelope must end.
int receberResposta(WsApiSoap12Proxy& proxy, _ns1__setResultadosResponse& recebido) {
    struct soap* s = &proxy;
    recebido.soap_default(s);
    if (soap_begin_recv(s) || soap_envelope_begin_in(s) || soap_recv_header(s) || soap_body_begin_in(s))
        return soap_closesock(s);
    if (!recebido.soap_get(s, "ns1:setResultadosResponse", nullptr) || s->error) {
        // A Fault is read as the fault; anything else where the response belongs is a failure too.
        if (soap_recv_fault(s, 0) != SOAP_OK) return s->error;
        soap_set_receiver_error(s, "Resposta sem setResultadosResponse",
                                "O corpo da resposta não traz o ranking", SOAP_NO_TAG);
        return soap_closesock(s);
    }
    if (soap_body_end_in(s) || soap_envelope_end_in(s) || soap_end_recv(s)) return soap_closesock(s);
    return soap_closesock(s);
}

// The toolkit built with compression offers it in every request; the requests stay as they always were.
int cabecalhoPedido(struct soap* s, const char* chave, const char* valor) {
    if (chave && strcasecmp(chave, "Accept-Encoding") == 0) return SOAP_OK;
    return enviarCabecalhoToolkit.load()(s, chave, valor);
}

// The toolkit's three-line report, with control characters removed and long texts cut.
std::string relatorioDe(WsApiSoap12Proxy& proxy) {
    for (const char** texto : {soap_faultstring(&proxy), soap_faultdetail(&proxy)})
        if (texto && *texto) *texto = soap_strdup(&proxy, textoSeguro(*texto, TAMANHO_MAXIMO_FALHA).c_str());
    std::ostringstream relatorio;
    proxy.soap_stream_fault(relatorio);
    return relatorio.str();
}

// A failed call's report, and whether the service itself refused the request.
void registarFalha(WsApiSoap12Proxy& proxy, std::string& relatorio, bool* recusada) {
    if (recusada) {
        const char** codigo = soap_faultcode(&proxy);
        // A Sender fault read from the service comes back as SOAP_CLI_FAULT (SOAP_FAULT for an unknown code).
        *recusada = (proxy.error == SOAP_CLI_FAULT || proxy.error == SOAP_FAULT) && codigo && *codigo &&
                    std::strstr(*codigo, "Sender") != nullptr;
    }
    relatorio = relatorioDe(proxy);
}

// False (with the report) when the call must not go: the TLS set-up failed, or the credentials would
// travel in the clear off this machine.
bool podeChamar(ClienteTorneio& cliente, std::string& relatorio) {
    if (!cliente.erroTls().empty()) {
        relatorio = cliente.erroTls();
        return false;
    }
    if (!cliente.credenciaisSeguras()) {
        soap_set_sender_error(&cliente.proxy(), "Credenciais recusadas",
                              "As credenciais só seguem por https ou para este computador", SOAP_SSL_ERROR);
        relatorio = relatorioDe(cliente.proxy());
        return false;
    }
    return true;
}

}  // namespace

void ClienteTorneio::prepararChamada() {
    proxy_->http_extra_header = cabecalho_.empty() ? nullptr : cabecalho_.c_str();
    if (temCredenciais()) {
        proxy_->userid = utilizador_.c_str();
        proxy_->passwd = senha_.c_str();
    }
}

std::string codificarNomeCabecalho(const std::string& nome) {
    static const char hex[] = "0123456789ABCDEF";
    std::string saida;
    for (unsigned char c : nome) {
        if (std::isalnum(c) && c < 0x80) {
            saida += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            saida += static_cast<char>(c);
        } else {
            saida += '%';
            saida += hex[c >> 4];
            saida += hex[c & 15];
        }
    }
    return saida;
}

std::optional<std::string> descodificarNomeCabecalho(const std::string& texto) {
    std::string saida;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '%') {
            saida += texto[i];
            continue;
        }
        if (i + 2 >= texto.size() || !std::isxdigit(static_cast<unsigned char>(texto[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(texto[i + 2])))
            return std::nullopt;
        saida += static_cast<char>(std::stoi(texto.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return saida;
}

void identificarJogador(ClienteTorneio& cliente, const std::string& nome) {
    cliente.cabecalho_ =
        nome.empty() ? "" : std::string(CABECALHO_NOME_JOGADOR) + ": " + codificarNomeCabecalho(nome);
}

RespostaTorneio submeterResultados(ClienteTorneio* cliente, double pontuacao) {
    Submissao submissao;
    submissao.pontuacao = pontuacao;
    return submeterResultados(cliente, submissao);
}

RespostaTorneio submeterResultados(ClienteTorneio* cliente, const Submissao& submissao) {
    RespostaTorneio resposta;
    if (!cliente) return resposta;
    WsApiSoap12Proxy& proxy = cliente->proxy();
    if (!podeChamar(*cliente, resposta.relatorioFalha)) return resposta;
    cliente->prepararChamada();

    _ns1__setResultados pedido;
    pedido.utilizador = submissao.utilizador;
    pedido.mapa = submissao.mapa;
    pedido.torneio = submissao.torneio;
    pedido.pontuacao = submissao.pontuacao;
    _ns1__setResultadosResponse recebido;
    if (proxy.send_setResultados(nullptr, nullptr, &pedido) != SOAP_OK ||
        receberResposta(proxy, recebido) != SOAP_OK) {
        registarFalha(proxy, resposta.relatorioFalha, &resposta.recusada);
        return resposta;
    }
    resposta.sucesso = true;
    const ns1__ArrayOfClassificacao* tabela = recebido.setResultadosResult;
    if (!tabela || !tabela->Classificacao) return resposta;
    for (int i = 0; i < tabela->__sizeClassificacao; ++i) {
        const ns1__Classificacao* linha = tabela->Classificacao[i];
        if (!linha) continue;
        resposta.linhas.push_back(linhaRanking(linha->Pontuacao, linha->Nome, linha->Posicao));
        resposta.classificacao.push_back({linha->Posicao, linha->Nome ? linha->Nome : "", linha->Pontuacao});
    }
    return resposta;
}

RespostaTorneios listarTorneios(ClienteTorneio* cliente, int utilizador, int mapa) {
    RespostaTorneios resposta;
    if (!cliente) return resposta;
    WsApiSoap12Proxy& proxy = cliente->proxy();
    if (!podeChamar(*cliente, resposta.relatorioFalha)) return resposta;
    cliente->prepararChamada();
    _ns1__getTorneio pedido;
    pedido.utilizador = utilizador;
    pedido.mapa = mapa;
    _ns1__getTorneioResponse recebido;
    if (proxy.getTorneio(&pedido, recebido) != SOAP_OK) {
        registarFalha(proxy, resposta.relatorioFalha, nullptr);
        return resposta;
    }
    resposta.sucesso = true;
    const ns1__ArrayOfTorneio* tabela = recebido.getTorneioResult;
    if (!tabela || !tabela->Torneio) return resposta;
    for (int i = 0; i < tabela->__sizeTorneio; ++i) {
        const ns1__Torneio* t = tabela->Torneio[i];
        if (t)
            resposta.torneios.push_back({t->Id, t->Nome ? t->Nome : "", static_cast<long long>(t->DataInicio),
                                         static_cast<long long>(t->DataFim)});
    }
    return resposta;
}

std::optional<int> entrarTorneio(ClienteTorneio* cliente, int utilizador, const std::string& md5,
                                 std::string& falha) {
    if (!cliente) return std::nullopt;
    WsApiSoap12Proxy& proxy = cliente->proxy();
    if (!podeChamar(*cliente, falha)) return std::nullopt;
    cliente->prepararChamada();
    std::string copia = md5;
    _ns1__login pedido;
    pedido.utilizador = utilizador;
    pedido.md5password = copia.data();
    _ns1__loginResponse recebido;
    if (proxy.login(&pedido, recebido) != SOAP_OK) {
        registarFalha(proxy, falha, nullptr);
        return std::nullopt;
    }
    return recebido.loginResult;
}

bool torneioAberto(const TorneioListado& torneio, long long agora) {
    return torneio.inicio <= agora && agora < torneio.fim;
}

std::vector<std::string> enviarResultados(ClienteTorneio* cliente, double pontuacao) {
    RespostaTorneio resposta = submeterResultados(cliente, pontuacao);
    if (!resposta.relatorioFalha.empty()) {
        std::fputs(resposta.relatorioFalha.c_str(), stdout);
        std::fflush(stdout);
    }
    return std::move(resposta.linhas);
}

// torneio/cliente_torneio.cpp — setResultados through the generated proxy, with time-outs so that a
// silent service cannot hold the caller forever.
#include "torneio/cliente_torneio.h"

#include <sys/socket.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

#include "soapWsApiSoap12Proxy.h"
#include "torneio/endereco_torneio.h"

extern SOAP_NMAC struct Namespace namespaces[];

ClienteTorneio::ClienteTorneio(const std::string& endpoint)
    : endpoint_(endpoint), proxy_(std::make_unique<WsApiSoap12Proxy>()) {
    WsApiSoap12Proxy& p = *proxy_;
    soap_set_namespaces(&p, namespaces);
    p.soap_endpoint = endpoint_.c_str();
    p.connect_timeout = TEMPO_LIGACAO_S;
    p.send_timeout = TEMPO_ENVIO_S;
    p.recv_timeout = TEMPO_RECEPCAO_S;
    p.transfer_timeout = TEMPO_TRANSFERENCIA_S;
    p.recv_maxlength = TAMANHO_MAXIMO_RESPOSTA;
    p.socket_flags = MSG_NOSIGNAL;  // a service that hangs up mid-request is an error, not a SIGPIPE
}

ClienteTorneio::~ClienteTorneio() = default;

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

std::string linhaRanking(double pontuacao, const char* nome, int posicao) {
    // A double beyond the float range has no single-precision value: it shows as infinity.
    const float simples = std::fabs(pontuacao) > FLT_MAX
                              ? std::copysign(HUGE_VALF, static_cast<float>(pontuacao))
                              : static_cast<float>(pontuacao);
    char numero[64];  // FLT_MAX prints in 43 characters
    std::snprintf(numero, sizeof numero, "%8.2f", static_cast<double>(simples));
    return std::string(numero) + " " + (nome ? nome : "") + " " + std::to_string(posicao);
}

namespace {

// A failed call's report, and whether the service itself refused the request.
void registarFalha(WsApiSoap12Proxy& proxy, std::string& relatorio, bool* recusada) {
    std::ostringstream texto;
    proxy.soap_stream_fault(texto);
    relatorio = texto.str();
    if (!recusada) return;
    const char** codigo = soap_faultcode(&proxy);
    // A Sender fault read from the service comes back as SOAP_CLI_FAULT (SOAP_FAULT for an unknown code).
    *recusada = (proxy.error == SOAP_CLI_FAULT || proxy.error == SOAP_FAULT) && codigo && *codigo &&
                std::strstr(*codigo, "Sender") != nullptr;
}

}  // namespace

void ClienteTorneio::prepararChamada() {
    proxy_->http_extra_header = cabecalho_.empty() ? nullptr : cabecalho_.c_str();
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
    PedidoPontuacao pedido;
    pedido.pontuacao = pontuacao;
    return submeterResultados(cliente, pedido);
}

RespostaTorneio submeterResultados(ClienteTorneio* cliente, const PedidoPontuacao& dados) {
    RespostaTorneio resposta;
    if (!cliente) return resposta;
    WsApiSoap12Proxy& proxy = cliente->proxy();
    cliente->prepararChamada();

    _ns1__setResultados pedido;
    pedido.utilizador = dados.utilizador;
    pedido.mapa = dados.mapa;
    pedido.torneio = dados.torneio;
    pedido.pontuacao = dados.pontuacao;
    _ns1__setResultadosResponse recebido;
    if (proxy.setResultados(&pedido, recebido) != SOAP_OK) {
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

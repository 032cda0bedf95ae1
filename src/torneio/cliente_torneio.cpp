// torneio/cliente_torneio.cpp — setResultados through the generated proxy, with time-outs so that a
// silent service cannot hold the caller forever.
#include "torneio/cliente_torneio.h"

#include <sys/socket.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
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

RespostaTorneio submeterResultados(ClienteTorneio* cliente, double pontuacao) {
    RespostaTorneio resposta;
    if (!cliente) return resposta;
    WsApiSoap12Proxy& proxy = cliente->proxy();

    _ns1__setResultados pedido;
    pedido.utilizador = UTILIZADOR_TORNEIO;
    pedido.mapa = MAPA_TORNEIO;
    pedido.torneio = ID_TORNEIO;
    pedido.pontuacao = pontuacao;
    _ns1__setResultadosResponse recebido;
    if (proxy.setResultados(&pedido, recebido) != SOAP_OK) {
        std::ostringstream relatorio;
        proxy.soap_stream_fault(relatorio);
        resposta.relatorioFalha = relatorio.str();
        return resposta;
    }
    resposta.sucesso = true;
    const ns1__ArrayOfClassificacao* tabela = recebido.setResultadosResult;
    if (!tabela || !tabela->Classificacao) return resposta;
    for (int i = 0; i < tabela->__sizeClassificacao; ++i) {
        const ns1__Classificacao* linha = tabela->Classificacao[i];
        if (linha) resposta.linhas.push_back(linhaRanking(linha->Pontuacao, linha->Nome, linha->Posicao));
    }
    return resposta;
}

std::vector<std::string> enviarResultados(ClienteTorneio* cliente, double pontuacao) {
    RespostaTorneio resposta = submeterResultados(cliente, pontuacao);
    if (!resposta.relatorioFalha.empty()) {
        std::fputs(resposta.relatorioFalha.c_str(), stdout);
        std::fflush(stdout);
    }
    return std::move(resposta.linhas);
}

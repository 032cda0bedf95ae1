// tools/torneio/servico_torneio.cpp — the accept loop, the per-connection threads and the three operations
// of the generated skeleton.
#include "servico_torneio.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "soapWsApiSoap12Service.h"
#include "torneio/cliente_torneio.h"
#include "torneio/jogador.h"

extern SOAP_NMAC struct Namespace namespaces[];

namespace {

// The toolkit's own HTTP header parser; every context starts with the same one.
std::atomic<int (*)(struct soap*)> analisarHttpToolkit{nullptr};

std::atomic<int (*)(struct soap*, const char*, const char*)> cabecalhoToolkit{nullptr};

// The player's name from the request being read on this thread (each connection has its own thread and
// carries one request), UTF-8 and checked; empty when the request named none or named it badly.
thread_local std::string nomePedido;

int lerCabecalho(struct soap* s, const char* chave, const char* valor) {
    if (chave && valor && soap_tag_cmp(chave, CABECALHO_NOME_JOGADOR) == 0) {
        const std::optional<std::string> nome = descodificarNomeCabecalho(valor);
        nomePedido = nome && nomeJogadorValido(*nome) ? *nome : "";
        return SOAP_OK;
    }
    return cabecalhoToolkit.load()(s, chave, valor);
}

// Only the service's path is served; anything else is 404 Not Found.
int analisarHttp(struct soap* s) {
    nomePedido.clear();
    const int erro = analisarHttpToolkit.load()(s);
    if (erro != SOAP_OK) return erro;
    const size_t n = std::strlen(CAMINHO_SERVICO);
    const bool nosso =
        std::strncmp(s->path, CAMINHO_SERVICO, n) == 0 && (s->path[n] == '\0' || s->path[n] == '?');
    return nosso ? SOAP_OK : 404;
}

BaseTorneio& baseDe(struct soap* s) {
    return *static_cast<BaseTorneio*>(s->user);
}

void recusarOcupado(struct soap* s) {
    static const char resposta[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(s->socket, resposta, sizeof resposta - 1, MSG_NOSIGNAL);
    soap_force_closesock(s);
}

}  // namespace

ServicoTorneio::ServicoTorneio(ConfiguracaoServico configuracao)
    : configuracao_(std::move(configuracao)), base_(configuracao_.ficheiroBase) {
    // Requests are read strictly: a missing, extra or misplaced element is a fault, not a default value.
    mestre_ = std::make_unique<WsApiSoap12Service>(SOAP_IO_DEFAULT | SOAP_XML_STRICT, SOAP_IO_DEFAULT);
    WsApiSoap12Service& m = *mestre_;
    soap_set_namespaces(&m, namespaces);
    m.user = &base_;
    m.send_timeout = m.recv_timeout = configuracao_.tempoLimiteS;
    m.transfer_timeout = configuracao_.tempoTotalS;
    m.recv_maxlength = configuracao_.tamanhoMaximoPedido;
    m.socket_flags = MSG_NOSIGNAL;
    m.bind_flags = SO_REUSEADDR;
    m.accept_timeout = -200000;  // 200 ms: parar() is noticed promptly
    analisarHttpToolkit.store(m.fparse);
    m.fparse = analisarHttp;
    cabecalhoToolkit.store(m.fparsehdr);
    m.fparsehdr = lerCabecalho;
    if (!soap_valid_socket(soap_bind(&m, configuracao_.endereco.c_str(), configuracao_.porta, 64))) {
        char mensagem[512];
        soap_sprint_fault(&m, mensagem, sizeof mensagem);
        throw std::runtime_error("não foi possível escutar em " + configuracao_.endereco + ":" +
                                 std::to_string(configuracao_.porta) + ": " + mensagem);
    }
    sockaddr_storage local{};
    socklen_t tamanho = sizeof local;
    ::getsockname(m.master, reinterpret_cast<sockaddr*>(&local), &tamanho);
    porta_ = local.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
}

ServicoTorneio::~ServicoTorneio() {
    parar();
    std::unique_lock<std::mutex> trinco(mutex_);
    livre_.wait(trinco, [this] { return activas_ == 0; });
}

int ServicoTorneio::executar() {
    WsApiSoap12Service& m = *mestre_;
    while (!parar_.load()) {
        if (!soap_valid_socket(soap_accept(&m))) {
            if (m.errnum != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));  // e.g. no descriptors
            continue;
        }
        {
            std::lock_guard<std::mutex> trinco(mutex_);
            if (activas_ >= configuracao_.maximoLigacoes) {
                recusadas_.fetch_add(1);
                recusarOcupado(&m);
                continue;
            }
            ++activas_;
        }
        WsApiSoap12Service* ligacao = m.copy();  // takes over the accepted socket
        m.socket = SOAP_INVALID_SOCKET;
        std::thread([this, ligacao] { atenderLigacao(ligacao); }).detach();
    }
    return 0;
}

void ServicoTorneio::atenderLigacao(WsApiSoap12Service* ligacao) {
    ligacao->serve();  // a bad request is answered with a fault or its connection closed
    delete ligacao;    // frees its data and closes the socket
    {
        std::lock_guard<std::mutex> trinco(mutex_);
        --activas_;
    }
    livre_.notify_all();
}

int WsApiSoap12Service::setResultados(_ns1__setResultados* pedido, _ns1__setResultadosResponse& resposta) {
    if (!pedido) return soap_senderfault("Pedido sem setResultados", nullptr);
    if (!std::isfinite(pedido->pontuacao) || pedido->pontuacao < 0)
        return soap_senderfault("A pontuação tem de ser um número de segundos não negativo", nullptr);
    try {
        BaseTorneio& base = baseDe(this);
        if (!nomePedido.empty()) base.nomearJogador(pedido->utilizador, nomePedido, false);
        // Tournament 0 is the map's open tournament (opened on the map's first score).
        const int torneio = pedido->torneio == 0 ? base.torneioAbertoDoMapa(pedido->mapa) : pedido->torneio;
        const std::optional<int64_t> id =
            base.registarResultado(pedido->utilizador, pedido->mapa, torneio, pedido->pontuacao);
        if (!id) return soap_senderfault("Torneio desconhecido", nullptr);
        const std::vector<LinhaClassificacao> linhas = base.classificacao(pedido->mapa, torneio, *id);

        auto* tabela = soap_new_ns1__ArrayOfClassificacao(this);
        tabela->__sizeClassificacao = static_cast<int>(linhas.size());
        tabela->Classificacao = static_cast<ns1__Classificacao**>(
            soap_malloc(this, (linhas.size() + 1) * sizeof(ns1__Classificacao*)));
        for (size_t i = 0; i < linhas.size(); ++i) {
            auto* linha = soap_new_ns1__Classificacao(this);
            linha->Posicao = linhas[i].posicao;
            linha->Nome = linhas[i].nome ? soap_strdup(this, linhas[i].nome->c_str()) : nullptr;
            linha->Pontuacao = linhas[i].pontuacao;
            tabela->Classificacao[i] = linha;
        }
        resposta.setResultadosResult = tabela;
        return SOAP_OK;
    } catch (const ErroBase& e) {
        std::fprintf(stderr, "korva-torneio: %s\n", e.what());
        return soap_receiverfault("Base de dados indisponível", nullptr);
    }
}

int WsApiSoap12Service::getTorneio(_ns1__getTorneio* pedido, _ns1__getTorneioResponse& resposta) {
    if (!pedido) return soap_senderfault("Pedido sem getTorneio", nullptr);
    try {
        const std::vector<TorneioGuardado> lista = baseDe(this).torneios(pedido->mapa);
        auto* tabela = soap_new_ns1__ArrayOfTorneio(this);
        tabela->__sizeTorneio = static_cast<int>(lista.size());
        tabela->Torneio =
            static_cast<ns1__Torneio**>(soap_malloc(this, (lista.size() + 1) * sizeof(ns1__Torneio*)));
        for (size_t i = 0; i < lista.size(); ++i) {
            auto* t = soap_new_ns1__Torneio(this);
            t->Id = lista[i].id;
            t->Nome = soap_strdup(this, lista[i].nome.c_str());
            t->DataInicio = static_cast<time_t>(lista[i].inicio);
            t->DataFim = static_cast<time_t>(lista[i].fim);
            tabela->Torneio[i] = t;
        }
        resposta.getTorneioResult = tabela;
        return SOAP_OK;
    } catch (const ErroBase& e) {
        std::fprintf(stderr, "korva-torneio: %s\n", e.what());
        return soap_receiverfault("Base de dados indisponível", nullptr);
    }
}

int WsApiSoap12Service::login(_ns1__login* pedido, _ns1__loginResponse& resposta) {
    if (!pedido) return soap_senderfault("Pedido sem login", nullptr);
    try {
        resposta.loginResult =
            pedido->md5password ? baseDe(this).login(pedido->utilizador, pedido->md5password) : 0;
        if (resposta.loginResult != 0 && !nomePedido.empty())
            baseDe(this).nomearJogador(pedido->utilizador, nomePedido, true);
        return SOAP_OK;
    } catch (const ErroBase& e) {
        std::fprintf(stderr, "korva-torneio: %s\n", e.what());
        return soap_receiverfault("Base de dados indisponível", nullptr);
    }
}

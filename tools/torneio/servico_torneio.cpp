// tools/torneio/servico_torneio.cpp — the accept loop, the per-connection threads and the three operations
// of the generated skeleton.
#include "servico_torneio.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <regex>
#include <thread>

#include "soapWsApiSoap12Service.h"

extern SOAP_NMAC struct Namespace namespaces[];

namespace {

using Relogio = std::chrono::steady_clock;
using Ligacao = ServicoTorneio::Ligacao;

// The toolkit's own HTTP parsers and socket reader; every context starts with the same ones.
std::atomic<int (*)(struct soap*)> analisarHttpToolkit{nullptr};
std::atomic<int (*)(struct soap*, const char*, const char*)> analisarCabecalhoToolkit{nullptr};
std::atomic<size_t (*)(struct soap*, char*, size_t)> receberToolkit{nullptr};

Ligacao& ligacaoDe(struct soap* s) {
    return *static_cast<Ligacao*>(s->user);
}

bool iguaisSemCaixa(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

// Every header passes here: the Content-Length must be one plain decimal number within the limit, and a
// body must come as it is (no chunks, no compression), so the whole request has one known length.
int analisarCabecalho(struct soap* s, const char* chave, const char* valor) {
    Ligacao& l = ligacaoDe(s);
    if (iguaisSemCaixa(chave, "Content-Length")) {
        ++l.contentLength;
        std::string v = valor ? valor : "";
        const size_t inicio = v.find_first_not_of(" \t"), fim = v.find_last_not_of(" \t");
        v = inicio == std::string::npos ? "" : v.substr(inicio, fim - inicio + 1);
        if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(v) > l.servico->configuracao().tamanhoMaximoPedido)
            l.cabecalhoInvalido = true;
    } else if (iguaisSemCaixa(chave, "Transfer-Encoding") || iguaisSemCaixa(chave, "Content-Encoding")) {
        l.cabecalhoInvalido = true;
    }
    return analisarCabecalhoToolkit.load()(s, chave, valor);
}

// Only the service's path is served (anything else is 404 Not Found), and a POST needs exactly one valid
// Content-Length (400 Bad Request otherwise).
int analisarHttp(struct soap* s) {
    const int erro = analisarHttpToolkit.load()(s);
    if (erro != SOAP_OK) return erro;
    const size_t n = std::strlen(CAMINHO_SERVICO);
    const bool nosso =
        std::strncmp(s->path, CAMINHO_SERVICO, n) == 0 && (s->path[n] == '\0' || s->path[n] == '?');
    if (!nosso) return 404;
    const Ligacao& l = ligacaoDe(s);
    if (l.terminada) return SOAP_EOF;  // a head cut off by the deadline or the peer gets no answer
    if (s->status == SOAP_POST && (l.contentLength != 1 || l.cabecalhoInvalido)) return 400;
    return SOAP_OK;
}

// Every read of a connection: none may wait past the request's deadline, and the bytes are kept (up to
// the request limit and a head) for the strict reading of the score.
size_t receber(struct soap* s, char* destino, size_t n) {
    Ligacao& l = ligacaoDe(s);
    const ConfiguracaoServico& c = l.servico->configuracao();
    if (!l.pedidoLido.load()) {
        const auto restante =
            std::chrono::duration_cast<std::chrono::microseconds>(l.prazo - Relogio::now()).count();
        if (restante <= 0) {
            l.terminada = true;
            return 0;  // the end of the stream: the request is cut off
        }
        s->recv_timeout = -static_cast<int>(std::min<long long>(restante, c.tempoLimiteS * 1000000LL));
    }
    const size_t lidos = receberToolkit.load()(s, destino, n);
    if (lidos == 0) l.terminada = true;
    if (l.recebido.size() < c.tamanhoMaximoPedido + 16 * 1024) l.recebido.append(destino, lidos);
    return lidos;
}

void recusarOcupado(struct soap* s) {
    static const char resposta[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(s->socket, resposta, sizeof resposta - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    soap_force_closesock(s);
}

std::string enderecoDe(const struct soap* s) {
    char texto[INET6_ADDRSTRLEN] = "";
    const auto* a = reinterpret_cast<const sockaddr*>(&s->peer);
    if (a->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, texto, sizeof texto);
    else if (a->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, texto, sizeof texto);
    return texto;
}

std::string erroTls(struct soap* s) {
    char mensagem[512];
    soap_sprint_fault(s, mensagem, sizeof mensagem);
    return mensagem;
}

}  // namespace

Limitador::Limitador(int capacidade, std::chrono::steady_clock::duration periodo)
    : capacidade_(capacidade), periodo_(periodo) {}

Limitador::Balde& Limitador::balde(const std::string& chave, Relogio::time_point agora) {
    const double porSegundo =
        capacidade_ / std::chrono::duration<double>(periodo_).count();  // fichas regained per second
    if (baldes_.size() > 100000) {  // forget the keys that are full again, so the map stays small
        for (auto i = baldes_.begin(); i != baldes_.end();) {
            const double segundos = std::chrono::duration<double>(agora - i->second.actualizado).count();
            i = i->second.fichas + segundos * porSegundo >= capacidade_ ? baldes_.erase(i) : std::next(i);
        }
    }
    auto [i, novo] = baldes_.try_emplace(chave, Balde{static_cast<double>(capacidade_), agora});
    Balde& b = i->second;
    if (!novo) {
        const double segundos = std::chrono::duration<double>(agora - b.actualizado).count();
        b.fichas = std::min<double>(capacidade_, b.fichas + segundos * porSegundo);
        b.actualizado = agora;
    }
    return b;
}

bool Limitador::disponivel(const std::string& chave) {
    if (capacidade_ <= 0) return true;
    std::lock_guard<std::mutex> trinco(mutex_);
    return balde(chave, Relogio::now()).fichas >= 1;
}

bool Limitador::gastar(const std::string& chave) {
    if (capacidade_ <= 0) return true;
    std::lock_guard<std::mutex> trinco(mutex_);
    Balde& b = balde(chave, Relogio::now());
    if (b.fichas < 1) return false;
    b.fichas -= 1;
    return true;
}

void Limitador::devolver(const std::string& chave) {
    if (capacidade_ <= 0) return;
    std::lock_guard<std::mutex> trinco(mutex_);
    Balde& b = balde(chave, Relogio::now());
    b.fichas = std::min<double>(capacidade_, b.fichas + 1);
}

int Limitador::segundosAteLivre(const std::string& chave) {
    if (capacidade_ <= 0) return 0;
    std::lock_guard<std::mutex> trinco(mutex_);
    const Balde& b = balde(chave, Relogio::now());
    if (b.fichas >= 1) return 0;
    const double porSegundo = capacidade_ / std::chrono::duration<double>(periodo_).count();
    return static_cast<int>(std::ceil((1 - b.fichas) / porSegundo));
}

ServicoTorneio::ServicoTorneio(ConfiguracaoServico configuracao)
    : configuracao_(std::move(configuracao)),
      base_(abrirBase(configuracao_.ficheiroBase)),
      submissoes_(configuracao_.submissoesPorMinuto, std::chrono::minutes(1)),
      falhasEndereco_(configuracao_.falhasPorEndereco, std::chrono::seconds(configuracao_.janelaFalhasS)),
      falhasJogador_(configuracao_.falhasPorJogador, std::chrono::seconds(configuracao_.janelaFalhasS)) {
    // Requests are read strictly: a missing, extra or misplaced element is a fault, not a default value.
    mestre_ = std::make_unique<WsApiSoap12Service>(SOAP_IO_DEFAULT | SOAP_XML_STRICT, SOAP_IO_DEFAULT);
    WsApiSoap12Service& m = *mestre_;
    soap_set_namespaces(&m, namespaces);
    m.send_timeout = m.recv_timeout = configuracao_.tempoLimiteS;
    m.transfer_timeout = configuracao_.tempoTotalS;
    m.recv_maxlength = configuracao_.tamanhoMaximoPedido;
    m.socket_flags = MSG_NOSIGNAL;
    m.bind_flags = SO_REUSEADDR;
    m.accept_timeout = -200000;  // 200 ms: parar() and late connections are noticed promptly
    analisarHttpToolkit.store(m.fparse);
    analisarCabecalhoToolkit.store(m.fparsehdr);
    receberToolkit.store(m.frecv);
    m.fparse = analisarHttp;
    m.fparsehdr = analisarCabecalho;
    m.frecv = receber;
    tls_ = !configuracao_.certificadoTls.empty() || !configuracao_.chaveTls.empty();
    if (tls_) {
        // OpenSSL writes to the socket without MSG_NOSIGNAL: a client that hangs up mid-answer must not
        // end the whole process with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        // The context is made without a key file, then given the certificate chain and the key from
        // their own files, as certificate tools write them.
        if (soap_ssl_server_context(&m, SOAP_SSL_DEFAULT | SOAP_TLSv1_2 | SOAP_TLSv1_3, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr) != SOAP_OK)
            throw std::runtime_error("TLS: " + erroTls(&m));
        if (SSL_CTX_use_certificate_chain_file(m.ctx, configuracao_.certificadoTls.c_str()) != 1)
            throw std::runtime_error("TLS: não foi possível ler o certificado " +
                                     configuracao_.certificadoTls);
        if (SSL_CTX_use_PrivateKey_file(m.ctx, configuracao_.chaveTls.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(m.ctx) != 1)
            throw std::runtime_error("TLS: a chave " + configuracao_.chaveTls +
                                     " não se lê ou não é a do certificado");
    }
    if (!soap_valid_socket(soap_bind(&m, configuracao_.endereco.c_str(), configuracao_.porta, 128))) {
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
    while (!ligacoes_.empty()) {
        fecharAtrasadas();
        livre_.wait_for(trinco, std::chrono::milliseconds(200));
    }
}

bool ServicoTorneio::admitir(const std::string& endereco) {
    std::map<std::string, int> porEndereco;
    int activas = 0;
    for (const auto& l : ligacoes_) {
        ++activas;
        if (!l->expulsa) ++porEndereco[l->endereco];
    }
    const int minhas = porEndereco[endereco];
    if (minhas >= configuracao_.maximoPorEndereco) return false;
    if (activas < configuracao_.maximoLigacoes) return true;
    // Full: the address holding the most gives up its oldest connection still being read, if it holds
    // clearly more than this one; a closed connection's thread ends within its next read.
    if (activas >= configuracao_.maximoLigacoes + configuracao_.maximoLigacoes / 2) return false;
    std::string maior;
    int maximo = 0;
    for (const auto& [e, n] : porEndereco)
        if (n > maximo) maior = e, maximo = n;
    if (maximo <= minhas + 1) return false;
    for (const auto& l : ligacoes_) {
        if (l->endereco == maior && !l->expulsa && !l->pedidoLido.load()) {
            l->expulsa = true;
            ::shutdown(l->socket, SHUT_RDWR);
            return true;
        }
    }
    return false;
}

void ServicoTorneio::fecharAtrasadas() {
    const auto agora = Relogio::now();
    for (const auto& l : ligacoes_)
        if (!l->pedidoLido.load() && !l->expulsa && agora > l->prazo) {
            l->expulsa = true;
            ::shutdown(l->socket, SHUT_RDWR);
        }
}

int ServicoTorneio::executar() {
    WsApiSoap12Service& m = *mestre_;
    while (!parar_.load()) {
        {
            std::lock_guard<std::mutex> trinco(mutex_);
            fecharAtrasadas();  // a TLS handshake or a read the deadline did not reach
        }
        if (!soap_valid_socket(soap_accept(&m))) {
            if (m.errnum != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));  // e.g. no descriptors
            continue;
        }
        auto estado = std::make_shared<Ligacao>();
        estado->servico = this;
        estado->endereco = enderecoDe(&m);
        estado->socket = m.socket;
        estado->prazo = Relogio::now() + std::chrono::seconds(configuracao_.tempoTotalS);
        {
            std::lock_guard<std::mutex> trinco(mutex_);
            if (!admitir(estado->endereco)) {
                recusadas_.fetch_add(1);
                recusarOcupado(&m);
                continue;
            }
            ligacoes_.push_back(estado);
        }
        WsApiSoap12Service* ligacao = m.copy();  // takes over the accepted socket
        m.socket = SOAP_INVALID_SOCKET;
        ligacao->user = estado.get();
        std::thread([this, ligacao, estado] { atenderLigacao(ligacao, estado); }).detach();
    }
    return 0;
}

void ServicoTorneio::atenderLigacao(WsApiSoap12Service* ligacao, std::shared_ptr<Ligacao> estado) {
    // A bad request is answered with a fault or its connection closed.
    if (!tls_ || soap_ssl_accept(ligacao) == SOAP_OK) ligacao->serve();
    {
        // Out of the list before the socket closes, so no shutdown() reaches a reused descriptor.
        std::lock_guard<std::mutex> trinco(mutex_);
        ligacoes_.remove(estado);
    }
    delete ligacao;  // frees its data and closes the socket
    livre_.notify_all();
}

namespace {

// The text of the one element named `nome` (any prefix) in the raw request, when it is plain text.
std::optional<std::string> textoElemento(const std::string& pedido, const std::string& nome) {
    const size_t corpo = pedido.find("\r\n\r\n");
    if (corpo == std::string::npos) return std::nullopt;
    std::optional<std::string> achado;
    for (size_t pos = pedido.find(nome, corpo); pos != std::string::npos; pos = pedido.find(nome, pos + 1)) {
        const size_t abre = pedido.rfind('<', pos);
        if (abre == std::string::npos || abre < corpo) continue;
        const std::string prefixo = pedido.substr(abre + 1, pos - abre - 1);
        if (!prefixo.empty() &&
            (prefixo.back() != ':' || prefixo.find_first_of("/<> \t\r\n\"'") != std::string::npos))
            continue;
        const size_t depois = pos + nome.size();
        if (depois >= pedido.size() ||
            (pedido[depois] != '>' && !std::isspace(static_cast<unsigned char>(pedido[depois]))))
            continue;
        const size_t fimAbertura = pedido.find('>', depois);
        if (fimAbertura == std::string::npos || pedido[fimAbertura - 1] == '/') return std::nullopt;
        const size_t fecho = pedido.find('<', fimAbertura);
        if (fecho == std::string::npos || pedido.compare(fecho, 2, "</") != 0) return std::nullopt;
        if (achado) return std::nullopt;  // twice
        achado = pedido.substr(fimAbertura + 1, fecho - fimAbertura - 1);
        pos = fecho;
    }
    return achado;
}

// A score as plain decimal text: digits with an optional fraction and exponent, blanks around it, no
// entity, no hexadecimal, nothing after the number.
bool pontuacaoDecimal(const std::string& texto) {
    static const std::regex decimal(
        R"([ \t\r\n]*[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]{1,3})?[ \t\r\n]*)");
    return texto.size() <= 64 && std::regex_match(texto, decimal);
}

}  // namespace

namespace {

// Reserves one failed login for the address and for the player before a password is checked, so that no
// number of guesses arriving at once gets more checks than the limits allow; a right password gives the
// reservation back. An empty text when a check may run, else the fault's reason.
std::string reservarTentativa(ServicoTorneio& servico, const std::string& endereco,
                              const std::string& jogador) {
    const auto recusa = [&] {
        const int espera = std::max({1, servico.falhasEndereco().segundosAteLivre(endereco),
                                     servico.falhasJogador().segundosAteLivre(jogador)});
        return "Demasiadas tentativas falhadas; tente de novo daqui a " + std::to_string(espera) + " s";
    };
    if (!servico.falhasEndereco().gastar(endereco)) return recusa();
    if (!servico.falhasJogador().gastar(jogador)) {
        servico.falhasEndereco().devolver(endereco);
        return recusa();
    }
    return "";
}

void devolverTentativa(ServicoTorneio& servico, const std::string& endereco, const std::string& jogador) {
    servico.falhasEndereco().devolver(endereco);
    servico.falhasJogador().devolver(jogador);
}

// The message's credentials (HTTP Basic, parsed by the toolkit into userid and passwd) for `utilizador`:
// an empty text when they are valid, else the fault's reason.
std::string verificarCredenciais(struct soap* s, int utilizador) {
    Ligacao& l = ligacaoDe(s);
    ServicoTorneio& servico = *l.servico;
    if (!s->userid || !s->passwd || !*s->userid)
        return "Torneio fechado: são precisas as credenciais do jogador (HTTP Basic)";
    if (std::string(s->userid) != std::to_string(utilizador))
        return "As credenciais não são do jogador indicado";
    const std::string jogador = "jogador " + std::to_string(utilizador);
    const std::string recusa = reservarTentativa(servico, l.endereco, jogador);
    if (!recusa.empty()) return recusa;
    const std::optional<std::string> hash = servico.base().hashSenha(utilizador);
    if (hash && senhaConfere(md5Hex(s->passwd), *hash)) {  // the slow hash runs with no lock held
        devolverTentativa(servico, l.endereco, jogador);
        return "";
    }
    return "Credenciais inválidas";
}

int falhaBase(struct soap* s, const ErroBase& e) {
    std::fprintf(stderr, "korva-torneio: %s\n", e.what());
    return soap_receiver_fault(s, "Base de dados indisponível", nullptr);
}

}  // namespace

int WsApiSoap12Service::setResultados(_ns1__setResultados* pedido, _ns1__setResultadosResponse& resposta) {
    Ligacao& l = ligacaoDe(this);
    l.pedidoLido.store(true);
    if (!pedido) return soap_senderfault("Pedido sem setResultados", nullptr);
    const std::optional<std::string> texto = textoElemento(l.recebido, "pontuacao");
    if (!texto || !pontuacaoDecimal(*texto) || !std::isfinite(pedido->pontuacao) || pedido->pontuacao < 0)
        return soap_senderfault("A pontuação tem de ser um número decimal de segundos não negativo", nullptr);
    ServicoTorneio& servico = *l.servico;
    try {
        BaseTorneio& base = servico.base();
        const std::optional<TorneioGuardado> torneio = base.torneio(pedido->torneio);
        if (!torneio) return soap_senderfault("Torneio desconhecido", nullptr);
        if (pedido->mapa != torneio->mapa) return soap_senderfault("O mapa não é o do torneio", nullptr);
        const int64_t agora = static_cast<int64_t>(std::time(nullptr));
        if (agora < torneio->inicio || agora > torneio->fim)
            return soap_senderfault("O torneio não está a decorrer", nullptr);
        if (!servico.submissoes().gastar(l.endereco))
            return soap_senderfault("Demasiadas submissões deste endereço; tente mais tarde", nullptr);
        if (torneio->fechado) {
            const std::string recusa = verificarCredenciais(this, pedido->utilizador);
            if (!recusa.empty()) return soap_senderfault(soap_strdup(this, recusa.c_str()), nullptr);
        } else {
            const std::optional<JogadorGuardado> jogador = base.jogador(pedido->utilizador);
            if (jogador && jogador->banido) return soap_senderfault("Jogador banido", nullptr);
        }
        const std::optional<int64_t> id =
            base.registarResultado(pedido->utilizador, pedido->mapa, pedido->torneio, pedido->pontuacao);
        if (!id) return soap_senderfault("Torneio desconhecido", nullptr);
        const std::vector<LinhaClassificacao> linhas =
            base.classificacao(pedido->mapa, pedido->torneio, *id, torneio->fechado, pedido->utilizador);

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
        return falhaBase(this, e);
    }
}

int WsApiSoap12Service::getTorneio(_ns1__getTorneio* pedido, _ns1__getTorneioResponse& resposta) {
    ligacaoDe(this).pedidoLido.store(true);
    if (!pedido) return soap_senderfault("Pedido sem getTorneio", nullptr);
    try {
        const std::vector<TorneioGuardado> lista = ligacaoDe(this).servico->base().torneios(pedido->mapa);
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
        return falhaBase(this, e);
    }
}

int WsApiSoap12Service::login(_ns1__login* pedido, _ns1__loginResponse& resposta) {
    Ligacao& l = ligacaoDe(this);
    l.pedidoLido.store(true);
    if (!pedido) return soap_senderfault("Pedido sem login", nullptr);
    ServicoTorneio& servico = *l.servico;
    const std::string jogador = "jogador " + std::to_string(pedido->utilizador);
    const std::string recusa = reservarTentativa(servico, l.endereco, jogador);
    if (!recusa.empty()) return soap_senderfault(soap_strdup(this, recusa.c_str()), nullptr);
    try {
        // The storage lock is held only to read the hash; the slow comparison runs without it.
        resposta.loginResult =
            pedido->md5password ? servico.base().login(pedido->utilizador, pedido->md5password) : 0;
        if (resposta.loginResult != 0) devolverTentativa(servico, l.endereco, jogador);
        return SOAP_OK;
    } catch (const ErroBase& e) {
        return falhaBase(this, e);
    }
}

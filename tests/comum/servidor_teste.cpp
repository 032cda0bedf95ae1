// tests/comum/servidor_teste.cpp — the loopback test server: poll-driven so that it stops promptly.
#include "servidor_teste.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Waits up to `ms` for the socket to be readable; false when the server is stopping or time ran out.
bool esperarLeitura(int s, int ms) {
    pollfd p{s, POLLIN, 0};
    // A poll error (negative) counts as false, like a timeout, so callers just loop and check
    // again.
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace

ServidorTeste::ServidorTeste(std::string resposta) : resposta_(std::move(resposta)) {
    // The zeroed port in `endereco` lets the system pick a free loopback port, and getsockname
    // reads the chosen one back.
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(escuta_, 16) != 0 ||
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
        throw std::runtime_error("test server: no loopback socket");
    porta_ = ntohs(endereco.sin_port);
    // The thread starts only after the socket listens and `porta_` is known.
    fio_ = std::thread([this] { servir(); });
}

ServidorTeste::~ServidorTeste() {
    // Setting `parar_` first lets servir and atender notice it within one 20 ms poll, so join
    // returns even while a silent reply holds a connection open.
    parar_ = true;
    fio_.join();
    ::close(escuta_);
}

std::string ServidorTeste::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(porta_) + "/WS/WsAPI.php";
}

// The list is returned by copy under the lock because the server thread appends to it
// concurrently.
std::vector<std::string> ServidorTeste::pedidos() {
    std::lock_guard<std::mutex> trinco(mutex_);
    return pedidos_;
}

void ServidorTeste::servir() {
    while (!parar_) {
        if (!esperarLeitura(escuta_, 20)) continue;
        const int ligacao = ::accept(escuta_, nullptr, nullptr);
        if (ligacao < 0) continue;
        // Connections are served one at a time, so a second client waits in the listen backlog of
        // 16.
        atender(ligacao);
        ::close(ligacao);
    }
}

void ServidorTeste::atender(int ligacao) {
    // Head up to the blank line, then Content-Length bytes of body.
    std::string pedido;
    size_t fimCabeca = std::string::npos, total = std::string::npos;
    char bloco[4096];
    while (!parar_ && (total == std::string::npos || pedido.size() < total)) {
        if (!esperarLeitura(ligacao, 20)) continue;
        const ssize_t n = ::recv(ligacao, bloco, sizeof bloco, 0);
        // A closed peer (0) or an error ends the read with whatever arrived.
        if (n <= 0) break;
        pedido.append(bloco, static_cast<size_t>(n));
        // The head is searched once: with the blank line at 100 and "Content-Length: 5", total is
        // 100 + 4 + 5 = 109. A field that is missing or only in the body gives 0.
        if (fimCabeca == std::string::npos && (fimCabeca = pedido.find("\r\n\r\n")) != std::string::npos) {
            const size_t campo = pedido.find("Content-Length: ");
            const size_t corpo =
                campo < fimCabeca ? std::strtoul(pedido.c_str() + campo + 16, nullptr, 10) : 0;
            total = fimCabeca + 4 + corpo;
        }
    }
    {
        std::lock_guard<std::mutex> trinco(mutex_);
        // The request is recorded even when cut short by stopping or by the peer closing.
        pedidos_.push_back(pedido);
    }
    if (resposta_.empty()) {
        while (!parar_) esperarLeitura(ligacao, 20);  // silent: the connection stays open
        return;
    }
    ::send(ligacao, resposta_.data(), resposta_.size(), MSG_NOSIGNAL);
}

std::string respostaHttp(const std::string& corpo, const std::string& estado) {
    // Content-Length counts the body's bytes, and "Connection: close" matches the server closing
    // after each reply.
    return "HTTP/1.1 " + estado +
           "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
}

std::string envelopeSoap(const std::string& corpo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<env:Body>" +
           corpo + "</env:Body></env:Envelope>";
}

// tests/comum/servidor_teste.h — a one-connection-at-a-time HTTP server on loopback for tournament tests:
// it keeps every request it reads and writes back a reply given by the test, byte for byte.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServidorTeste {
  public:
    // `resposta` is written as is after each request; an empty one means the server never answers and
    // holds the connection open until it is destroyed.
    explicit ServidorTeste(std::string resposta);
    ~ServidorTeste();
    ServidorTeste(const ServidorTeste&) = delete;
    ServidorTeste& operator=(const ServidorTeste&) = delete;

    int porta() const { return porta_; }
    std::string endpoint() const;  // http://127.0.0.1:PORT/WS/WsAPI.php
    // The requests read so far, whole (head and body).
    std::vector<std::string> pedidos();

  private:
    void servir();
    void atender(int ligacao);

    std::string resposta_;
    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::mutex mutex_;
    std::vector<std::string> pedidos_;
    std::thread fio_;
};

// A whole HTTP reply around a SOAP body.
std::string respostaHttp(const std::string& corpo, const std::string& estado = "200 OK");
// A SOAP 1.2 envelope around a body, with the usual prefixes.
std::string envelopeSoap(const std::string& corpo);

// tests/comum/janela_teste.h — a window for tests: installs itself and records what the game asks of it.
#pragma once

#include <vector>

#include "partida/partida.h"

// Installed for its lifetime (the silent window comes back afterwards). Timers are recorded, not run:
// a test calls the tick functions itself.
class JanelaTeste : public Janela {
  public:
    struct Agendamento {
        unsigned ms;
        void (*funcao)(int);
        int valor;
    };

    JanelaTeste(int largura = 800, int altura = 600);
    ~JanelaTeste() override;
    JanelaTeste(const JanelaTeste&) = delete;
    JanelaTeste& operator=(const JanelaTeste&) = delete;

    int largura() const override { return largura_; }
    int altura() const override { return altura_; }
    void redimensionar() override { ++projeccoes; }
    void movimentoPassivo(bool instalado) override {
        passivoInstalado = instalado;
        ++mudancasPassivo;
    }
    void pedirRedesenho() override { ++redesenhos; }
    void agendar(unsigned ms, void (*funcao)(int), int valor) override {
        agendados.push_back({ms, funcao, valor});
    }
    void dormir(unsigned ms) override { dormidoMs += ms; }  // recorded, never slept
    void definirTamanho(bool cheio, int l, int a) override {
        ecraCheio = cheio;
        if (!cheio) {
            largura_ = l;
            altura_ = a;
        }
        ++tamanhosPedidos;
    }

    // Forgets everything recorded so far.
    void limpar();

    int projeccoes = 0;            // redimensionar calls
    bool passivoInstalado = true;  // last state of the menu's passive-motion callback
    int mudancasPassivo = 0;       // movimentoPassivo calls
    int redesenhos = 0;            // pedirRedesenho calls
    unsigned dormidoMs = 0;        // total of dormir
    std::vector<Agendamento> agendados;
    bool ecraCheio = false;   // last definirTamanho's full screen
    int tamanhosPedidos = 0;  // definirTamanho calls

  private:
    int largura_, altura_;
};

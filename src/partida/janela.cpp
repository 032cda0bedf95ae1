// partida/janela.cpp — the current window, and the silent stand-in used before one exists.
#include "janela.h"

#include <chrono>
#include <thread>

namespace {

// Reports a fixed 800 x 600 size and ignores redraws, passive motion and timers, so a scheduled
// callback never runs; dormir still blocks the calling thread.
class JanelaSilenciosa : public Janela {
  public:
    int largura() const override { return 800; }
    int altura() const override { return 600; }
    void redimensionar() override {}
    void movimentoPassivo(bool) override {}
    void pedirRedesenho() override {}
    void agendar(unsigned, void (*)(int), int) override {}
    void dormir(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

JanelaSilenciosa silenciosa;
// Never null: it starts at the silent window and definirJanela maps nullptr back to it, so
// janela() can always dereference it.
Janela* actual = &silenciosa;

}  // namespace

Janela& janela() {
    return *actual;
}

void definirJanela(Janela* nova) {
    actual = nova ? nova : &silenciosa;
}

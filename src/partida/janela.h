// partida/janela.h — what drawing and the window's own code ask of the window, behind an interface so that
// they run in tests without one.
#pragma once

// The GLUT window implements this; tests install their own. Until a window is installed a silent one
// answers (800 x 600, nothing drawn, timers dropped).
class Janela {
  public:
    virtual ~Janela() = default;
    virtual int largura() const = 0;
    virtual int altura() const = 0;
    // Re-applies viewport and perspective for the current size and requests a redisplay.
    virtual void redimensionar() = 0;
    // Installs (true) or removes (false) the menu's passive-motion callback.
    virtual void movimentoPassivo(bool instalado) = 0;
    virtual void pedirRedesenho() = 0;
    // Calls `funcao(valor)` once after `ms` milliseconds on the main loop.
    virtual void agendar(unsigned ms, void (*funcao)(int), int valor) = 0;
    // Blocks the main thread (no input, no redraw) for `ms` milliseconds.
    virtual void dormir(unsigned ms) = 0;
    // A map was loaded: what its frames need from the window's context (its sky's faces) is loaded now,
    // not while drawing. Nothing without a context.
    virtual void prepararMapa() {}
    // The player's window settings: the whole screen, or a window of largura x altura pixels.
    virtual void definirTamanho(bool ecraCheio, int largura, int altura) {
        (void)ecraCheio;
        (void)largura;
        (void)altura;
    }
};

Janela& janela();
// Installs the window (not owned); nullptr restores the silent one.
void definirJanela(Janela* nova);

// janela/agenda_acelerada.h — the game's timers running N times faster (`korva --demo --acelerar N`) and in
// step with each other: when a frame takes long, the timers that fell due meanwhile run one after another in
// their time order, so twenty 50 ms game ticks still make one second of the game clock, whatever the
// frame rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class AgendaAcelerada {
  public:
    explicit AgendaAcelerada(int fator) : fator_(fator < 1 ? 1 : fator) {}

    int fator() const { return fator_; }
    // Calls funcao(valor) once, `ms` game milliseconds after the game time now (during a timer call, the
    // time that timer was due).
    void agendar(unsigned ms, void (*funcao)(int), int valor);
    // `msReais` real milliseconds have passed: the game time moves on fator times as much, and every timer
    // due by then runs, in time order (equal times in the order they were set). A timer that keeps setting
    // itself with 0 ms is held over to the next call after MAX_CHAMADAS.
    void avancar(double msReais);
    double agora() const { return agora_; }
    size_t pendentes() const { return fila_.size(); }

    static constexpr int MAX_CHAMADAS = 100000;

  private:
    struct Entrada {
        double quando;
        uint64_t ordem;
        void (*funcao)(int);
        int valor;
    };
    std::vector<Entrada> fila_;
    double agora_ = 0;  // game milliseconds since the start
    uint64_t seguinte_ = 0;
    int fator_;
};

// tests/comum/espera.h — a bounded wait on a condition the test can observe, in place of a sleep that
// hopes the condition holds by then.
#pragma once

#include <chrono>
#include <thread>

// Polls `condicao` every 2 ms until it holds or `prazo` has passed; whether it held.
template <typename Condicao>
bool esperarQue(Condicao condicao, std::chrono::milliseconds prazo = std::chrono::seconds(20)) {
    const auto fim = std::chrono::steady_clock::now() + prazo;
    while (!condicao()) {
        if (std::chrono::steady_clock::now() >= fim) return condicao();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

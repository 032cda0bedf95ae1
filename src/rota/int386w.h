// rota/int386w.h — one loaded Prolog engine, and the five calls the game sends goals through.
#pragma once

#include <cstdint>

// The engine's calls. A goal is Prolog text ending in "." and a line feed; it is sent as
// InitGoal, CallGoal, ExitGoal, and the answer of CallGoal stays readable until ExitGoal.
// The answer text: line 1 "yes" or "no" (or "! " and the error message), line 2 the goal as sent,
// then everything the goal wrote to its output.
int32_t LoadProlog(const char* ficheiro, int32_t a, int32_t b, int32_t c);
void InitGoal(int32_t sessao, const char* objectivo);
const char* CallGoal(int32_t sessao);
void ExitGoal(int32_t sessao);
void HaltProlog(int32_t sessao);

// Owns one engine session for the life of the game.
class Int386w {
  public:
    Int386w();
    virtual ~Int386w();
    Int386w(const Int386w&) = delete;
    Int386w& operator=(const Int386w&) = delete;

    int32_t erro = 0;    // the load result when it was 0 or below
    int32_t sessao = 0;  // engine handle, 0 when none
};

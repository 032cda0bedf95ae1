// tools/recursos/wav.h — the WAV writer: 16-bit PCM, mono, RIFF/WAVE as ALUT reads it.
#pragma once

#include <string>
#include <vector>

// Writes `amostras` (each clamped to -1..1) as 16-bit mono PCM at `taxa` samples per second.
// Throws std::runtime_error naming the file when it cannot be written.
void escreverWav(const std::string& caminho, const std::vector<float>& amostras, int taxa);

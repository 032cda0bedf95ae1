// tournament/torneio.h — the score goes to the tournament service; the ranking lines come back.
#pragma once

#include <string>
#include <vector>

// Submits a final score and returns the ranking as text lines; empty when the call fails.
std::vector<std::string> submeterPontuacao(double pontuacao);

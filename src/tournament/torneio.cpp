// tournament/torneio.cpp — the call point of the end of game for the tournament service.
#include "tournament/torneio.h"

// The SOAP client is not part of this build yet: no service is reached and the ranking stays empty.
std::vector<std::string> submeterPontuacao(double) {
    return {};
}

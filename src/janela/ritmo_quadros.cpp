// janela/ritmo_quadros.cpp — frame pacing.
#include "ritmo_quadros.h"

#include <cmath>

unsigned RitmoQuadros::espera(double agoraMs) const {
    if (!algum_) return 0;
    const double falta = intervalo_ - (agoraMs - ultimo_);
    // A clock that went back (agora < ultimo) waits one interval at most.
    return falta > 0 ? static_cast<unsigned>(std::ceil(std::fmin(falta, intervalo_))) : 0;
}

void RitmoQuadros::desenhado(double agoraMs) {
    ultimo_ = agoraMs;
    algum_ = true;
}

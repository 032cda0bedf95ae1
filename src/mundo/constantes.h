// mundo/constantes.h — numbers the game's rules, its drawing and the asset generator must agree on.
#pragma once

#include <cstdint>

// A truck has reached a junction within this fraction of the junction's radius of its centre; the roads
// meet the junction's ring there too.
inline constexpr double FACTOR_CHEGADA = 0.9;

// Day runs from HORA_INICIO_DIA to HORA_FIM_DIA inclusive (whole hours of the map's clock); the rest is
// night, for the sky and the map previews.
inline constexpr int32_t HORA_INICIO_DIA = 8;
inline constexpr int32_t HORA_FIM_DIA = 20;
inline constexpr bool horaDeDia(int32_t hora) {
    return hora >= HORA_INICIO_DIA && hora <= HORA_FIM_DIA;
}

// Timer periods, in milliseconds.
inline constexpr unsigned PERIODO_JOGO_MS = 50;        // one driving step; speeds are per step
inline constexpr unsigned PERIODO_RELOGIO_MS = 1000;   // the game clock
inline constexpr unsigned PERIODO_MUSICA_MS = 180000;  // the music starts again
inline constexpr unsigned DURACAO_BUZINA_MS = 3200;    // the horn sounds this long

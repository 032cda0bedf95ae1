// tests/comum/mapa_exemplo.h — the small worked-example map that several test folders load.
#pragma once

// Three junctions (B and C are delivery points), two roads, one restriction, one truck at A, two parcels,
// the clock at 9:00 and a cloudy sky.
inline constexpr const char* MAPA_EXEMPLO =
    "3\n"
    "A,0,0,0,0,Armazem,2,1,0,0\n"
    "B,10,0,0,1,Loja1,2,0,1,0\n"
    "C,10,10,1,1,Loja2,2,0,0,1\n"
    "2\n"
    "R1,A,B,3,0,1\n"
    "R2,B,C\n"
    "1\n"
    "R2,1,velocidade,50,8,30\n"
    "1\n"
    "AA-11-22,A,10,2.5,3.2,80\n"
    "2\n"
    "E1,B,0,0,1\n"
    "E2,C,1,0,2\n"
    "1\n"
    "9,0\n"
    "1\n"
    "0,1\n";

// rota/qualidade_percurso.h — how good the route on the planning panel is: its length, how much longer it
// is than the GPS's route for the same parcels, and which delivery stops it misses.
#pragma once

#include <string>
#include <vector>

#include "mundo/mundo.h"

struct QualidadePercurso {
    double comprimento = 0;            // map units from the start node along the route
    double comprimentoGps = 0;         // the same for the GPS's route; 0 when there is none
    bool alterado = false;             // the route differs from the GPS's (the player clicked junctions)
    int diferencaPercentual = 0;       // (comprimento - comprimentoGps) / comprimentoGps, in whole per cent
    std::vector<std::string> emFalta;  // destinations of undelivered parcels the route never unloads at
};

// Straight-line length of the route from `inicio` through every node of `percurso` (roads are straight).
double comprimentoPercurso(const Nodo* inicio, const std::vector<Nodo*>& percurso);

// `percursoGps` is the GPS's last answer from the same start node (empty when it was never asked). A parcel
// is unloaded only at a delivery-point junction whose name is its destination, letter case included.
QualidadePercurso avaliarPercurso(const Nodo* inicio, const std::vector<Nodo*>& percurso,
                                  const std::vector<Nodo*>& percursoGps, const Lista<Encomenda>& encomendas);

// The panel's lines: "Comprimento: 84", or "Comprimento: 84 (GPS +12 %)" once the route differs from the
// GPS's; then, when stops are missed, "Falta: largo, fonte", wrapped after the names into lines of at most
// `largura` characters where the names allow it (a longer name keeps a line of its own, cut to 99), at most
// MAX_LINHAS_FALTA lines, the last ending in "..." when names are left out.
inline constexpr size_t MAX_LINHAS_FALTA = 4;
std::vector<std::string> linhasQualidade(const QualidadePercurso& qualidade, size_t largura = 30);

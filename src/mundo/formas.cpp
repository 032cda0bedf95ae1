// mundo/formas.cpp — the four-cell layouts of the parcel shapes, by orientation.
#include <array>

#include "mundo.h"

namespace {

struct Desvio {
    int dx, dy;
};
using Layout = std::array<Desvio, 3>;  // cells 1..3; cell 0 is always (0, 0)

// clang-format off
// [forma - 1][orientacao / 90]. Each +90 degrees is a quarter turn clockwise with y upwards.
constexpr std::array<std::array<Layout, 4>, 8> FORMAS{{
    // 1 straight
    {{{{{0, 1}, {0, -1}, {0, -2}}}, {{{1, 0}, {-1, 0}, {-2, 0}}}, {{{0, 1}, {0, -1}, {0, -2}}},
      {{{1, 0}, {-1, 0}, {-2, 0}}}}},
    // 2 square
    {{{{{-1, 0}, {-1, -1}, {0, -1}}}, {{{-1, 0}, {-1, -1}, {0, -1}}}, {{{-1, 0}, {-1, -1}, {0, -1}}},
      {{{-1, 0}, {-1, -1}, {0, -1}}}}},
    // 3 T
    {{{{{1, 0}, {0, 1}, {-1, 0}}}, {{{1, 0}, {0, 1}, {0, -1}}}, {{{1, 0}, {0, -1}, {-1, 0}}},
      {{{-1, 0}, {0, 1}, {0, -1}}}}},
    // 4 S
    {{{{{0, 1}, {1, 0}, {1, -1}}}, {{{1, 0}, {0, -1}, {-1, -1}}}, {{{0, 1}, {1, 0}, {1, -1}}},
      {{{1, 0}, {0, -1}, {-1, -1}}}}},
    // 5 Z
    {{{{{1, 0}, {1, 1}, {0, -1}}}, {{{-1, 0}, {0, -1}, {1, -1}}}, {{{1, 0}, {1, 1}, {0, -1}}},
      {{{-1, 0}, {0, -1}, {1, -1}}}}},
    // 6 J
    {{{{{0, 1}, {0, -1}, {-1, -1}}}, {{{1, 0}, {-1, 0}, {-1, 1}}}, {{{0, 1}, {1, 1}, {0, -1}}},
      {{{-1, 0}, {1, 0}, {1, -1}}}}},
    // 7 L
    {{{{{0, 1}, {0, -1}, {1, -1}}}, {{{1, 0}, {-1, 0}, {-1, -1}}}, {{{0, 1}, {0, -1}, {-1, 1}}},
      {{{-1, 0}, {1, 0}, {1, 1}}}}},
    // 8 block: four cells stacked on the reference cell
    {{{{{0, 0}, {0, 0}, {0, 0}}}, {{{0, 0}, {0, 0}, {0, 0}}}, {{{0, 0}, {0, 0}, {0, 0}}},
      {{{0, 0}, {0, 0}, {0, 0}}}}},
}};
// clang-format on

}  // namespace

void calcularCelulas(Encomenda& encomenda) {
    // A shape outside the table is laid out as a block so the parcel can still be packed and delivered.
    const int forma = encomenda.forma >= 1 && encomenda.forma <= 8 ? encomenda.forma : 8;
    const int o = encomenda.orientacao;
    const bool orientacaoConhecida = o == 0 || o == 90 || o == 180 || o == 270;
    const bool ignoraOrientacao = forma == 2 || forma == 8;
    // An unknown orientation of a turnable shape leaves the cells' layout as it was.
    if (ignoraOrientacao || orientacaoConhecida) {
        const Layout& layout =
            FORMAS[static_cast<size_t>(forma - 1)][ignoraOrientacao ? 0 : static_cast<size_t>(o / 90)];
        encomenda.celulas[0].dx = 0;
        encomenda.celulas[0].dy = 0;
        for (size_t k = 0; k < 3; ++k) {
            encomenda.celulas[k + 1].dx = layout[k].dx;
            encomenda.celulas[k + 1].dy = layout[k].dy;
        }
    }
    for (auto& celula : encomenda.celulas) {
        celula.r = encomenda.cor.r;
        celula.g = encomenda.cor.g;
        celula.b = encomenda.cor.b;
    }
}

// carga/busca_baia.h — breadth-first search over the places one piece can take in a bay grid, moving as the
// bay rules move a piece: one cell left, right, down or up, or a quarter turn clockwise about its reference
// cell, each allowed only when the piece's new cells are inside the grid and free.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "carga.h"

using GrelhaCarga = decltype(Carga::grelha);

// Where a piece stands: its reference cell and its orientation in quarter turns (orientacao / 90).
struct Pose {
    int x = 0, y = 0, quarto = 0;
    bool operator==(const Pose&) const = default;
};

// The cells of one shape in its four orientations, taken from the rules' shape table (calcularCelulas).
struct FormaPeca {
    std::array<std::array<std::array<int, 2>, 4>, 4> desvios{};  // [quarto][cell] = {dx, dy}

    static FormaPeca de(int forma);
    // Calls f(x, y) for each of the four cells of the piece at `pose`.
    template <typename F>
    void paraCadaCelula(const Pose& pose, F&& f) const {
        for (const auto& [dx, dy] : desvios[static_cast<size_t>(pose.quarto)]) f(pose.x + dx, pose.y + dy);
    }
};

inline constexpr int NUM_POSES = GRELHA_COLUNAS * GRELHA_LINHAS * 4;
int indicePose(const Pose& pose);  // the reference cell must lie in the grid
Pose poseDe(int indice);

// Grid value at (x, y), -1 outside the grid (which counts as occupied).
int valorEm(const GrelhaCarga& grelha, int x, int y);
// Every cell of the piece at `pose` lies in the grid on a free (0) cell. This is the rules' collision test
// once the moving piece's own cells are cleared from the grid.
bool cabe(const GrelhaCarga& grelha, const FormaPeca& forma, const Pose& pose);
// Writes `valor` into the piece's cells, as the rules do when a piece leaves (0) or enters a place.
void marcarPose(GrelhaCarga& grelha, const FormaPeca& forma, const Pose& pose, int valor);

// One search. The grid handed in must not hold the searched piece's own cells.
class BuscaBaia {
  public:
    // Every place reachable from `inicio` (which must fit), nearest first.
    void desde(const GrelhaCarga& grelha, const FormaPeca& forma, const Pose& inicio);
    // Every place from which some place satisfying `objectivo` is reachable.
    void ate(const GrelhaCarga& grelha, const FormaPeca& forma,
             const std::function<bool(const Pose&)>& objectivo);

    bool alcancada(const Pose& pose) const;
    // Places in the order the search reached them.
    const std::vector<int>& ordem() const { return ordem_; }
    // After `desde`: the places from `inicio` to `pose`, both included.
    std::vector<Pose> caminhoAte(const Pose& pose) const;
    // After `ate`: the places from `pose` to the first place that meets the goal, both included.
    std::vector<Pose> caminhoDesde(const Pose& pose) const;

  private:
    static constexpr int POR_VISITAR = -3, BLOQUEADA = -2, RAIZ = -1;
    // For every place: POR_VISITAR, BLOQUEADA, RAIZ, or the index of the place it is linked to (the one it
    // was reached from going forward; the next one towards the goal going backward).
    std::vector<int> ligacao_;
    std::vector<int> ordem_;

    void comecar();
    bool visitar(const GrelhaCarga& grelha, const FormaPeca& forma, const Pose& pose, int ligacao);
};

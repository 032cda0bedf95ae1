// carga/busca_baia.cpp — breadth-first search over a piece's places in the bay grid.
#include "busca_baia.h"

#include <algorithm>

#include "mundo/mundo.h"

// Runs the rules' calcularCelulas on a template parcel at 0, 90, 180 and 270 degrees, and copies
// its four cell offsets into desvios[q] for each quarter turn q.
FormaPeca FormaPeca::de(int forma) {
    FormaPeca resultado;
    Encomenda molde;
    molde.forma = forma;
    for (int q = 0; q < 4; ++q) {
        molde.orientacao = 90 * q;
        calcularCelulas(molde);
        for (size_t k = 0; k < 4; ++k)
            resultado.desvios[static_cast<size_t>(q)][k] = {molde.celulas[k].dx, molde.celulas[k].dy};
    }
    return resultado;
}

// Row-major over the grid's cells, with four orientations per cell. For example, (-25, -19, quarto
// 2) gives ((0 * 53) + 1) * 4 + 2 = 6.
int indicePose(const Pose& pose) {
    return ((pose.y - GRELHA_Y_MIN) * GRELHA_COLUNAS + (pose.x - GRELHA_X_MIN)) * 4 + pose.quarto;
}

// The inverse of indicePose: 6 gives cell 1, so x = -26 + 1 = -25, y = -19 and quarto = 6 % 4 = 2.
Pose poseDe(int indice) {
    const int celula = indice / 4;
    return {GRELHA_X_MIN + celula % GRELHA_COLUNAS, GRELHA_Y_MIN + celula / GRELHA_COLUNAS, indice % 4};
}

int valorEm(const GrelhaCarga& grelha, int x, int y) {
    if (!Carga::naGrelha(x, y)) return -1;
    return grelha[static_cast<size_t>(y - GRELHA_Y_MIN)][static_cast<size_t>(x - GRELHA_X_MIN)];
}

// A cell off the grid reads -1 from valorEm, so a piece that sticks out never fits.
bool cabe(const GrelhaCarga& grelha, const FormaPeca& forma, const Pose& pose) {
    bool livre = true;
    forma.paraCadaCelula(pose, [&](int x, int y) { livre = livre && valorEm(grelha, x, y) == 0; });
    return livre;
}

// Cells off the grid are skipped, so a piece overhanging the edge writes only its cells inside.
void marcarPose(GrelhaCarga& grelha, const FormaPeca& forma, const Pose& pose, int valor) {
    forma.paraCadaCelula(pose, [&](int x, int y) {
        if (Carga::naGrelha(x, y))
            grelha[static_cast<size_t>(y - GRELHA_Y_MIN)][static_cast<size_t>(x - GRELHA_X_MIN)] = valor;
    });
}

// Each search starts with every pose unvisited and an empty queue.
void BuscaBaia::comecar() {
    ligacao_.assign(NUM_POSES, POR_VISITAR);
    ordem_.clear();
}

// Marks a place as reached (when it fits) and queues it; a place that does not fit is remembered as blocked.
bool BuscaBaia::visitar(const GrelhaCarga& grelha, const FormaPeca& forma, const Pose& pose, int ligacao) {
    // This check comes first because indicePose needs the reference cell inside the grid.
    if (!Carga::naGrelha(pose.x, pose.y)) return false;
    int& estado = ligacao_[static_cast<size_t>(indicePose(pose))];
    // A pose is judged only once per search: a blocked pose stays blocked, and a reached pose
    // keeps its first link, which is a shortest one.
    if (estado != POR_VISITAR) return false;
    if (!cabe(grelha, forma, pose)) {
        estado = BLOQUEADA;
        return false;
    }
    estado = ligacao;
    ordem_.push_back(indicePose(pose));
    return true;
}

void BuscaBaia::desde(const GrelhaCarga& grelha, const FormaPeca& forma, const Pose& inicio) {
    comecar();
    visitar(grelha, forma, inicio, RAIZ);
    // ordem_ is also the FIFO queue. It grows while this loop reads it, so it is walked by index,
    // and poses come out in order of how many moves they take.
    for (size_t i = 0; i < ordem_.size(); ++i) {
        const int origem = ordem_[i];
        const Pose p = poseDe(origem);
        visitar(grelha, forma, {p.x, p.y, (p.quarto + 1) % 4}, origem);  // the rules only turn clockwise
        visitar(grelha, forma, {p.x - 1, p.y, p.quarto}, origem);
        visitar(grelha, forma, {p.x + 1, p.y, p.quarto}, origem);
        visitar(grelha, forma, {p.x, p.y - 1, p.quarto}, origem);
        visitar(grelha, forma, {p.x, p.y + 1, p.quarto}, origem);
    }
}

void BuscaBaia::ate(const GrelhaCarga& grelha, const FormaPeca& forma,
                    const std::function<bool(const Pose&)>& objectivo) {
    comecar();
    for (int indice = 0; indice < NUM_POSES; ++indice) {
        const Pose p = poseDe(indice);
        // Every fitting goal pose becomes a root, so one backward pass measures distance to the
        // nearest goal.
        if (objectivo(p)) visitar(grelha, forma, p, RAIZ);
    }
    // Walking the moves backwards: a cell step is its own reverse; a clockwise turn into (x, y, q) comes
    // from (x, y, q - 1).
    for (size_t i = 0; i < ordem_.size(); ++i) {
        const int destino = ordem_[i];
        const Pose p = poseDe(destino);
        // (q + 3) % 4 is q - 1 wrapped, so quarto 0 comes from quarto 3.
        visitar(grelha, forma, {p.x, p.y, (p.quarto + 3) % 4}, destino);
        visitar(grelha, forma, {p.x - 1, p.y, p.quarto}, destino);
        visitar(grelha, forma, {p.x + 1, p.y, p.quarto}, destino);
        visitar(grelha, forma, {p.x, p.y - 1, p.quarto}, destino);
        visitar(grelha, forma, {p.x, p.y + 1, p.quarto}, destino);
    }
}

bool BuscaBaia::alcancada(const Pose& pose) const {
    // An empty ligacao_ means no search has run yet.
    if (!Carga::naGrelha(pose.x, pose.y) || ligacao_.empty()) return false;
    // Roots (-1) and linked poses (0 or more) count as reached; unvisited and blocked poses do
    // not.
    return ligacao_[static_cast<size_t>(indicePose(pose))] >= RAIZ;
}

std::vector<Pose> BuscaBaia::caminhoDesde(const Pose& pose) const {
    std::vector<Pose> caminho;
    if (!alcancada(pose)) return caminho;
    // Follows links until the root: back to inicio after desde, forward to a goal after ate.
    for (int i = indicePose(pose); i != RAIZ; i = ligacao_[static_cast<size_t>(i)])
        caminho.push_back(poseDe(i));
    return caminho;
}

std::vector<Pose> BuscaBaia::caminhoAte(const Pose& pose) const {
    std::vector<Pose> caminho = caminhoDesde(pose);
    // Reversing the chain makes desde's path start at inicio.
    std::reverse(caminho.begin(), caminho.end());
    return caminho;
}

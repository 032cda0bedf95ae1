// desenho/colocacao_etiquetas.h — where the map's labels go on screen: the more important first, each moved
// a little or hidden so that none covers another, none lies under the route panel, none is cut at an edge.
#pragma once

#include <vector>

// A rectangle in window pixels, x to the right and y upwards.
struct Rectangulo {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct EtiquetaPedida {
    Rectangulo rect;     // where the label would stand unmoved
    int prioridade = 0;  // higher is placed first: the next stop, then delivery points, then the others
};

struct EtiquetaColocada {
    bool visivel = false;
    double dx = 0, dy = 0;  // pixels the label moves from where it was asked
};

// One answer per label, in the order asked. A label keeps its place when it can; otherwise it tries a step
// above, below, then to each side; a label cut at an edge of the `largura` x `altura` window slides in; a
// label that still covers a placed one or a `proibida` region (the route panel) is hidden.
std::vector<EtiquetaColocada> colocarEtiquetas(const std::vector<EtiquetaPedida>& pedidas, double largura,
                                               double altura, const std::vector<Rectangulo>& proibidas);

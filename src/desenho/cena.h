// desenho/cena.h — the 3D city: ground, roads, junctions with their facades and labels, and the truck.
#pragma once

#include <array>
#include <vector>

#include "camara.h"
#include "colocacao_etiquetas.h"
#include "partida/partida.h"

struct Jogo;

inline constexpr double RAIO_INSIGNIA = 13;  // half the side of a stop badge's number square, in pixels

// Where the map's labels and the planning view's numbered stop badges stand on screen in one frame.
struct RotulosDoMapa {
    std::vector<EtiquetaColocada> etiquetas;  // one per junction of the map (only delivery points show)
    std::vector<ParagemPercurso> paragens;    // the route's stops, numbered (planning view only)
    struct Ancora {
        double x = 0, y = 0;  // the stop's junction in window pixels
    };
    std::vector<Ancora> ancoras;              // one per stop
    std::vector<EtiquetaColocada> insignias;  // one per stop: where its badge goes from its place
    std::vector<EtiquetaPedida> pedidas;      // what was placed: every junction's label, then every badge
};
// The labels and badges placed together, none over another, for the scene transform's model-view matrix
// `modelo` and the viewport `vista` (x, y, width, height) of this frame. A pure function of its arguments,
// so the scene's labels and the badges drawn after it agree.
RotulosDoMapa colocarRotulosDoMapa(const Jogo& jogo, const double modelo[16], const int vista[4]);

// Loads the scene textures and the truck model (start-up, once the window exists).
void carregarRecursosCena();
// The ground, then the roads, junctions and truck. Everything but the labels' turn and the truck's place
// is built once after each map load (render/cena_compilada.h): the ground's mesh, the pavement, discs and
// facades in buffer objects, one draw per material (desenho/lotes.h); the labels and the truck in display
// lists.
void desenharChao();
void desenharCena();
// How far below the horizontal (radians) a ray of the camera's current view must dip to meet the ground
// desenharChao draws, nearer than the current projection's far plane; NaN when no dip is sure. The sky
// need not be drawn below it.
double depressaoSobChao();
// A frame's 3D view but its labels, after the camera, nearest and opaque first so the depth test spares what
// they hide: the pavement, discs and truck; the ground; the sky (at the view's angles `ceu`) into the pixels
// nothing covers; then the facades, whose tops are see-through, and the windows' lights. The time of day's
// light is set round each part. The sky leaves out what lies below depressaoSobChao.
void desenharMundo(const Jogo& jogo, const AngulosCeu& ceu);
// The delivery points' labels of the same frame, clear of the haze; drawn after desenharMundo and after what
// they must stay readable over (the planned route's band).
void desenharEtiquetasMundo();
// Draws the scene straight from the map every frame instead of from the lists and buffers: the reference
// that the compiled scene must match pixel for pixel. False in the game.
extern bool cenaImediata;
// The junctions' circles (discs, the rings on them, the facades round them) have at most this many sides,
// and fewer when small on screen: fatiasCirculo gives the fewest of NIVEIS_FATIAS that keep every side
// within half a pixel of the circle of `raioPixeis` pixels.
inline constexpr int FATIAS_CIRCULO_MAX = 32;
inline constexpr std::array<int, 5> NIVEIS_FATIAS = {FATIAS_CIRCULO_MAX, 16, 8, 6, 4};  // most first
int fatiasCirculo(double raioPixeis);
// The sides of junction n's circles in a view of camera matrices `modelo` (world units; column-major) and
// `projeccao`, `alturaVista` pixels high: fatiasCirculo of its radius on screen where it comes nearest the
// eye; all of them when it reaches the eye's plane, the fewest when it lies wholly behind.
int fatiasDoNodo(const Nodo& n, const double modelo[16], const double projeccao[16], int alturaVista);
// Junction i (facades, discs, label) under the selection name i + 1; the caller sets the scene transform.
void desenharNodo(int i);

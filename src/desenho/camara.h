// desenho/camara.h — camera modes, the orbit and the two lights shared by the 3D screens.
#pragma once

#include <cstdint>

inline constexpr int32_t CAMARA_LIVRE = 0;        // orbit about the origin
inline constexpr int32_t CAMARA_CAMIAO = 1;       // orbit about the truck
inline constexpr int32_t CAMARA_PERSEGUICAO = 2;  // behind and above the truck
inline constexpr int32_t CAMARA_CONDUTOR = 3;     // from the cab, looking ahead

// The camera and the two lights: one record, its defaults written once here (key i and a start go back to
// them, keeping the map's frame).
struct Camara {
    int32_t modo = CAMARA_LIVRE;
    float campoVisao = 60;                 // vertical field of view, degrees
    double elevacao = 0.7853981633974483;  // radians
    double azimute = -0.7853981633974483;  // radians
    float distancia = 100;
    double centro[3] = {0, 0, 0};
    double centroMapa[3] = {0, 0, 0};  // scene point the free camera orbits: the middle of the loaded map
    float planoLonge = 500;            // far clipping plane: 500, or more when the whole map needs it
    float nevoeiroLonge = 500;  // where the free camera's haze is whole: 500, or the framed map's far side
    bool luzGlobal = false;     // lights fixed in the world instead of to the camera
    bool mostrarNormais = false;
    int32_t observadorLocal = 1;  // value for GL_LIGHT_MODEL_LOCAL_VIEWER, applied with every 3D frame
    float posicaoLuz0[4] = {-5, 5, 5, 0};
    float posicaoLuz1[4] = {5, -15, 5, 0};
};
extern Camara camara;

// How the 3D views draw (keys c, p, w, s): applied at the start of each 3D frame and undone after it, so
// the menus, the bay and the panels always draw filled and lit as they expect.
enum class ModoPoligono { Cheios, Arame, Pontos };
struct OpcoesDesenho {
    bool cullFace = false;
    bool iluminacao = true;
    ModoPoligono poligonos = ModoPoligono::Cheios;
};
extern OpcoesDesenho opcoesDesenho;

// The view's angles for the sky box, degrees: yaw and pitch.
struct AngulosCeu {
    double horizontal = 0;
    double vertical = 0;
};

// Viewport (largura x altura) and the perspective projection (campoVisao, near 1, far 500) at the window's
// aspect; leaves the modelview matrix current.
void aplicarProjeccao(int largura, int altura);
// Places the view for `modoCamara` (looking at the truck of `jogo`) and the two lights; gives the view's
// angles for the sky box.
struct Jogo;
AngulosCeu colocarCamara(const Jogo& jogo);
// Sets and enables lights 0 and 1.
void colocarLuzes();

// Puts the camera and the light toggles back to their defaults, keeping the map's frame (start-up and key i).
void reporCamara();
// Resets the two light positions.
void reporLuzes();
// The free camera's frame of a map, in world units: the scene point it orbits (the middle of the map), the
// radius of the ball round the map, how far the camera stands to see all of it, the far plane and where
// the haze is whole. A map with no junction gives the reset distance about the origin.
struct EnquadramentoMapa {
    double centro[3] = {0, 0, 0};
    double raio = 0;
    double distancia = 100;
    double planoLonge = 500;
    double nevoeiroLonge = 500;
};
struct Grafo;
EnquadramentoMapa enquadramentoMapa(const Grafo& grafo, float campoVisao);
// How near any of the map may come to the free camera's eye, in world units: the eye's distance from the
// middle of the map's ball less its radius (never less than 0). 0 for the views that follow the truck, which
// stand inside the map.
double distanciaMaisPerto(const Camara& c, const Grafo& grafo);
// Aims the free camera at the middle of the loaded map from far enough to see all of it (and moves the far
// plane and the haze out when the map needs it); with no map, the origin from the reset distance.
void enquadrarMapa();

// The linear haze of a 3D frame, world units from the eye: none nearer than `inicio`, whole at `fim`.
struct AlcanceNevoeiro {
    float inicio = 220, fim = 500;
};
// The haze for `c`: the views that follow the truck keep 220 to 500; the free camera's is stretched in
// proportion so that it is whole no nearer than the framed map's far side, and a map framed within 500
// units keeps the same haze as the truck's views.
AlcanceNevoeiro alcanceNevoeiro(const Camara& c);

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
    bool luzGlobal = false;            // lights fixed in the world instead of to the camera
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
// Aims the free camera at the middle of the loaded map from far enough to see all of it (and moves the far
// plane out when the map needs it); with no map, the origin from the reset distance.
void enquadrarMapa();

// desenho/camara.h — camera modes, the orbit and the two lights shared by the 3D screens.
#pragma once

#include <cstdint>

inline constexpr int32_t CAMARA_LIVRE = 0;        // orbit about the origin
inline constexpr int32_t CAMARA_CAMIAO = 1;       // orbit about the truck
inline constexpr int32_t CAMARA_PERSEGUICAO = 2;  // behind and above the truck
inline constexpr int32_t CAMARA_CONDUTOR = 3;     // from the cab, looking ahead

extern int32_t modoCamara;
extern float campoVisao;       // vertical field of view, degrees
extern double elevacaoCamara;  // radians
extern double azimuteCamara;   // radians
extern float distanciaCamara;
extern double centroCamara[3];
extern double centroMapa[3];  // scene point the free camera orbits: the middle of the loaded map
extern float planoLonge;      // far clipping plane: 500, or more when the whole map needs it
extern bool luzGlobal;        // lights fixed in the world instead of to the camera
extern bool mostrarNormais;
extern int32_t observadorLocal;  // value for GL_LIGHT_MODEL_LOCAL_VIEWER
extern float posicaoLuz0[4];
extern float posicaoLuz1[4];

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

// Resets the camera globals and the light toggles (start-up and key i).
void reporCamara();
// Resets the two light positions.
void reporLuzes();
// Aims the free camera at the middle of the loaded map from far enough to see all of it (and moves the far
// plane out when the map needs it); with no map, the origin from the reset distance.
void enquadrarMapa();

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
extern double anguloCeuHorizontal;  // degrees, the view's yaw for the sky box
extern double anguloCeuVertical;    // degrees, the view's pitch for the sky box

// Viewport (largura x altura) and the perspective projection (campoVisao, near 1, far 500) at the window's
// aspect; leaves the modelview matrix current.
void aplicarProjeccao(int largura, int altura);
// Places the view for `modoCamara` and the two lights, and stores the view's angles for the sky box.
void colocarCamara();
// Sets and enables lights 0 and 1.
void colocarLuzes();

// Resets the camera globals and the toggles (start-up and key i); also clears `buzinaActiva`.
void reporCamara();
// Resets the two light positions.
void reporLuzes();
// Aims the free camera at the middle of the loaded map from far enough to see all of it (and moves the far
// plane out when the map needs it); with no map, the origin from the reset distance.
void enquadrarMapa();

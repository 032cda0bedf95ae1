// desenho/luz_do_dia.h — the light of the game clock: dawn, day, dusk and night tint the 3D scene.
//
// The tint is draw-time state (current colour and light colours), never part of any geometry, so a scene
// compiled once per map still follows the clock.
#pragma once

struct LuzDoDia {
    float cor[3] = {1, 1, 1};       // multiplies every surface's texture colour
    float noite = 0;                // 0 by day, 1 at night: how brightly the windows are lit
    float nevoeiro[3] = {1, 1, 1};  // the haze the ground fades into towards the horizon
};

// The light at `minutos` past midnight (any value; taken modulo a day), under a clear or cloudy sky.
// `ceuNocturno` picks the haze colour of the sky box in use, so ground and sky meet at the horizon.
LuzDoDia luzDoDia(double minutos, bool nublado, bool ceuNocturno);
// Minutes past midnight on the game clock: the map's start time plus the elapsed game time.
double minutosDoRelogio();

// The light of this frame, as set by comecarLuzDoDia.
const LuzDoDia& luzActual();
// After the camera: computes this frame's light from the game clock, sets the haze, the two lights'
// colours and modulated texturing. acabarLuzDoDia undoes what the 2D panels must not inherit.
void comecarLuzDoDia();
void acabarLuzDoDia();
// Lighting that only tints: no light but the ambient, which is the tint, and the current colour as the
// material. Whatever is drawn after it shows its own colour (or texture, modulated) times the tint, so
// compiled geometry with fixed colours still follows the clock. Enables GL_LIGHTING and
// GL_COLOR_MATERIAL, disables lights 0 and 1: save the state around it.
void tingirSemLuz();

// desenho/escala.h — how the scene places things, shared with the asset generator that builds for it.
#pragma once

// Map units are drawn this many times larger.
inline constexpr double ESCALA_CENA = 5;
// The truck model's file units to map units, and how far above the truck's position it is drawn.
inline constexpr double ESCALA_CAMIAO = 0.00003;
inline constexpr double ELEVACAO_CAMIAO = 0.1;
// Inset of every sky face's texture coordinates, so neighbouring faces' edge texels do not bleed together.
inline constexpr double MARGEM_CEU = 0.001953125;

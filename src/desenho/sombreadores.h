// desenho/sombreadores.h — the ground and the city lit, tinted and hazed by small shader programs of their
// own rather than by OpenGL's fixed lighting and fog, whose programs the software renderer runs dearer per
// pixel (the fog alone was a fifth of the very far ground's cost).
//
// The ground's light is the one luzTerreno sets (light 2, the light model's ambient, the current colour as
// the material); the city's tint the one tingirSemLuz sets (luz_do_dia.h: the light model's ambient over
// each piece's own colour, no light on). Both are worked out per vertex, as the fixed pipeline works them
// out. The haze is the frame's linear fog by the depth in front of the eye, as Mesa measures it, mixed in
// per pixel as the fixed pipeline mixes it or, where the ground's triangles are a few pixels across, at
// the vertices. A picture modulates the colour, as GL_MODULATE does.
//
// Each `usar` below answers false, with nothing changed, when the renderer builds no shader programs (said
// once on stderr), they are not allowed (programa_gl.h), or the fog is not the linear kind the scene sets:
// the caller then draws with the fixed pipeline as set. They need the OpenGL context and build the
// programs on first use in it.
#pragma once

enum class ProgramaTerreno {
    Areia,                   // the sand's picture, hazed per pixel
    Cor,                     // the current colour, hazed per pixel
    CorNevoeiroNosVertices,  // the current colour, hazed at the vertices and blended between them
};

// Puts the ground's program in use.
bool usarSombreadorTerreno(ProgramaTerreno programa);
// Back to the fixed pipeline.
void largarSombreadorTerreno();

// From here on every Lotes draw takes the city's programs (lotes.h's usarProgramasLotes).
bool usarSombreadorCena();
// Back to the fixed pipeline for every Lotes draw.
void largarSombreadorCena();

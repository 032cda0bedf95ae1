// desenho/sombreador_terreno.h — the ground lit and hazed by small shader programs of its own rather than
// by OpenGL's fixed lighting and fog, whose programs the software renderer runs dearer per pixel (the
// fog alone was a fifth of the very far ground's cost).
//
// The light is the one luzTerreno sets (light 2, the light model's ambient, the current colour as the
// material), worked out per vertex as the fixed pipeline works it out; the haze is the frame's linear
// fog, by the depth in front of the eye as Mesa measures it. The haze is mixed in per pixel, as the fixed
// pipeline mixes it, or, where the ground's triangles are a few pixels across, at the vertices.
#pragma once

enum class ProgramaTerreno {
    Areia,                   // the sand's picture, hazed per pixel
    Cor,                     // the current colour, hazed per pixel
    CorNevoeiroNosVertices,  // the current colour, hazed at the vertices and blended between them
};

// Puts the program in use. False when the renderer builds no shader programs (said once on stderr), they
// are not allowed (programa_gl.h), or the fog is not the linear kind the scene sets: the caller then draws
// with the fixed lighting and fog as set. Needs the OpenGL context; builds the programs on first use in it.
bool usarSombreadorTerreno(ProgramaTerreno programa);
// Back to the fixed pipeline.
void largarSombreadorTerreno();

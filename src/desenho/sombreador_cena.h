// desenho/sombreador_cena.h — the city's pavement, discs and facades tinted by the time of day and hazed by
// small shader programs of its own rather than by the fixed pipeline's, which the software renderer runs
// dearer per pixel.
//
// The tint is the one tingirSemLuz sets (luz_do_dia.h: the light model's ambient over each piece's own
// colour, no light on), the haze the frame's linear fog by the depth in front of the eye, mixed in per
// pixel as the fixed pipeline mixes it; a picture modulates the colour as GL_MODULATE does.
#pragma once

// From here on every Lotes draw takes the city's programs (lotes.h's usarProgramasLotes), the tint and
// fog being as tingirSemLuz and the frame set them. False, with nothing changed, when the renderer builds
// no shader programs (said once on stderr), they are not allowed (programa_gl.h), or the fog is not the
// linear kind the scene sets. Needs the OpenGL context; builds the programs on first use in it.
bool usarSombreadorCena();
// Back to the fixed pipeline for every Lotes draw.
void largarSombreadorCena();

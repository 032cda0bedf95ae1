// desenho/programa_gl.h — builds the small shader programs that stand in for the fixed pipeline where its
// own programs cost the software renderer more per pixel (the ground's, the city's).
#pragma once

#include <string>

// The program from one vertex and one pixel source, each opened by `cabecalho` (the language version and
// the variant's switches); its sampler `imagem`, if any, reads texture unit 0 (a sampler starts there). 0
// when the renderer has no shaders (OpenGL older than 2.0) or a source does not build: `erro` then says why.
unsigned construirPrograma(const char* cabecalho, const char* vertices, const char* pixeis,
                           std::string& erro);

// Whether `programa`, built in context `contexto` (contextoActual() then), is still a program here: not when
// the current context is another, or the name no longer names a program.
bool programaVivo(unsigned programa, const void* contexto);
// The current OpenGL context, as a mark to keep beside what was built in it.
const void* contextoActual();

// Puts `programa` in use with its `nevoeiro` switch set from the frame's fog. False (and nothing in use)
// when the fog is on but not the linear kind the scene sets, which the programs do not know.
bool usarComNevoeiro(unsigned programa);

// False: the ground and the city are drawn by the fixed pipeline, the picture their programs must match
// (for the tests that compare them).
extern bool programasPermitidos;

// desenho/sombreador_cena.cpp — builds the city's shader programs and hands them to the Lotes draws.
#include "sombreador_cena.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <string>

#include "lotes.h"
#include "programa_gl.h"

namespace {

// The light model's ambient over the piece's colour (with GL_COLOR_MATERIAL on ambient and diffuse, and no
// light on), clamped as the fixed pipeline clamps it; and what share of it the haze leaves, unclamped so
// that a pixel between two vertices gets the share of its own depth.
const char* const VERTICES = R"(
uniform bool nevoeiro;
varying float mostra;
void main() {
    gl_Position = ftransform();
    vec4 olho = gl_ModelViewMatrix * gl_Vertex;
    vec4 tinta = gl_FrontMaterial.emission + gl_LightModel.ambient * gl_Color;
    gl_FrontColor = vec4(clamp(tinta.rgb, 0.0, 1.0), clamp(gl_Color.a, 0.0, 1.0));
    mostra = nevoeiro ? (gl_Fog.end - abs(olho.z)) * gl_Fog.scale : 1.0;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";

const char* const PIXEIS = R"(
varying float mostra;
#ifdef IMAGEM
uniform sampler2D imagem;
#endif
void main() {
#ifdef IMAGEM
    vec4 cor = texture2D(imagem, gl_TexCoord[0].st) * gl_Color;
#else
    vec4 cor = gl_Color;
#endif
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, cor.rgb, clamp(mostra, 0.0, 1.0)), cor.a);
}
)";

struct Programas {
    unsigned comImagem = 0, semImagem = 0;
    bool tentado = false;  // built, or failed, in `contexto`
    const void* contexto = nullptr;
};
Programas programas;

void construir() {
    programas.tentado = true;
    programas.contexto = contextoActual();
    std::string erro;
    programas.comImagem = construirPrograma("#version 110\n#define IMAGEM\n", VERTICES, PIXEIS, erro);
    programas.semImagem =
        programas.comImagem != 0 ? construirPrograma("#version 110\n", VERTICES, PIXEIS, erro) : 0;
    if (programas.semImagem != 0) return;
    if (programas.comImagem != 0) glDeleteProgram(programas.comImagem);
    programas.comImagem = 0;
    std::fprintf(stderr, "the city is tinted by the fixed pipeline: its shaders did not build (%s)\n",
                 erro.c_str());
}

}  // namespace

bool usarSombreadorCena() {
    if (!programasPermitidos) return false;
    // A program name from an earlier context means nothing in this one: build them again.
    if (programas.tentado && programas.comImagem != 0 &&
        !programaVivo(programas.comImagem, programas.contexto))
        programas = {};
    if (!programas.tentado) construir();
    if (programas.comImagem == 0) return false;
    // Each takes the frame's fog switch now; the Lotes draws then only pick one per material.
    if (!usarComNevoeiro(programas.semImagem) || !usarComNevoeiro(programas.comImagem)) {
        glUseProgram(0);
        return false;
    }
    glUseProgram(0);
    usarProgramasLotes({programas.comImagem, programas.semImagem});
    return true;
}

void largarSombreadorCena() {
    usarProgramasLotes({});
    glUseProgram(0);
}

// desenho/sombreador_terreno.cpp — builds and selects the ground's shader programs.
#include "sombreador_terreno.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdio>
#include <string>

#include "programa_gl.h"

namespace {

// Light 2 over the current colour (ambient and diffuse follow it, as with GL_COLOR_MATERIAL on both),
// clamped as the fixed pipeline clamps it; and what share of it the haze leaves, unclamped so that a pixel
// between two vertices gets the share of its own depth.
const char* const VERTICES = R"(
uniform bool nevoeiro;
varying float mostra;
void main() {
    gl_Position = ftransform();
    vec4 olho = gl_ModelViewMatrix * gl_Vertex;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 sol = normalize(gl_LightSource[2].position.xyz);
    vec4 acesa = gl_FrontMaterial.emission + gl_LightModel.ambient * gl_Color +
                 gl_LightSource[2].ambient * gl_Color +
                 gl_LightSource[2].diffuse * gl_Color * max(dot(normal, sol), 0.0);
    acesa = clamp(acesa, 0.0, 1.0);
    mostra = nevoeiro ? (gl_Fog.end - abs(olho.z)) * gl_Fog.scale : 1.0;
#ifdef NEVOEIRO_NOS_VERTICES
    gl_FrontColor = vec4(mix(gl_Fog.color.rgb, acesa.rgb, clamp(mostra, 0.0, 1.0)), acesa.a);
#else
    gl_FrontColor = acesa;
#endif
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";

const char* const PIXEIS = R"(
varying float mostra;
#ifdef AREIA
uniform sampler2D imagem;
#endif
void main() {
#ifdef AREIA
    vec4 cor = texture2D(imagem, gl_TexCoord[0].st) * gl_Color;
#else
    vec4 cor = gl_Color;
#endif
#ifdef NEVOEIRO_NOS_VERTICES
    gl_FragColor = cor;
#else
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, cor.rgb, clamp(mostra, 0.0, 1.0)), cor.a);
#endif
}
)";

// Each program's first lines: the language version and its variant's switches.
const char* cabecalho(ProgramaTerreno p) {
    switch (p) {
        case ProgramaTerreno::Areia:
            return "#version 110\n#define AREIA\n";
        case ProgramaTerreno::Cor:
            return "#version 110\n";
        case ProgramaTerreno::CorNevoeiroNosVertices:
            return "#version 110\n#define NEVOEIRO_NOS_VERTICES\n";
    }
    return "#version 110\n";
}

constexpr size_t NUM_PROGRAMAS = 3;
struct Programas {
    std::array<GLuint, NUM_PROGRAMAS> nomes{};
    bool tentado = false;  // built, or failed, in `contexto`
    const void* contexto = nullptr;
};
Programas programas;

void construir() {
    programas.tentado = true;
    programas.contexto = contextoActual();
    std::string erro;
    bool todos = true;
    for (size_t k = 0; todos && k < NUM_PROGRAMAS; ++k) {
        programas.nomes[k] =
            construirPrograma(cabecalho(static_cast<ProgramaTerreno>(k)), VERTICES, PIXEIS, erro);
        todos = programas.nomes[k] != 0;
    }
    if (todos) return;
    for (GLuint& p : programas.nomes)
        if (p != 0) glDeleteProgram(p), p = 0;
    std::fprintf(stderr, "the ground is lit by the fixed pipeline: its shaders did not build (%s)\n",
                 erro.c_str());
}

}  // namespace

bool usarSombreadorTerreno(ProgramaTerreno programa) {
    if (!programasPermitidos) return false;
    // A program name from an earlier context means nothing in this one: build them again.
    if (programas.tentado && programas.nomes[0] != 0 && !programaVivo(programas.nomes[0], programas.contexto))
        programas = {};
    if (!programas.tentado) construir();
    const GLuint p = programas.nomes[static_cast<size_t>(programa)];
    return p != 0 && usarComNevoeiro(p);
}

void largarSombreadorTerreno() {
    glUseProgram(0);
}

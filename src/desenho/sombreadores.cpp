// desenho/sombreadores.cpp — the ground's and the city's shader programs: their sources, built once per
// context, and put in use.
#include "sombreadores.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdio>
#include <string>

#include "lotes.h"
#include "programa_gl.h"

namespace {

// The ground: light 2 over the current colour (ambient and diffuse follow it, as with GL_COLOR_MATERIAL
// on both). The city (CENA): the light model's ambient over it, no light on. Either clamped as the fixed
// pipeline clamps it; then what share of it the haze leaves, unclamped so that a pixel between two
// vertices gets the share of its own depth.
const char* const VERTICES = R"(
uniform bool nevoeiro;
varying float mostra;
void main() {
    gl_Position = ftransform();
    vec4 olho = gl_ModelViewMatrix * gl_Vertex;
#ifdef CENA
    vec4 acesa = gl_FrontMaterial.emission + gl_LightModel.ambient * gl_Color;
    acesa.a = gl_Color.a;
#else
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 sol = normalize(gl_LightSource[2].position.xyz);
    vec4 acesa = gl_FrontMaterial.emission + gl_LightModel.ambient * gl_Color +
                 gl_LightSource[2].ambient * gl_Color +
                 gl_LightSource[2].diffuse * gl_Color * max(dot(normal, sol), 0.0);
#endif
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
#ifdef IMAGEM
uniform sampler2D imagem;
#endif
void main() {
#ifdef IMAGEM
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

// Every program, the ground's first in ProgramaTerreno's order, by its first lines: the language version
// and the variant's switches.
enum Programa : size_t { AREIA, COR, COR_NEVOEIRO_NOS_VERTICES, CENA_IMAGEM, CENA_COR, NUM_PROGRAMAS };
static_assert(static_cast<size_t>(ProgramaTerreno::Areia) == AREIA &&
              static_cast<size_t>(ProgramaTerreno::Cor) == COR &&
              static_cast<size_t>(ProgramaTerreno::CorNevoeiroNosVertices) == COR_NEVOEIRO_NOS_VERTICES);
constexpr std::array<const char*, NUM_PROGRAMAS> CABECALHOS = {
    "#version 110\n#define IMAGEM\n",
    "#version 110\n",
    "#version 110\n#define NEVOEIRO_NOS_VERTICES\n",
    "#version 110\n#define CENA\n#define IMAGEM\n",
    "#version 110\n#define CENA\n",
};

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
        programas.nomes[k] = construirPrograma(CABECALHOS[k], VERTICES, PIXEIS, erro);
        todos = programas.nomes[k] != 0;
    }
    if (todos) return;
    for (GLuint& p : programas.nomes)
        if (p != 0) glDeleteProgram(p), p = 0;
    std::fprintf(stderr,
                 "the ground and the city are lit by the fixed pipeline: their shaders did not build (%s)\n",
                 erro.c_str());
}

// The programs of the current context, built when first asked for in it; false when there are none.
bool prontos() {
    if (!programasPermitidos) return false;
    // A name from an earlier context means nothing, or another program, in this one: build them again.
    if (programas.tentado && programas.nomes[0] != 0 && !programaVivo(programas.nomes[0], programas.contexto))
        programas = {};
    if (!programas.tentado) construir();
    return programas.nomes[0] != 0;
}

}  // namespace

bool usarSombreadorTerreno(ProgramaTerreno programa) {
    return prontos() && usarComNevoeiro(programas.nomes[static_cast<size_t>(programa)]);
}

void largarSombreadorTerreno() {
    glUseProgram(0);
}

bool usarSombreadorCena() {
    if (!prontos()) return false;
    // Each takes the frame's fog switch now; the Lotes draws then only pick one per material.
    const bool usados =
        usarComNevoeiro(programas.nomes[CENA_COR]) && usarComNevoeiro(programas.nomes[CENA_IMAGEM]);
    glUseProgram(0);
    if (usados) usarProgramasLotes({programas.nomes[CENA_IMAGEM], programas.nomes[CENA_COR]});
    return usados;
}

void largarSombreadorCena() {
    usarProgramasLotes({});
    glUseProgram(0);
}

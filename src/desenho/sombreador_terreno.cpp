// desenho/sombreador_terreno.cpp — builds and selects the ground's shader programs.
#include "sombreador_terreno.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdio>
#include <string>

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
uniform sampler2D areia;
#endif
void main() {
#ifdef AREIA
    vec4 cor = texture2D(areia, gl_TexCoord[0].st) * gl_Color;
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

std::string registo(GLuint objecto, bool programa) {
    GLint tamanho = 0;
    if (programa)
        glGetProgramiv(objecto, GL_INFO_LOG_LENGTH, &tamanho);
    else
        glGetShaderiv(objecto, GL_INFO_LOG_LENGTH, &tamanho);
    std::string texto(static_cast<size_t>(tamanho > 0 ? tamanho : 1), '\0');
    if (programa)
        glGetProgramInfoLog(objecto, tamanho, nullptr, texto.data());
    else
        glGetShaderInfoLog(objecto, tamanho, nullptr, texto.data());
    return texto.c_str();
}

GLuint compilar(GLenum tipo, const char* cabecalho, const char* fonte, std::string& erro) {
    const GLuint s = glCreateShader(tipo);
    if (s == 0) {
        erro = "no shader object";
        return 0;
    }
    const char* partes[2] = {cabecalho, fonte};
    glShaderSource(s, 2, partes, nullptr);
    glCompileShader(s);
    GLint feito = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &feito);
    if (feito != GL_TRUE) {
        erro = registo(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint ligar(ProgramaTerreno programa, std::string& erro) {
    const GLuint v = compilar(GL_VERTEX_SHADER, cabecalho(programa), VERTICES, erro);
    if (v == 0) return 0;
    const GLuint f = compilar(GL_FRAGMENT_SHADER, cabecalho(programa), PIXEIS, erro);
    if (f == 0) {
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);  // kept by the program while it lives
    glDeleteShader(f);
    GLint feito = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &feito);
    if (feito != GL_TRUE) {
        erro = registo(p, true);
        glDeleteProgram(p);
        return 0;
    }
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "areia"), 0);
    glUseProgram(0);
    return p;
}

constexpr size_t NUM_PROGRAMAS = 3;
struct Programas {
    std::array<GLuint, NUM_PROGRAMAS> nomes{};
    bool tentado = false;  // built, or failed, in this context
};
Programas programas;

bool temShaders() {
    const auto* versao = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return versao != nullptr && versao[0] >= '2' && versao[0] <= '9';
}

void construir() {
    programas.tentado = true;
    std::string erro = "OpenGL older than 2.0";
    bool todos = temShaders();
    for (size_t k = 0; todos && k < NUM_PROGRAMAS; ++k) {
        programas.nomes[k] = ligar(static_cast<ProgramaTerreno>(k), erro);
        todos = programas.nomes[k] != 0;
    }
    if (todos) return;
    for (GLuint& p : programas.nomes)
        if (p != 0) glDeleteProgram(p), p = 0;
    std::fprintf(stderr, "the ground is lit by the fixed pipeline: its shaders did not build (%s)\n",
                 erro.c_str());
}

}  // namespace

bool sombreadorTerrenoPermitido = true;

bool usarSombreadorTerreno(ProgramaTerreno programa) {
    if (!sombreadorTerrenoPermitido) return false;
    // A program name from an earlier context means nothing in this one: build them again.
    if (programas.tentado && programas.nomes[0] != 0 && !glIsProgram(programas.nomes[0])) programas = {};
    if (!programas.tentado) construir();
    const GLuint p = programas.nomes[static_cast<size_t>(programa)];
    if (p == 0) return false;
    const bool nevoeiro = glIsEnabled(GL_FOG);
    GLint modo = GL_LINEAR;
    glGetIntegerv(GL_FOG_MODE, &modo);
    if (nevoeiro && modo != GL_LINEAR) return false;  // the programs know only the scene's linear haze
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "nevoeiro"), nevoeiro ? 1 : 0);
    return true;
}

void largarSombreadorTerreno() {
    glUseProgram(0);
}

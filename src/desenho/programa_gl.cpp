// desenho/programa_gl.cpp — compiles, links and selects shader programs.
#include "programa_gl.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

namespace {

// The info log of a shader, or of a program when `programa` is set. The reported length counts the
// closing nul; returning through c_str() cuts the string there, and an empty log yields an empty
// string.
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

// Compiles `cabecalho` followed by `fonte` as one source of two nul-terminated parts; on failure
// the shader is deleted, 0 is returned and its log is left in `erro`.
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

// True when the version string begins with a single digit from 2 to 9 and a dot: "2.1" passes,
// "1.5" does not.
bool temShaders() {
    const auto* versao = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return versao != nullptr && versao[0] >= '2' && versao[0] <= '9' && versao[1] == '.';
}

}  // namespace

bool programasPermitidos = true;

unsigned construirPrograma(const char* cabecalho, const char* vertices, const char* pixeis,
                           std::string& erro) {
    if (!temShaders()) {
        erro = "OpenGL older than 2.0";
        return 0;
    }
    const GLuint v = compilar(GL_VERTEX_SHADER, cabecalho, vertices, erro);
    if (v == 0) return 0;
    const GLuint f = compilar(GL_FRAGMENT_SHADER, cabecalho, pixeis, erro);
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
    return p;
}

const void* contextoActual() {
    return glXGetCurrentContext();
}

// The context is compared before glIsProgram is asked, so a name from another context is never
// looked up in this one.
bool programaVivo(unsigned programa, const void* contexto) {
    return programa != 0 && contexto == contextoActual() && glIsProgram(programa);
}

// With fog off the mode is not checked, so any mode passes and the switch is sent as 0. A program
// with no `nevoeiro` uniform gets location -1, which glUniform1i ignores.
bool usarComNevoeiro(unsigned programa) {
    const bool nevoeiro = glIsEnabled(GL_FOG);
    GLint modo = GL_LINEAR;
    glGetIntegerv(GL_FOG_MODE, &modo);
    if (nevoeiro && modo != GL_LINEAR) return false;
    glUseProgram(programa);
    glUniform1i(glGetUniformLocation(programa, "nevoeiro"), nevoeiro ? 1 : 0);
    return true;
}

// tools/comum/contexto_gl.h — a hidden GLUT window for the tools, tests and benchmarks that need a
// current OpenGL context (texture loaders, drawing checks) without showing anything.
#pragma once

// Opens one never-shown `lado` x `lado` window titled `nome` per process and makes its context current;
// later calls only answer. False (the caller skips or explains) when there is no X display: run under
// `xvfb-run -a` to get one.
bool contextoGlOculto(const char* nome, int lado = 64);

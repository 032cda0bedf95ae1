// tools/comum/contexto_gl.h — a hidden GLUT window for the tools, tests and benchmarks that need a
// current OpenGL context (texture loaders, drawing checks) without showing anything.
#pragma once

// Opens one never-shown `lado` x `lado` window titled `nome` per process and makes its context current;
// later calls only answer. False (the caller skips or explains) when there is no X display: run under
// `xvfb-run -a` to get one.
bool contextoGlOculto(const char* nome, int lado = 64);

// Readies the window for a flat drawing check: the whole `lado` x `lado` window, identity matrices, no
// lighting or depth test, texture environment `ambiente` (GL_REPLACE, GL_MODULATE), cleared to
// (r, g, b).
void quadroPlano(int lado, int ambiente, float r, float g, float b);

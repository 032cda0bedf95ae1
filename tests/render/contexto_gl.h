// tests/render/contexto_gl.h — a hidden GLUT window for the tests that need a current OpenGL context.
#pragma once

// Opens the window once per process and makes its context current. False (the caller skips) when there
// is no X display: run the suite under `xvfb-run -a` to include these tests.
bool contextoGl();

// desenho/ceu.h — the sky box behind the scene: day or night, clear or cloudy, turning with the view.
#pragma once

// Resets the sky angles. The faces wait until their sky is drawn (start-up shows only the menu).
void carregarCeu();
// Loads the six faces of sky 0 to 3 (day clear, day cloudy, night clear, night cloudy) once; failed faces
// stay untextured.
void carregarFacesCeu(int ceu);
// Draws the cube of the chosen sky in eye coordinates (loading its faces first if need be), after the
// opaque ground: it fills only the pixels left empty, so the ones the ground covers cost nothing, and the
// picture is the same as a sky drawn first with the depth test off. `vertical` and `horizontal` are the
// view angles of the previous frame, which a sky drawn before the camera would have used. Needs the depth
// test on with GL_LEQUAL.
void desenharCeu(double vertical, double horizontal);

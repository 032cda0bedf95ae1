// render/ceu.h — the sky box behind the scene: day or night, clear or cloudy, turning with the view.
#pragma once

// Resets the sky angles. The faces wait until their sky is drawn (start-up shows only the menu).
void carregarCeu();
// Loads the six faces of sky 0 to 3 (day clear, day cloudy, night clear, night cloudy) once; failed faces
// stay untextured.
void carregarFacesCeu(int ceu);
// Draws the cube of the chosen sky in eye coordinates, loading its faces first if need be; first thing of
// a 3D frame.
void desenharCeu();

// render/ceu.h — the sky box behind the scene: day or night, clear or cloudy, turning with the view.
#pragma once

// Loads the 24 sky faces (failed faces stay untextured) and resets the sky angles.
void carregarCeu();
// Draws the cube of the chosen sky in eye coordinates; first thing of a 3D frame.
void desenharCeu();

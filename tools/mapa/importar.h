// tools/mapa/importar.h — korva-mapa importar: a town's OpenStreetMap data made into a map and its preview.
#pragma once

// Runs the command with its own arguments (argv[0] is "importar"); returns the exit status.
int comandoImportar(int argc, char** argv);

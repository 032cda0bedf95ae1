// rota/motor_prolog.h — private knobs of the embedded Prolog engine behind Int386w; only the route layer and
// its tests include this.
#pragma once

#include <string>

// Seconds a goal may run before it is stopped and answered as an error (10 unless changed; tests shorten it).
void definirLimiteObjectivo(double segundos);
double limiteObjectivo();

// The SWI-Prolog home the engine starts from: SWI_HOME_DIR when set, else the folder beside the loaded
// libswipl, else the usual install folders. Empty when none holds the engine's boot file.
std::string directorioSwiProlog();

// janela/rota_gps.h — the GPS's last route, kept so the planning panel can measure the player's route against
// it.
#pragma once

#include <string>
#include <vector>

// Key d: asks the GPS (consultarGps) and remembers its answer, with the node it started from. False when the
// GPS gave no route.
bool consultarGpsLembrando();
// Forgets the GPS's route (a new map's nodes replace the old ones).
void esquecerPercursoGps();
// The route-quality lines of the planning panel. The GPS's route counts only while the truck stands where
// it was asked and nothing was delivered since.
std::vector<std::string> linhasQualidadeRota();
// A route planned since the last departure is about to be driven: its length, and the GPS's for the same
// start, go into the game's totals for the end-of-game summary (a leg without a GPS answer leaves the GPS
// total unknown).
void contarPercursoAPartir();

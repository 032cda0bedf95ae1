// desenho/percurso_no_mapa.h — the planned route over the roads: a band with direction arrows, and each stop
// as a badge with its number in route order, its shape and its colour.
#pragma once

#include "partida/partida.h"

// The route's legs over the roads, in the scene's transform (call right after desenharCena's scene, with
// the view of this frame). `forte`: the planning view's bold band drawn over everything; otherwise a faint
// band that buildings hide, for driving. Remembers this frame's view for desenharParagensNumeradas.
void desenharPercursoNoMapa(const PercursoNoMapa& percurso, bool forte);
// The planning view's arrows and numbered stop badges in window pixels over the scene, at the junctions of
// the last view that desenharPercursoNoMapa saw; the badges placed with the labels (colocarRotulosDoMapa),
// clear of them, of each other and of the route panel.
void desenharParagensNumeradas(const PercursoNoMapa& percurso);

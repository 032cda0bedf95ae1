// tools/recursos/comandos.h — the sub-commands of korva-recursos.
#pragma once

// korva-recursos gerar PASTA: writes every generated asset of the game into PASTA.
int comandoGerar(int argc, char** argv);
// korva-recursos verificar FICHEIRO...: what the game's loaders see in each asset file.
int comandoVerificar(int argc, char** argv);
// korva-recursos icones PASTA: the game's icon in every hicolor size, as PASTA/hicolor/NxN/apps/korva.png.
int comandoIcones(int argc, char** argv);

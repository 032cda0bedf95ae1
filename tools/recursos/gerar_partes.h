// tools/recursos/gerar_partes.h — the painters behind `korva-recursos gerar`, one per kind of asset.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imagem.h"

// The destination folder and the list of files written into it (relative names, in writing order).
class Saida {
  public:
    explicit Saida(std::filesystem::path pasta) : pasta_(std::move(pasta)) {}
    // Full path of a file below the folder; its sub-folder is created, and the name recorded.
    std::string caminho(const std::string& relativo);
    const std::filesystem::path& pasta() const { return pasta_; }
    const std::vector<std::string>& escritos() const { return escritos_; }

  private:
    std::filesystem::path pasta_;
    std::vector<std::string> escritos_;
};

// Resamples a canvas to another size by averaging (area filter when shrinking, bilinear when growing).
// Pictures are painted at their display proportions and stored at power-of-two sizes.
Tela reamostrar(const Tela& origem, int largura, int altura);

// images/: the eight scene textures and houses1.tga.
void gerarCena(Saida& saida);
// images/: the 24 sky-box faces.
void gerarCeus(Saida& saida);
// images/: the 15 menu images (btn_off.jpg among them) and cargo_dock.jpg.
void gerarMenus(Saida& saida);
// models/: BLITZ_L.3DS and the picture on its cargo box.
void gerarCamiao(Saida& saida);
// Music/: the background tune and the horn.
void gerarSons(Saida& saida);
// mapas/: NAME.jpg beside every map file NAME.txt of the folder `mapas` (through the game's map reader).
// Returns the number of previews written.
int gerarPrevisoes(Saida& saida, const std::filesystem::path& mapas);

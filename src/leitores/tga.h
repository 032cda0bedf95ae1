// leitores/tga.h — the uncompressed true-colour TGA reader (house facades with alpha), without OpenGL.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "imagem.h"

// Decodes an uncompressed true-colour TGA (image type 2, no identifier, no colour map, origin 0, 0) of 24
// or 32 bits per pixel into RGB or RGBA rows as stored (bottom row first in a standard file; the image
// descriptor is not read). Anything else is refused: run-length (type 10), colour-mapped, 16-bit, a
// zero size, or fewer pixel bytes than the size needs. When the refusal comes after the size fields were
// read, `largura` and `altura` still carry them (GLTexture keeps them, as the game always has).
Imagem descodificarTga(std::span<const std::uint8_t> dados);

Imagem lerTga(const std::string& ficheiro);

// leitores/jpeg.h — JPEG decoding with libjpeg, to RGB whatever the file's colour space, without OpenGL.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "imagem.h"

// Decodes a JPEG held in memory into 3-component RGB rows, top row first (file order, no flipping).
// Greyscale, CMYK and YCCK files are converted to RGB, so callers always get what they upload as GL_RGB;
// `componentesFicheiro` keeps the file's own count. libjpeg's fatal errors come back here as a refusal
// (nothing is printed); a stream that ends early or has to resynchronise is refused too rather than shown
// half grey, and so is a progressive file of more than 500 scans (a known way to make a decoder spin).
Imagem descodificarJpeg(std::span<const std::uint8_t> dados);

Imagem lerImagemJpeg(const std::string& ficheiro);

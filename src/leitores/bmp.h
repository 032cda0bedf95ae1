// leitores/bmp.h — the game's own Windows BMP reader: any common BMP file to packed 24-bit RGB rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "imagem.h"

// Decodes a BMP file held in memory into 3-component RGB rows, bottom row first (the order OpenGL
// uploads), whatever the file's own row order. Reads 1, 2, 4 and 8-bit palettes, RLE4 and RLE8, 16 and
// 32-bit pixels with or without bit-field masks, 24-bit pixels, top-down files, and the OS/2 (12-byte and
// 16 to 64-byte), Windows 3 (40-byte) and V2 to V5 headers. Refused: embedded JPEG/PNG, OS/2 Huffman and
// RLE24, 64-bit pixels, more than LIMITE_PIXEIS_IMAGEM pixels, and any file whose pixel data would lie
// past its end. RLE data that stops early or steps outside the picture ends the decoding; pixels it never
// reached stay black, as do palette indices past the palette. Never reads outside `dados`.
Imagem descodificarBmp(std::span<const std::uint8_t> dados);

// The same, from a file (the reason names the file's problem when it cannot be read).
Imagem lerBmp(const std::string& ficheiro);

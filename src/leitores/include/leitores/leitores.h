// leitores/leitores.h — the face of leitores: the image decoders and the asset file-name rules, with no
// OpenGL. The only header other folders include; the rest of src/leitores is private to it (its include
// folder is not on their path).
#pragma once

// clang-format off
#include "../../bytes.h"  // reading little-endian bytes safely
#include "../../jpeg.h"  // JPEG
#include "../../bmp.h"  // BMP
#include "../../tga.h"  // TGA
#include "../../nomes.h"  // asset file names
// clang-format on

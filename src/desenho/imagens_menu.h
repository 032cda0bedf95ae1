// desenho/imagens_menu.h — uploads one menu or preview image (JPEG or BMP, by extension) as a texture.
#pragma once

#include <string>

// The texture name, or 0 when the image cannot be read (the entry is then drawn untextured).
unsigned carregarImagemMenu(const std::string& caminho);

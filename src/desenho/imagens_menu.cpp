// menus/imagens_menu.cpp — decodes a menu or preview image and uploads it with the menu's filters.
#include "imagens_menu.h"

#include <GL/gl.h>

#include "textura.h"

namespace {

bool terminaEm(const std::string& texto, const std::string& fim) {
    return texto.size() >= fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0;
}

}  // namespace

unsigned carregarImagemMenu(const std::string& caminho) {
    unsigned textura = 0;
    carregarTextura(terminaEm(caminho, ".bmp"), caminho, textura, GL_REPLACE, true);
    return textura;
}

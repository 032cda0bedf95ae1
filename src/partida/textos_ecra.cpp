// partida/textos_ecra.cpp — hint lines, the help overlay's key list and the driving read-out's figures.
#include "textos_ecra.h"

#include <algorithm>
#include <cmath>

namespace {

// This is used only by textoDistancia to turn map units into metres.
constexpr double METROS_POR_UNIDADE = 4;

}  // namespace

bool ajudaAberta = false;
bool primeiroJogo = true;

std::string dicaDoEcra(Estado estado, bool temPercurso) {
    switch (estado) {
        case ESTADO_PLANEAMENTO:
            return temPercurso
                       ? "g: carregar o camião · clique: mais um cruzamento · u: desfazer · x: apagar · "
                         "h: ajuda"
                       : "d: pedir rota ao GPS · clique nos cruzamentos para traçar · g: carregar · "
                         "h: ajuda";
        case ESTADO_CARGA:
            return "arraste as encomendas para o camião · botão direito roda · o: mostrar lugar · a: arrumar "
                   "tudo · g: partir · h: ajuda";
        case ESTADO_CONDUCAO:
            return "o camião segue o percurso · 1-4: câmaras · botão direito arrasta: rodar a vista · ESC: "
                   "pausa · h: ajuda";
        case ESTADO_MENU:
            return "setas e Enter ou o rato: escolher · ESC: voltar · h: ajuda";
        // Any other state has no hint line and gets the empty string.
        default:
            return {};
    }
}

const std::vector<std::string>& linhasAjuda() {
    // The list is built on the first call and lives for the rest of the run, so callers may keep
    // the returned reference.
    static const std::vector<std::string> linhas = {
        "#Planear o percurso",
        "d\tpedir o percurso ao GPS",
        "clique num cruzamento\tjuntá-lo ao fim do percurso",
        "u ou Backspace\ttirar o último cruzamento",
        "x ou Delete\tapagar o percurso",
        "g\tabrir a carga do camião",
        "#Carregar",
        "arrastar com o botão esquerdo\tlevar uma encomenda (entra pela porta, à esquerda)",
        "botão direito\trodar a encomenda escolhida",
        "o\tmostrar onde vai a encomenda escolhida",
        "a\tarrumar tudo sozinho",
        "g\tpartir quando tudo está carregado",
        "#Conduzir e ver",
        "1 2 3 4\tcâmara livre, à volta, atrás do camião, do condutor",
        "botão direito a arrastar\trodar a vista (com Ctrl: aproximar)",
        "setas cima/baixo\taproximar ou afastar a vista",
        "i\trepor a vista",
        "b\tbuzina",
        "#Sempre",
        "ESC\tpausa e menu; no menu, voltar ao jogo",
        "F11\tecrã inteiro",
        "h ou F1\tmostrar ou esconder esta ajuda",
    };
    return linhas;
}

PainelConducao painelConducao(const Vec3& posicao, const Nodo* seguinte, const std::vector<Nodo*>& percurso,
                              const Lista<Encomenda>& encomendas, const Lista<Encomenda>& entregues) {
    PainelConducao p;
    p.entregues = static_cast<int>(entregues.size());
    p.porEntregar = static_cast<int>(encomendas.size());
    // A junction receives a parcel when any non-null parcel's destino equals its idNodo.
    const auto recebe = [&encomendas](const Nodo* n) {
        return n && std::any_of(encomendas.begin(), encomendas.end(),
                                [n](const auto& e) { return e && e->destino == n->idNodo; });
    };
    // Only x and y are used, so the distance is measured on the map plane and height is ignored.
    double x = posicao.x, y = posicao.y, percorrido = 0;
    // Each step adds the straight leg from the last point to n, then moves there, so the distance
    // follows the route's corners. Example: with the truck at (0,0), seguinte at (3,4) and a
    // receiving node at (3,10), the distance is 5 + 6 = 11.
    const auto passar = [&](const Nodo* n) {
        percorrido += std::hypot(n->posX - x, n->posY - y);
        x = n->posX;
        y = n->posY;
        if (!recebe(n)) return false;
        p.proxima = n;
        p.distancia = percorrido;
        return true;
    };
    // seguinte is measured first, since the truck reaches it before any node of percurso.
    if (seguinte && passar(seguinte)) return p;
    for (const Nodo* n : percurso) {
        if (n && passar(n)) return p;
    }
    // When no stop lies ahead, proxima stays null and distancia stays 0, however far the walk
    // went.
    return p;
}

std::string textoDistancia(double unidades) {
    // Example: 350.3 units give 1401 metres, and (1401 + 50) / 100 gives 14 tenths, shown as "1,4
    // km". A negative input reads "0 m".
    const long metros = std::lround(std::max(unidades, 0.0) * METROS_POR_UNIDADE);
    if (metros >= 1000) {
        const long decimas = (metros + 50) / 100;
        return std::to_string(decimas / 10) + "," + std::to_string(decimas % 10) + " km";
    }
    return std::to_string(metros) + " m";
}

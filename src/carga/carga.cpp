// carga/carga.cpp — the cargo-bay rules: set-up, moving and turning pieces, loading, delivering, key g.
#include "carga.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "mundo/mundo.h"

Carga carga;

namespace {

const Cor COR_BLOCO{0.7f, 0.7f, 0.7f};

void escrever(int x, int y, int valor) {
    if (!Carga::naGrelha(x, y)) return;
    carga.grelha[static_cast<size_t>(y - GRELHA_Y_MIN)][static_cast<size_t>(x - GRELHA_X_MIN)] = valor;
}

void marcar(const Encomenda& peca, int valor) {
    for (const Celula& c : peca.celulas) escrever(peca.x + c.dx, peca.y + c.dy, valor);
}

void reconstruirPecas(Lista<Encomenda>& encomendas) {
    carga.pecas.clear();
    for (auto& encomenda : encomendas) carga.pecas.push_back(encomenda.get());
    for (auto& bloco : carga.blocos) carga.pecas.push_back(bloco.get());
}

bool naBaia(int x, int y) {
    return x >= BAIA_X_MIN && x <= BAIA_X_MAX && y >= BAIA_Y_MIN && y <= BAIA_Y_MAX;
}

void prepararParedes() {
    for (size_t r = 0; r < carga.paredes.size(); ++r) {
        const bool topoOuFundo = r == 0 || r + 1 == carga.paredes.size();
        carga.paredes[r] =
            topoOuFundo ? std::string(BAIA_COLUNAS, '*') : std::string(BAIA_COLUNAS - 1, ' ') + '*';
    }
}

// Everything right of the door that is not bay interior is closed; the staging area stays free.
void prepararGrelha() {
    for (auto& linha : carga.grelha) linha.fill(0);
    for (int y = GRELHA_Y_MIN; y <= GRELHA_Y_MAX; ++y) {
        for (int x = BAIA_X_MIN; x <= GRELHA_X_MAX; ++x) {
            if (!naBaia(x, y)) escrever(x, y, VALOR_PAREDE);
        }
    }
    for (size_t r = 0; r < carga.paredes.size(); ++r) {
        for (size_t c = 0; c < carga.paredes[r].size(); ++c) {
            if (carga.paredes[r][c] == '*') {
                escrever(BAIA_X_MIN + static_cast<int>(c), BAIA_Y_MIN + static_cast<int>(r), VALOR_PAREDE);
            }
        }
    }
    for (const Encomenda* peca : carga.pecas) marcar(*peca, peca->valorGrelha);
}

}  // namespace

namespace {

// The waiting slots: a parcel at orientation 0 keeps to the cells x - 1 .. x + 1, y - 2 .. y + 1 of its
// reference cell (x, y). Three columns, the first right at the door, with a free column between the
// others; four rows level with the bay, then rows above and below it, nearest first.
constexpr int COLUNAS_ESPERA[] = {-14, -18, -22};
constexpr int LINHAS_ESPERA[] = {7, 3, -1, -5, 11, -9, 15, -13, -17};
constexpr int LINHAS_AO_LADO = 4;  // rows level with the bay
constexpr int NUM_COLUNAS = 3;

}  // namespace

void lugarInicial(size_t i, int& x, int& y) {
    const int lugar = static_cast<int>(i % MAX_ENCOMENDAS);
    const int aoLado = NUM_COLUNAS * LINHAS_AO_LADO;
    // Beside the bay column by column (so a few parcels keep the screen narrow), then row by row.
    const int coluna = lugar < aoLado ? lugar / LINHAS_AO_LADO : (lugar - aoLado) % NUM_COLUNAS;
    const int linha =
        lugar < aoLado ? lugar % LINHAS_AO_LADO : LINHAS_AO_LADO + (lugar - aoLado) / NUM_COLUNAS;
    x = COLUNAS_ESPERA[coluna];
    y = LINHAS_ESPERA[linha];
}

RectanguloCarga areaEsperaCarga(size_t numEncomendas) {
    // The bay with its walls, and the first two columns of slots.
    RectanguloCarga r{COLUNAS_ESPERA[1] - 1.5, BAIA_Y_MIN - 0.5, BAIA_X_MAX + 0.5, BAIA_Y_MAX + 0.5};
    for (size_t i = 0; i < std::min(numEncomendas, MAX_ENCOMENDAS); ++i) {
        int x = 0, y = 0;
        lugarInicial(i, x, y);
        r.x0 = std::min(r.x0, x - 1.5);
        r.y0 = std::min(r.y0, y - 2.5);
        r.y1 = std::max(r.y1, y + 1.5);
    }
    return r;
}

RectanguloCarga enquadramentoCarga(size_t numEncomendas) {
    return areaEsperaCarga(std::min(numEncomendas, LUGARES_NO_CAIS));
}

bool foraDeVista(const Encomenda& p) {
    const RectanguloCarga& e = carga.enquadramento;
    for (const Celula& c : p.celulas) {
        const int x = p.x + c.dx, y = p.y + c.dy;
        if (x + 0.5 > e.x0 && x - 0.5 < e.x1 && y + 0.5 > e.y0 && y - 0.5 < e.y1) return false;
    }
    return true;
}

void limitarAoEnquadramento(int& x, int& y) {
    const RectanguloCarga& e = carga.enquadramento;
    if (e.largura() <= 0 || e.altura() <= 0) return;
    x = std::clamp(x, static_cast<int>(std::ceil(e.x0)), static_cast<int>(std::floor(e.x1)));
    y = std::clamp(y, static_cast<int>(std::ceil(e.y0)), static_cast<int>(std::floor(e.y1)));
}

namespace {

// The slot's 3 x 4 cells hold no piece.
bool lugarLivre(int x, int y) {
    for (int cy = y - 2; cy <= y + 1; ++cy) {
        for (int cx = x - 1; cx <= x + 1; ++cx) {
            if (carga.celula(cx, cy) != 0) return false;
        }
    }
    return true;
}

}  // namespace

size_t encomendasForaDeVista() {
    const size_t parcelas = carga.numParcelas();
    size_t n = 0;
    for (size_t i = 0; i < parcelas; ++i) n += foraDeVista(*carga.pecas[i]) ? 1 : 0;
    return n;
}

bool trazerParaOCais() {
    const size_t parcelas = carga.numParcelas();
    bool veio = false;
    size_t seguinte = 0;  // index of the next parcel to look at; the game's order is the queue's
    for (size_t lugar = 0; lugar < LUGARES_NO_CAIS; ++lugar) {
        int x = 0, y = 0;
        lugarInicial(lugar, x, y);
        if (!lugarLivre(x, y)) continue;
        while (seguinte < parcelas && !foraDeVista(*carga.pecas[seguinte])) ++seguinte;
        if (seguinte >= parcelas) break;
        Encomenda& p = *carga.pecas[seguinte++];
        marcar(p, 0);
        p.x = x;
        p.y = y;
        p.orientacao = 0;
        p.dentro = false;
        calcularCelulas(p);
        marcar(p, p.valorGrelha);
        veio = true;
    }
    return veio;
}

void largarPeca() {
    carga.arrastando = false;
    trazerParaOCais();
}

VistaCarga vistaCarga(const RectanguloCarga& enquadramento, int largura, int altura, int baixo, int cima) {
    const double w = std::max(largura, 1), h = std::max(altura, 1);
    const double faixa = std::max(h - baixo - cima, 1.0);  // the band between the strips, in pixels
    VistaCarga v;
    v.celula = std::min(w / enquadramento.largura(), faixa / enquadramento.altura());
    // The framed rectangle's centre lies at the middle of the window's width and of the band.
    const double cx = (enquadramento.x0 + enquadramento.x1) / 2,
                 cy = (enquadramento.y0 + enquadramento.y1) / 2;
    v.vista.x0 = cx - w / 2 / v.celula;
    v.vista.x1 = cx + w / 2 / v.celula;
    v.vista.y0 = cy - (baixo + faixa / 2) / v.celula;
    v.vista.y1 = v.vista.y0 + h / v.celula;
    return v;
}

void prepararCarga(Lista<Encomenda>& encomendas) {
    carga.numPecas = static_cast<int>(encomendas.size()) + NUM_BLOCOS;
    carga.blocos.clear();
    carga.pecas.clear();
    prepararParedes();
    carga.esperaCarregada = true;
    carga.mensagem.clear();
    carga.enquadramento = enquadramentoCarga(encomendas.size());
    carga.areaEspera = areaEsperaCarga(encomendas.size());

    for (int b = 0; b < NUM_BLOCOS; ++b) {
        auto bloco = std::make_unique<Encomenda>();
        bloco->forma = 8;
        bloco->orientacao = 0;
        bloco->cor = COR_BLOCO;
        bloco->valorGrelha = VALOR_BLOCO;
        bloco->x = BLOCOS_X;
        bloco->y = BLOCOS_Y;
        calcularCelulas(*bloco);
        carga.blocos.push_back(std::move(bloco));
    }

    for (size_t i = 0; i < encomendas.size(); ++i) {
        Encomenda& encomenda = *encomendas[i];
        lugarInicial(i, encomenda.x, encomenda.y);
        encomenda.dentro = false;  // every slot lies in the staging area
        calcularCelulas(encomenda);
    }

    reconstruirPecas(encomendas);
    carga.seleccionada = 0;
    carga.arrastando = false;
    prepararGrelha();
}

void marcarCelulas(size_t indice, int valor) {
    if (indice < carga.pecas.size()) marcar(*carga.pecas[indice], valor);
}

bool colide(int x, int y, int orientacao) {
    const Encomenda* peca = carga.pecaSeleccionada();
    if (!peca) return true;
    // The candidate layout is worked out on a copy of the shape, so the piece itself never changes here.
    Encomenda candidata;
    candidata.forma = peca->forma;
    candidata.orientacao = orientacao;
    candidata.celulas = peca->celulas;
    calcularCelulas(candidata);

    for (const Celula& nova : candidata.celulas) {
        const int cx = x + nova.dx, cy = y + nova.dy;
        if (!Carga::naGrelha(cx, cy)) return true;
        if (carga.celula(cx, cy) <= 0) continue;
        bool propria = false;
        for (const Celula& antiga : peca->celulas) {
            if (peca->x + antiga.dx == cx && peca->y + antiga.dy == cy) propria = true;
        }
        if (!propria) return true;
    }
    return false;
}

void moverSeleccionada(int x, int y) {
    Encomenda* peca = carga.pecaSeleccionada();
    if (!peca) return;
    // One cell at a time, so a fast drag goes the way a slow one would: through the open side of the bay,
    // never through a wall or another piece. The path keeps to the straight line from the piece to (x, y).
    const int x0 = peca->x, y0 = peca->y;
    const int ax = std::abs(x - x0), ay = std::abs(y - y0);
    const int sx = x > x0 ? 1 : -1, sy = y > y0 ? 1 : -1;
    for (int feitosX = 0, feitosY = 0; feitosX < ax || feitosY < ay;) {
        // Step along the axis that lags behind the line (its next step lies nearer the start).
        const bool passoX =
            feitosY == ay || (feitosX < ax && (2 * feitosX + 1) * ay <= (2 * feitosY + 1) * ax);
        const int nx = peca->x + (passoX ? sx : 0), ny = peca->y + (passoX ? 0 : sy);
        if (colide(nx, ny, peca->orientacao)) {
            carga.arrastando = false;  // a drag ends at the first cell it cannot enter
            return;
        }
        marcar(*peca, 0);
        peca->x = nx;
        peca->y = ny;
        marcar(*peca, peca->valorGrelha);
        actualizarDentro();
        anunciarCarga();
        (passoX ? feitosX : feitosY) += 1;
    }
}

void agarrarPeca(int nome, int x, int y) {
    carga.seleccionada = nome;
    const Encomenda* peca = carga.pecaSeleccionada();
    carga.arrastando = peca != nullptr;
    if (!peca) carga.seleccionada = 0;
    carga.agarreDx = peca ? x - peca->x : 0;
    carga.agarreDy = peca ? y - peca->y : 0;
}

void arrastarPara(int x, int y) {
    if (carga.arrastando) moverSeleccionada(x - carga.agarreDx, y - carga.agarreDy);
}

void celulaNaVista(const RectanguloCarga& vista, double fx, double fy, int& x, int& y) {
    // Cell (x, y) is drawn as the unit square centred on (x, y): the nearest whole number is its cell.
    x = static_cast<int>(std::floor(vista.x0 + vista.largura() * fx + 0.5));
    y = static_cast<int>(std::floor(vista.y1 - vista.altura() * fy + 0.5));
}

void rodarSeleccionada() {
    Encomenda* peca = carga.pecaSeleccionada();
    if (!peca) return;
    int orientacao = peca->orientacao + 90;
    std::printf("Nova Orientacao %d\n", orientacao);  // before the wrap: a fourth turn prints 360
    std::fflush(stdout);
    if (orientacao > 359) orientacao = 0;
    if (colide(peca->x, peca->y, orientacao)) return;
    marcar(*peca, 0);
    peca->orientacao = orientacao;
    calcularCelulas(*peca);
    marcar(*peca, peca->valorGrelha);
    actualizarDentro();
    anunciarCarga();
}

void actualizarDentro() {
    Encomenda* peca = carga.pecaSeleccionada();
    if (!peca) return;
    bool dentro = true;
    for (const Celula& c : peca->celulas) {
        const int x = peca->x + c.dx, y = peca->y + c.dy;
        dentro = dentro && x >= DENTRO_X_MIN && x <= DENTRO_X_MAX && y >= DENTRO_Y_MIN && y <= DENTRO_Y_MAX;
    }
    peca->dentro = dentro;
}

void anunciarCarga() {
    const size_t parcelas = carga.numParcelas();
    auto todas = [&](bool dentro) {
        for (size_t i = 0; i < parcelas; ++i) {
            if (carga.pecas[i]->dentro != dentro) return false;
        }
        return true;
    };
    if (carga.esperaCarregada && todas(true)) {
        carga.esperaCarregada = false;
        std::printf("\nAll loaded!!!\n");
        std::fflush(stdout);
    }
    if (carga.esperaCarregada) return;
    if (todas(false)) {
        carga.esperaCarregada = true;
        std::printf("\nAll Unloaded!!!\n");
        std::fflush(stdout);
    }
}

bool todasDentro(const Lista<Encomenda>& encomendas) {
    for (const auto& encomenda : encomendas) {
        if (!encomenda->dentro) return false;
    }
    return true;
}

bool todasFora(const Lista<Encomenda>& encomendas) {
    for (const auto& encomenda : encomendas) {
        if (encomenda->dentro) return false;
    }
    return true;
}

void retirarEntregues(const std::string& nome, Lista<Encomenda>& encomendas, Lista<Encomenda>& entregues) {
    bool retirou = false;
    for (size_t i = encomendas.size(); i-- > 0;) {
        Encomenda& encomenda = *encomendas[i];
        if (encomenda.dentro || encomenda.destino != nome) continue;
        marcar(encomenda, 0);
        entregues.push_back(std::move(encomendas[i]));
        encomendas.erase(encomendas.begin() + static_cast<std::ptrdiff_t>(i));
        reconstruirPecas(encomendas);
        retirou = true;
    }
    carga.numPecas = static_cast<int>(encomendas.size()) + NUM_BLOCOS;
    // Pieces sharing a cell with a removed one (the stacked blocks) get their cells back.
    for (const Encomenda* peca : carga.pecas) marcar(*peca, peca->valorGrelha);
    if (retirou) {
        carga.seleccionada = 0;  // the indices into `pecas` have moved
        carga.arrastando = false;
    }
}

bool descarregarEm(const std::string& nome, Lista<Encomenda>& encomendas, Lista<Encomenda>& entregues) {
    retirarEntregues(nome, encomendas, entregues);
    for (const auto& encomenda : encomendas) {
        if (encomenda->dentro && encomenda->destino == nome) return false;
    }
    return true;
}

void definirMensagem(const char* texto) {
    carga.mensagem = texto;
    if (carga.mensagem.size() >= TAMANHO_MENSAGEM) carga.mensagem.resize(TAMANHO_MENSAGEM - 1);
}

ResultadoCarga decidirCarga(bool naBaia, const Nodo* nodoSeguinte, Lista<Encomenda>& encomendas,
                            Lista<Encomenda>& entregues) {
    ResultadoCarga resultado;
    if (!naBaia) {
        if (todasDentro(encomendas)) {
            resultado.partir = true;
            return resultado;
        }
        resultado.abrirBaia = true;
    }

    if (!nodoSeguinte) {
        if (todasDentro(encomendas)) {
            resultado.partir = true;
        } else {
            resultado.mensagem = MENSAGEM_CARREGAR_TUDO;
        }
    } else if (!descarregarEm(nodoSeguinte->idNodo, encomendas, entregues)) {
        resultado.mensagem = MENSAGEM_DESCARREGAR_AQUI;
    } else if (!todasDentro(encomendas)) {
        resultado.mensagem = MENSAGEM_CARREGAR_OUTRAS;
    } else {
        resultado.partir = true;
    }
    return resultado;
}

void limparMensagemCarga() {
    carga.mensagem.clear();
}

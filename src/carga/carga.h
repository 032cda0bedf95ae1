// carga/carga.h — the cargo bay: a grid of cells, the parcels as four-cell pieces, and the loading rules.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mundo/mundo.h"

// The grid: cell (x, y), x to the right and y upwards, is grelha[y - GRELHA_Y_MIN][x - GRELHA_X_MIN].
inline constexpr int GRELHA_X_MIN = -26;
inline constexpr int GRELHA_X_MAX = 26;
inline constexpr int GRELHA_Y_MIN = -19;
inline constexpr int GRELHA_Y_MAX = 19;
inline constexpr int GRELHA_COLUNAS = GRELHA_X_MAX - GRELHA_X_MIN + 1;  // 53
inline constexpr int GRELHA_LINHAS = GRELHA_Y_MAX - GRELHA_Y_MIN + 1;   // 39

// The bay rectangle, walls included. It is open on the left: column BAIA_X_MIN is the door, where a piece
// may stand without counting as loaded.
inline constexpr int BAIA_X_MIN = -12;
inline constexpr int BAIA_X_MAX = 5;
inline constexpr int BAIA_Y_MIN = -7;
inline constexpr int BAIA_Y_MAX = 8;
inline constexpr int BAIA_COLUNAS = BAIA_X_MAX - BAIA_X_MIN + 1;  // 18
inline constexpr int BAIA_LINHAS = BAIA_Y_MAX - BAIA_Y_MIN + 1;   // 16

// A piece is loaded (`dentro`) when all its cells lie in this box (the walls inside it are occupied).
inline constexpr int DENTRO_X_MIN = -11;
inline constexpr int DENTRO_X_MAX = 5;
inline constexpr int DENTRO_Y_MIN = -6;
inline constexpr int DENTRO_Y_MAX = 8;

// The waiting slots the bay screen shows beside the door (two columns of four, level with the bay). Parcels
// beyond them wait off screen and come to the dock, nearest slot first, as slots there fall free.
inline constexpr size_t LUGARES_NO_CAIS = 8;

inline constexpr int NUM_BLOCOS = 4;  // grey one-cell blocks beside the parcels
inline constexpr int BLOCOS_X = -16;  // all four start stacked on this cell, between the first two columns
inline constexpr int BLOCOS_Y = BAIA_Y_MAX;  // of waiting parcels, level with the bay's top wall

// A rectangle of the bay's plane in cell units (cell (x, y) is the unit square centred on (x, y)), y up.
struct RectanguloCarga {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double largura() const { return x1 - x0; }
    double altura() const { return y1 - y0; }
};

// How the bay screen fills the window: `vista` is the whole window in bay units, `celula` the side of a
// cell in pixels.
struct VistaCarga {
    RectanguloCarga vista;
    double celula = 1;
};
inline constexpr int VALOR_BLOCO = 9;            // grid value of a block's cell
inline constexpr int VALOR_PAREDE = 1;           // grid value of a wall or of the closed grid beyond the bay
inline constexpr size_t TAMANHO_MENSAGEM = 100;  // the message line holds at most 99 characters

// The three messages of key g on the bay screen.
inline constexpr const char* MENSAGEM_CARREGAR_TUDO = "Tem de carregar todas as encomendas antes de partir";
inline constexpr const char* MENSAGEM_DESCARREGAR_AQUI = "Descarregue aqui as encomendas desta paragem";
inline constexpr const char* MENSAGEM_CARREGAR_OUTRAS =
    "Volte a carregar as encomendas que não são desta paragem";

// The one bay of the game (global `carga`), prepared anew at every game start.
struct Carga {
    int numPecas = NUM_BLOCOS;      // undelivered parcels + the blocks
    Lista<Encomenda> blocos;        // the grey blocks; owned by the bay
    std::vector<Encomenda*> pecas;  // the game's parcels in order, then the blocks; rebuilt on every change
    std::array<std::array<int, GRELHA_COLUNAS>, GRELHA_LINHAS> grelha{};  // 0 free, above 0 occupied
    int seleccionada = 0;                          // 1-based index into `pecas`; 0 = none
    std::array<std::string, BAIA_LINHAS> paredes;  // row r is y = r - 7, column c is x = c - 12; '*' = wall
    bool esperaCarregada = true;                   // the next announcement awaited is "every parcel loaded"
    std::string mensagem;                          // the message line at the top of the screen; empty = none
    bool arrastando = false;                       // the selected piece follows the mouse
    int agarreDx = 0, agarreDy = 0;  // the dragged piece's cell under the pointer, from its reference cell
    RectanguloCarga enquadramento;  // what the screen shows at least, fixed for the game (enquadramentoCarga)
    RectanguloCarga areaEspera;     // the bay and every waiting slot, seen or not (areaEsperaCarga)

    static bool naGrelha(int x, int y) {
        return x >= GRELHA_X_MIN && x <= GRELHA_X_MAX && y >= GRELHA_Y_MIN && y <= GRELHA_Y_MAX;
    }
    // Grid value at (x, y); -1 for a cell outside the grid.
    int celula(int x, int y) const {
        return naGrelha(x, y)
                   ? grelha[static_cast<size_t>(y - GRELHA_Y_MIN)][static_cast<size_t>(x - GRELHA_X_MIN)]
                   : -1;
    }
    // How many of `pecas` are the game's parcels: they come before the blocks.
    size_t numParcelas() const { return pecas.size() - std::min(pecas.size(), blocos.size()); }
    // The selected piece, or nullptr.
    Encomenda* pecaSeleccionada() const {
        return seleccionada >= 1 && static_cast<size_t>(seleccionada) <= pecas.size()
                   ? pecas[static_cast<size_t>(seleccionada - 1)]
                   : nullptr;
    }
};

extern Carga carga;

// Starting slot of parcel i: 27 slots of 3 x 4 cells, nearest the door first. The first twelve fill three
// columns beside the door level with the bay, four to a column, the column at the door first; the rest
// lie in rows above and below them. A parcel beyond the 27th (the game refuses such maps) shares the slot
// i mod 27.
void lugarInicial(size_t i, int& x, int& y);
// The bay, its door, the blocks' stack and the slots of the first `numEncomendas` parcels, and always the
// first two columns of slots (where the help leaves the parcels it takes out).
RectanguloCarga areaEsperaCarga(size_t numEncomendas);
// What the bay screen shows at least in a game of `numEncomendas` parcels: the area of its first
// LUGARES_NO_CAIS slots, so a cell stays large however many parcels wait.
RectanguloCarga enquadramentoCarga(size_t numEncomendas);
// The piece lies wholly outside `enquadramento`: a parcel waiting off screen (the screen does not draw it).
bool foraDeVista(const Encomenda& peca);
// How many of the game's parcels wait off screen.
size_t encomendasForaDeVista();
// Cell (x, y) moved to the nearest cell of `enquadramento`: a drag stays where the dock and bay are drawn.
void limitarAoEnquadramento(int& x, int& y);
// Brings waiting parcels from off screen to the dock: each free slot beside the door (no piece on any of
// its cells), nearest first, takes the next one, at orientation 0. True when a parcel came.
bool trazerParaOCais();
// The player lets go of the piece: the drag ends and waiting parcels come to any slot it left free.
void largarPeca();
// The bay screen over a window of `largura` x `altura` pixels whose bottom `baixo` and top `cima` pixels
// hold strips: the framed rectangle as large as the band between the strips takes it, centred in that
// band, and the view grown from it to the window's edges (no bars).
VistaCarga vistaCarga(const RectanguloCarga& enquadramento, int largura, int altura, int baixo, int cima);

// Prepares a fresh bay for a new game with the game's undelivered parcels as its pieces. The bay keeps
// pointers to them until the next call or delivery, so the list must outlive those.
void prepararCarga(Lista<Encomenda>& encomendas);

// Writes `valor` into the grid at the four cells of piece `indice` (0-based into `pecas`).
void marcarCelulas(size_t indice, int valor);
// The selected piece, moved to (x, y) and turned to `orientacao`, would leave the grid or overlap an
// occupied cell that is not one of its own current cells. With no piece selected everything is blocked.
bool colide(int x, int y, int orientacao);
// Drag step: moves the selected piece cell by cell towards (x, y); the drag ends at the first cell it cannot
// enter, with the piece in the last free one.
void moverSeleccionada(int x, int y);
// A press on piece `nome` (1-based into `pecas`; 0 = none) at cell (x, y): selects it and starts its drag,
// keeping the cell under the pointer as the one held.
void agarrarPeca(int nome, int x, int y);
// The pointer is over cell (x, y) while dragging: the held cell follows it.
void arrastarPara(int x, int y);
// The bay cell drawn under a point of the view `vista`, given as fractions of it from its left and top
// edges.
void celulaNaVista(const RectanguloCarga& vista, double fx, double fy, int& x, int& y);
// Quarter turn clockwise of the selected piece, unless it would collide ("Nova Orientacao %d" either way).
void rodarSeleccionada();
// Recomputes `dentro` of the selected piece.
void actualizarDentro();
// After a move or turn: "All loaded!!!" when the last parcel comes in, "All Unloaded!!!" when the last
// one goes out, each once per transition.
void anunciarCarga();
// Every parcel of `encomendas` is loaded (true for none).
bool todasDentro(const Lista<Encomenda>& encomendas);
// No parcel of `encomendas` is loaded (true for none).
bool todasFora(const Lista<Encomenda>& encomendas);
// Delivers the parcels for node `nome` (exact, case-sensitive) that lie outside the bay: they move, owned,
// from `encomendas` to `entregues`; the pieces are rebuilt and the selection is cleared.
void retirarEntregues(const std::string& nome, Lista<Encomenda>& encomendas, Lista<Encomenda>& entregues);
// Delivers at node `nome`; false while a parcel for that node is still inside the bay.
bool descarregarEm(const std::string& nome, Lista<Encomenda>& encomendas, Lista<Encomenda>& entregues);

// What key g asks of the game. The shell carries it out in this order: open the bay (a switch to the bay
// screen, which empties the message line), show `mensagem` when it is not empty, leave for the road.
struct ResultadoCarga {
    bool abrirBaia = false;
    bool partir = false;
    const char* mensagem = nullptr;
};
// Key g on the planning screen (`naBaia` false) or on the bay screen, with `nodoSeguinte` the node the
// truck stands at (null before the first leg): from planning, leave when every parcel is loaded or else
// open the bay; in the bay, deliver at the node (from `encomendas` to `entregues`) and leave when what
// remains is loaded, or else say what is missing.
ResultadoCarga decidirCarga(bool naBaia, const Nodo* nodoSeguinte, Lista<Encomenda>& encomendas,
                            Lista<Encomenda>& entregues);
// Writes the message line at the top of the bay screen (cut to TAMANHO_MENSAGEM - 1 characters).
void definirMensagem(const char* texto);
// Empties the message line at the top of the bay screen.
void limparMensagemCarga();

// carga/paragem.h — what the bay screen tells the player beside the pieces: the stop the truck stands at
// and the colour of the pieces to unload there, and whether every parcel is loaded.
#pragma once

#include <string>

#include "mundo/mundo.h"

// The colour's name as Portuguese says it of "peças" (feminine plural): "vermelhas", "azuis", ... The
// nearest of the colours a map can give (each channel 0 or 1), and grey.
std::string nomeCorPecas(const Cor& cor);

// The banner of delivery point `n`, where the bay is open (null: at no stop), "Paragem: <nome> —
// descarregue as peças <cor>", with the colour in `cor`; empty at no stop or when nothing of `encomendas`
// is left to unload there.
std::string textoParagem(const Nodo* n, const Lista<Encomenda>& encomendas, Cor& cor);

// A line for the screen once every parcel of `encomendas` is loaded (empty otherwise, and with none).
std::string textoTudoCarregado(const Lista<Encomenda>& encomendas);

// The one notice the bay screen shows, and whether it carries the stop's colour mark.
struct AvisoCarga {
    std::string texto;
    bool marcaParagem = false;
    enum class Tipo { Nenhum, Paragem, Mensagem, Carregado } tipo = Tipo::Nenhum;
};

// One notice at a time, the newest over the older: key g's `mensagem` (the last thing the player did) over
// "all loaded" over the stop banner. A "load every parcel" message that is already answered (everything is
// loaded) gives way. Empty texts are absent notices.
AvisoCarga escolherAvisoCarga(const std::string& paragem, const std::string& mensagem,
                              const std::string& tudo);

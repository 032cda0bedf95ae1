// tests/fuzz/fuzz_jogador.cpp — libFuzzer target: any bytes as one of the player's own files (the player
// file, the score queue, the best times) must read, or be refused with a line, safely.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "torneio/torneio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    // The readers take a path: the bytes go into a file of this process's own.
    static const std::string caminho = "/tmp/korva-fuzz-jogador-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f) return 0;
    if (tamanho > 0) std::fwrite(dados, 1, tamanho, f);
    std::fclose(f);
    ::chmod(caminho.c_str(), 0600);  // a file others may read is refused before it is parsed
    const JogadorLido jogador = lerJogador(caminho);
    // A name that is read back is one the player screen could have saved.
    if (jogador.jogador && !jogador.jogador->nome.empty() && !nomeJogadorValido(jogador.jogador->nome))
        __builtin_trap();
    (void)lerFila(caminho);
    (void)lerMelhores(caminho);
    return 0;
}

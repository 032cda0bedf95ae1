// janela/definicoes_jogador.cpp — the player's settings file, and the settings carried out on the sound
// and the window.
#include "definicoes_jogador.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "menus/menus.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "som.h"
#include "torneio/torneio.h"

namespace {

void linha(const std::string& texto) {
    std::printf("%s\n", texto.c_str());
    std::fflush(stdout);
}

}  // namespace

std::string ficheiroDefinicoes() {
    const auto& pasta = pastasJogo().configuracaoJogador;
    return pasta.empty() ? std::string() : (pasta / FICHEIRO_DEFINICOES).string();
}

// Resets menu.definicoes to the defaults first, so each call starts from them and, with no
// settings folder or no file, they are what stands.
void carregarDefinicoes() {
    menu.definicoes = Definicoes{};
    const std::string caminho = ficheiroDefinicoes();
    if (!caminho.empty()) {
        bool grande = false;
        const std::optional<std::string> texto = lerPequeno(caminho, TAMANHO_MAXIMO_DEFINICOES, &grande);
        std::string erro;
        // Checked in order: too big, then refused by lerDefinicoes, then present but unreadable; a
        // file that does not exist prints nothing.
        if (grande)
            linha("Definições " + caminho + " recusadas: mais de " +
                  std::to_string(TAMANHO_MAXIMO_DEFINICOES) + " bytes; valem as de origem");
        else if (texto && !lerDefinicoes(*texto, menu.definicoes, erro))
            linha("Definições " + caminho + " recusadas: " + erro + "; valem as de origem");
        else if (!texto && std::filesystem::exists(caminho))
            linha("Definições " + caminho + " recusadas: o ficheiro não se lê; valem as de origem");
    }
    // The volumes are set in every case, from whichever settings stand after the read.
    definirVolumes(ganhoMusica(menu.definicoes), ganhoEfeitos(menu.definicoes));
}

void aplicarEGuardarDefinicoes() {
    const Definicoes& d = menu.definicoes;
    // The settings take effect before the write, so a failed write still leaves the sound and
    // window changed for this run.
    definirVolumes(ganhoMusica(d), ganhoEfeitos(d));
    janela().definirTamanho(d.ecraCheio, d.largura, d.altura);
    const std::string caminho = ficheiroDefinicoes();
    std::string erro;
    // With no settings folder nothing is written; otherwise the file is written with mode 0600,
    // readable and writable by its owner only.
    if (caminho.empty())
        linha("Definições não guardadas: sem pasta de configuração (defina HOME ou XDG_CONFIG_HOME)");
    else if (!gravarAtomico(caminho, textoDefinicoes(d), 0600, erro))
        linha("Definições não guardadas em " + caminho + ": " + erro);
}

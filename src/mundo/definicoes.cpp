// mundo/definicoes.cpp — the player's settings: limits, steps and the file's text.
#include "definicoes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// One row per setting. Exactly one of `inteiro` and `sim` is set, and the pointers to members let
// `textoDefinicoes` and `lerDefinicoes` reach any field through its row. `minimo` and `maximo`
// bound the number read, and yes/no settings take 0 or 1.
struct Campo {
    const char* nome;
    int minimo, maximo;
    int Definicoes::*inteiro;  // null for a yes/no setting
    bool Definicoes::*sim;
};

// The row order is the order of the lines `textoDefinicoes` writes. A row's index is also its slot
// in `lerDefinicoes`'s `visto`, which catches a name given twice.
constexpr std::array<Campo, 6> CAMPOS = {{
    {"musica", 0, VOLUME_MAXIMO, &Definicoes::volumeMusica, nullptr},
    {"efeitos", 0, VOLUME_MAXIMO, &Definicoes::volumeEfeitos, nullptr},
    {"mudo", 0, 1, nullptr, &Definicoes::mudo},
    {"ecra_cheio", 0, 1, nullptr, &Definicoes::ecraCheio},
    {"largura", LARGURA_MINIMA, LADO_MAXIMO_JANELA, &Definicoes::largura, nullptr},
    {"altura", ALTURA_MINIMA, LADO_MAXIMO_JANELA, &Definicoes::altura, nullptr},
}};

// Trims only spaces, tabs and carriage returns at both ends. A line of nothing but those gives an
// empty string, which `lerDefinicoes` then skips.
std::string aparar(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A name or value as the console may show it: short, printable ASCII, else a plain description.
std::string mostravel(const std::string& s) {
    // At most 24 bytes, each in 0x20..0x7e. Anything else, including the bytes of accented
    // letters, is replaced by a description, so an error message stays one short printable line.
    const bool ok = s.size() <= 24 &&
                    std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
    return ok ? "\"" + s + "\"" : std::string("um texto ilegível");
}

}  // namespace

// Clamps again, so a `Definicoes` built outside `lerDefinicoes` still gives a gain in 0..1. For
// example, volume 70 gives 0.7, and mute gives 0 whatever the volume.
float ganhoMusica(const Definicoes& d) {
    return d.mudo ? 0.0f : static_cast<float>(std::clamp(d.volumeMusica, 0, VOLUME_MAXIMO)) / VOLUME_MAXIMO;
}

float ganhoEfeitos(const Definicoes& d) {
    return d.mudo ? 0.0f : static_cast<float>(std::clamp(d.volumeEfeitos, 0, VOLUME_MAXIMO)) / VOLUME_MAXIMO;
}

// For example, 95 + 10 gives 100, and 5 - 10 gives 0.
int mudarVolume(int volume, int passo) {
    return std::clamp(volume + passo, 0, VOLUME_MAXIMO);
}

// The list must stay in increasing area, because `tamanhoSeguinte` scans it by area. The areas run
// from 307200 up to 2073600.
const std::vector<std::pair<int, int>>& tamanhosJanela() {
    static const std::vector<std::pair<int, int>> tamanhos = {{640, 480},  {800, 600},  {1024, 768},
                                                              {1200, 700}, {1280, 720}, {1366, 768},
                                                              {1600, 900}, {1920, 1080}};
    return tamanhos;
}

// Sizes are compared by area, not side by side. For example, 1000x700 (700000) steps forward to
// the first larger area, 1024x768 (786432), and back to the last smaller one, 800x600 (480000). At
// 1920x1080 a forward step finds nothing larger and returns 1920x1080 itself.
std::pair<int, int> tamanhoSeguinte(int largura, int altura, int sentido) {
    const std::vector<std::pair<int, int>>& t = tamanhosJanela();
    const long long area = static_cast<long long>(largura) * altura;
    auto areaDe = [](const std::pair<int, int>& p) { return static_cast<long long>(p.first) * p.second; };
    if (sentido > 0) {
        for (const auto& p : t) {
            if (areaDe(p) > area) return p;
        }
        return t.back();
    }
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
        if (areaDe(*it) < area) return *it;
    }
    return t.front();
}

// Yes/no settings are written as 1 or 0, the only values `lerDefinicoes` accepts for them. The
// first line is a '#' comment, which the reader skips.
std::string textoDefinicoes(const Definicoes& d) {
    std::string texto = "# Korva: definições do jogador (o ecrã Definições do menu escreve este ficheiro)\n";
    for (const Campo& c : CAMPOS) {
        const int valor = c.inteiro ? d.*c.inteiro : (d.*c.sim ? 1 : 0);
        texto += std::string(c.nome) + "=" + std::to_string(valor) + "\n";
    }
    return texto;
}

// `d` is reset before parsing, so settings the text omits keep their defaults. `recusar` resets it
// again, so a refusal never leaves some values read and others default.
bool lerDefinicoes(const std::string& texto, Definicoes& d, std::string& erro) {
    d = Definicoes{};
    erro.clear();
    auto recusar = [&](const std::string& porque) {
        d = Definicoes{};
        erro = porque;
        return false;
    };
    if (texto.size() > TAMANHO_MAXIMO_DEFINICOES)
        return recusar("mais de " + std::to_string(TAMANHO_MAXIMO_DEFINICOES) + " bytes");
    // Indexed like `CAMPOS`: entry k is true once row k's name has been read.
    std::array<bool, CAMPOS.size()> visto{};
    size_t inicio = 0;
    // `numero` counts every line, blank and comment lines too, so a message names the line as it
    // stands in the file. A last line without '\n' is still read, and a final '\n' adds no extra
    // line.
    for (int numero = 1; inicio < texto.size(); ++numero) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        const std::string linha = aparar(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
        const std::string onde = "linha " + std::to_string(numero) + ": ";
        if (linha.empty() || linha[0] == '#') continue;
        const size_t igual = linha.find('=');
        if (igual == std::string::npos) return recusar(onde + mostravel(linha) + " não é nome=valor");
        // Splits at the first '='. A value with a further '=' then fails the digit test below.
        const std::string nome = aparar(linha.substr(0, igual)), valor = aparar(linha.substr(igual + 1));
        const auto campo =
            std::find_if(CAMPOS.begin(), CAMPOS.end(), [&](const Campo& c) { return nome == c.nome; });
        if (campo == CAMPOS.end()) return recusar(onde + mostravel(nome) + " não é uma definição conhecida");
        const size_t k = static_cast<size_t>(campo - CAMPOS.begin());
        // `nome` is shown raw here because it has just matched a known name.
        if (visto[k]) return recusar(onde + nome + " aparece duas vezes");
        visto[k] = true;
        const std::string limites =
            " (de " + std::to_string(campo->minimo) + " a " + std::to_string(campo->maximo) + ")";
        // Digits only, and few enough of them that the number cannot overflow.
        if (valor.empty() || valor.size() > 6 ||
            !std::all_of(valor.begin(), valor.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            return recusar(onde + nome + "=" + mostravel(valor) + " não é um número inteiro" + limites);
        // Only digits, at most six, reach this point, so `n` is between 0 and 999999. A '+' or '-'
        // was refused above.
        const int n = std::stoi(valor);
        // For example, `largura=320` is refused because it lies below `LARGURA_MINIMA` (640).
        if (n < campo->minimo || n > campo->maximo)
            return recusar(onde + nome + "=" + valor + " fora dos limites" + limites);
        // Yes/no rows are limited to 0..1 by the check above, so `n == 1` is their whole meaning.
        if (campo->inteiro)
            d.*campo->inteiro = n;
        else
            d.*campo->sim = n == 1;
    }
    return true;
}

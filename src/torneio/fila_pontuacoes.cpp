// torneio/fila_pontuacoes.cpp — the queue and best-times files: one record a line, read strictly.
#include "fila_pontuacoes.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "ficheiro_atomico.h"

namespace {

const char* const CABECALHO_FILA = "korva-fila 1";
const char* const CABECALHO_MELHORES = "korva-melhores 1";
// 4 MiB: a larger queue or best-times file is ignored as a whole.
constexpr size_t MAXIMO_BYTES = 4u << 20;

// Both the window's thread and the sending thread change the queue: one read-change-write at a time.
std::mutex& trincoFicheiros() {
    // A function-local static is built on first use, so the mutex exists before any caller needs
    // it. It orders the threads of this process only.
    static std::mutex m;
    return m;
}

bool inteiro(const std::string& t, long long minimo, long long maximo, long long& v) {
    // Twenty characters is the length of the most negative 64-bit number, so longer text is
    // refused before strtoll. Out-of-range text sets errno to ERANGE, and `fim` must reach the
    // end, so "12x" is refused.
    if (t.empty() || t.size() > 20) return false;
    char* fim = nullptr;
    errno = 0;
    v = std::strtoll(t.c_str(), &fim, 10);
    return errno == 0 && *fim == '\0' && v >= minimo && v <= maximo;
}

// Splits a line at single spaces; a line with other blanks or control characters gives nothing.
std::vector<std::string> campos(const std::string& linha) {
    std::vector<std::string> c;
    std::string actual;
    // Each space ends a field, so "1  2" gives an empty middle field and a trailing space gives an
    // empty last one; both then fail as numbers. A carriage return from a Windows line end is a
    // control character and refuses the line.
    for (unsigned char ch : linha) {
        if (ch == ' ') {
            c.push_back(actual);
            actual.clear();
        } else if (ch < ' ' || ch == 0x7f) {
            return {};
        } else {
            actual += static_cast<char>(ch);
        }
    }
    c.push_back(actual);
    return c;
}

std::optional<PontuacaoGuardada> lerLinhaFila(const std::string& linha) {
    const std::vector<std::string> c = campos(linha);
    if (c.size() != 5) return std::nullopt;
    long long numero, utilizador, mapa, torneio;
    // The number stops at LLONG_MAX - 1 so that acrescentarFila can add one to the largest without
    // overflow. The tournament must be 0 or more, 0 meaning the map's open one.
    if (!inteiro(c[0], 1, LLONG_MAX - 1, numero) || !inteiro(c[1], INT32_MIN, INT32_MAX, utilizador) ||
        !inteiro(c[2], INT32_MIN, INT32_MAX, mapa) || !inteiro(c[3], 0, INT32_MAX, torneio))
        return std::nullopt;
    char* fim = nullptr;
    const double pontuacao = std::strtod(c[4].c_str(), &fim);
    // strtod also reads words such as inf and nan, which isfinite turns away; a negative score is
    // refused too.
    if (c[4].empty() || *fim != '\0' || !std::isfinite(pontuacao) || pontuacao < 0) return std::nullopt;
    return PontuacaoGuardada{numero, static_cast<int32_t>(utilizador), static_cast<int32_t>(mapa),
                             static_cast<int32_t>(torneio), pontuacao};
}

// The lines after the header; `aviso` names a missing header or a file too big.
std::vector<std::string> linhasDe(const std::string& caminho, const char* cabecalho, std::string& aviso) {
    bool grande = false;
    const std::optional<std::string> texto = lerPequeno(caminho, MAXIMO_BYTES, &grande);
    if (!texto) {
        if (grande) aviso = caminho + " é grande demais: ignorado";
        return {};
    }
    std::vector<std::string> linhas;
    std::istringstream s(*texto);
    std::string linha;
    bool primeira = true;
    while (std::getline(s, linha)) {
        if (primeira) {
            primeira = false;
            // A wrong first line drops the whole file rather than guessing at its lines; blank
            // lines after the header are skipped.
            if (linha != cabecalho) {
                aviso = caminho + " não é um ficheiro do Korva: ignorado";
                return {};
            }
            continue;
        }
        if (!linha.empty()) linhas.push_back(linha);
    }
    return linhas;
}

FilaLida lerFilaSemTrinco(const std::string& caminho) {
    FilaLida lida;
    size_t recusadas = 0;
    for (const std::string& linha : linhasDe(caminho, CABECALHO_FILA, lida.aviso)) {
        if (auto p = lerLinhaFila(linha))
            lida.pontuacoes.push_back(*p);
        else
            ++recusadas;
    }
    // Unreadable lines are dropped but counted: two bad lines in a file of ten give eight scores
    // and a warning naming 2.
    if (recusadas > 0)
        lida.aviso = caminho + ": " + std::to_string(recusadas) + " linha(s) ilegível(eis) ignorada(s)";
    return lida;
}

bool gravarFilaSemTrinco(const std::string& caminho, const std::vector<PontuacaoGuardada>& fila,
                         std::string& erro) {
    std::string texto = std::string(CABECALHO_FILA) + "\n";
    char numero[64];
    for (const PontuacaoGuardada& p : fila) {
        // %.17g writes enough digits for strtod to read back the same double.
        std::snprintf(numero, sizeof numero, "%.17g", p.pontuacao);
        texto += std::to_string(p.numero) + " " + std::to_string(p.utilizador) + " " +
                 std::to_string(p.mapa) + " " + std::to_string(p.torneio) + " " + numero + "\n";
    }
    return gravarAtomico(caminho, texto, S_IRUSR | S_IWUSR, erro);
}

}  // namespace

FilaLida lerFila(const std::string& caminho) {
    std::lock_guard<std::mutex> trinco(trincoFicheiros());
    return lerFilaSemTrinco(caminho);
}

bool gravarFila(const std::string& caminho, const std::vector<PontuacaoGuardada>& fila, std::string& erro) {
    std::lock_guard<std::mutex> trinco(trincoFicheiros());
    return gravarFilaSemTrinco(caminho, fila, erro);
}

std::optional<int64_t> acrescentarFila(const std::string& caminho, PontuacaoGuardada pontuacao,
                                       std::string& erro) {
    std::lock_guard<std::mutex> trinco(trincoFicheiros());
    FilaLida lida = lerFilaSemTrinco(caminho);
    int64_t ultimo = 0;
    for (const PontuacaoGuardada& p : lida.pontuacoes) ultimo = std::max(ultimo, p.numero);
    // One past the largest number present, whatever the order: numbers 3 and 7 give 8, and an
    // empty or missing queue gives 1.
    pontuacao.numero = ultimo + 1;
    lida.pontuacoes.push_back(pontuacao);
    // With 1001 entries after the append, one entry is erased from the front (the oldest), leaving
    // 1000 with the new score last.
    if (lida.pontuacoes.size() > MAXIMO_FILA) {
        std::printf("Fila de pontuações cheia: a mais antiga foi descartada\n");
        std::fflush(stdout);
        lida.pontuacoes.erase(
            lida.pontuacoes.begin(),
            lida.pontuacoes.begin() + static_cast<long>(lida.pontuacoes.size() - MAXIMO_FILA));
    }
    if (!gravarFilaSemTrinco(caminho, lida.pontuacoes, erro)) return std::nullopt;
    return pontuacao.numero;
}

bool retirarFila(const std::string& caminho, int64_t numero, std::string& erro) {
    std::lock_guard<std::mutex> trinco(trincoFicheiros());
    FilaLida lida = lerFilaSemTrinco(caminho);
    std::vector<PontuacaoGuardada> resto;
    for (const PontuacaoGuardada& p : lida.pontuacoes)
        if (p.numero != numero) resto.push_back(p);
    // Nothing matched, or the file is missing: no rewrite, and true.
    if (resto.size() == lida.pontuacoes.size()) return true;
    return gravarFilaSemTrinco(caminho, resto, erro);
}

std::map<int32_t, int32_t> lerMelhores(const std::string& caminho) {
    std::lock_guard<std::mutex> trinco(trincoFicheiros());
    std::string aviso;
    std::map<int32_t, int32_t> melhores;
    // Bad lines are skipped silently here and `aviso` goes unused; a map listed twice keeps its
    // last line.
    for (const std::string& linha : linhasDe(caminho, CABECALHO_MELHORES, aviso)) {
        const std::vector<std::string> c = campos(linha);
        long long mapa, segundos;
        if (c.size() == 2 && inteiro(c[0], INT32_MIN, INT32_MAX, mapa) &&
            inteiro(c[1], 0, INT32_MAX, segundos))
            melhores[static_cast<int32_t>(mapa)] = static_cast<int32_t>(segundos);
    }
    return melhores;
}

bool registarMelhor(const std::string& caminho, int32_t mapa, int32_t segundos, std::string& erro) {
    std::map<int32_t, int32_t> melhores = lerMelhores(caminho);
    const auto it = melhores.find(mapa);
    // A tie does not count: a stored 95 against a new 95 returns false with `erro` untouched,
    // while 90 rewrites the file.
    if (it != melhores.end() && it->second <= segundos) return false;
    melhores[mapa] = segundos;
    std::string texto = std::string(CABECALHO_MELHORES) + "\n";
    // std::map iterates by key, so the written file lists maps in ascending number.
    for (const auto& [m, s] : melhores) texto += std::to_string(m) + " " + std::to_string(s) + "\n";
    // The lock is taken only for the write. lerMelhores above took and released it, and the mutex
    // is not recursive.
    std::lock_guard<std::mutex> trinco(trincoFicheiros());
    return gravarAtomico(caminho, texto, S_IRUSR | S_IWUSR, erro);
}

// torneio/jogador.cpp — the player file: "chave=valor" lines, read strictly (an unknown or malformed line
// refuses the whole file, so a hand-edited mistake is named rather than half applied).
#include "jogador.h"

#include <fcntl.h>
#include <nettle/md5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "ficheiro_atomico.h"

namespace {

const char* const CABECALHO = "korva-jogador 1";
// 64 KiB: a longer player file is refused as too big.
constexpr size_t MAXIMO_BYTES = 64 * 1024;

bool numero(const std::string& t, long long minimo, long long maximo, int32_t& v) {
    // Eleven characters fit "-2147483648". The caller's range is checked on the long long before
    // narrowing to int32_t, and `v` is left untouched on failure.
    if (t.empty() || t.size() > 11) return false;
    char* fim = nullptr;
    errno = 0;
    const long long l = std::strtoll(t.c_str(), &fim, 10);
    if (errno != 0 || *fim != '\0' || l < minimo || l > maximo) return false;
    v = static_cast<int32_t>(l);
    return true;
}

bool md5Valido(const std::string& t) {
    // Only lower-case hex is accepted, the same form md5Hex writes.
    return t.size() == 32 && t.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

bool nomeJogadorValido(const std::string& nome) {
    if (nome.empty() || nome.front() == ' ' || nome.back() == ' ') return false;
    size_t caracteres = 0;
    for (size_t i = 0; i < nome.size();) {
        const unsigned char c = static_cast<unsigned char>(nome[i]);
        size_t n;
        uint32_t cp;
        // The lead byte gives the sequence length and its payload bits; a stray continuation byte
        // (10xxxxxx) or a byte of 0xF8 and above is refused.
        if (c < 0x80) {
            n = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its continuation bytes are
        // read.
        if (i + n > nome.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(nome[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8; controls are not a name.
        static constexpr uint32_t MINIMO[] = {0, 0, 0x80, 0x800, 0x10000};
        // MINIMO is indexed by the sequence length: C0 80 decodes to 0, below the 0x80 a two-byte
        // form needs, so it is refused.
        if (cp < MINIMO[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
        i += n;
        ++caracteres;
    }
    // Code points are counted, not bytes: "João" is five bytes but four characters.
    return caracteres <= MAXIMO_NOME_JOGADOR;
}

std::string md5Hex(const std::string& texto) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, texto.size(), reinterpret_cast<const uint8_t*>(texto.data()));
    uint8_t resumo[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, resumo);
    static const char hex[] = "0123456789abcdef";
    std::string saida;
    for (uint8_t b : resumo) {
        // High nibble first: a byte 0x3a becomes "3a", so the 16 bytes give 32 digits.
        saida += hex[b >> 4];
        saida += hex[b & 15];
    }
    return saida;
}

int32_t novoNumeroJogador() {
    std::random_device fonte;
    // 1 is never drawn, so a new player cannot take the shared default number.
    std::uniform_int_distribution<int32_t> d(2, INT32_MAX);
    return d(fonte);
}

int32_t utilizadorDe(const Jogador* jogador) {
    // A null pointer, an empty name or a number of 0 or less all fall back to UTILIZADOR_OMISSAO.
    return jogador && !jogador->nome.empty() && jogador->numero > 0 ? jogador->numero : UTILIZADOR_OMISSAO;
}

JogadorLido lerJogador(const std::string& caminho) {
    JogadorLido lido;
    // The file may hold the password's hash: one that other users can read, or a link, is refused.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A link makes the open fail because of O_NOFOLLOW and is reported through errno. Only a
    // missing file comes back as no player and no error.
    if (fd < 0) {
        if (errno != ENOENT) lido.erro = std::strerror(errno);
        return lido;
    }
    struct stat estado {};
    const bool regular = ::fstat(fd, &estado) == 0 && S_ISREG(estado.st_mode);
    ::close(fd);
    if (!regular) {
        lido.erro = "não é um ficheiro comum";
        return lido;
    }
    // Any group or other permission bit refuses the file: 0640 is turned away, while 0600 and 0400
    // pass.
    if (estado.st_mode & 077) {
        lido.erro = "outros utilizadores podem lê-lo; use chmod 600";
        return lido;
    }
    bool grande = false;
    const std::optional<std::string> texto = lerPequeno(caminho, MAXIMO_BYTES, &grande);
    if (!texto) {
        if (grande) lido.erro = "o ficheiro é grande demais";
        return lido;
    }
    std::istringstream s(*texto);
    std::string linha;
    if (!std::getline(s, linha) || linha != CABECALHO) {
        lido.erro = "falta a primeira linha \"" + std::string(CABECALHO) + "\"";
        return lido;
    }
    Jogador j;
    int n = 1;
    while (std::getline(s, linha)) {
        ++n;
        if (linha.empty()) continue;
        const size_t igual = linha.find('=');
        const std::string chave = linha.substr(0, igual),
                          valor = igual == std::string::npos ? "" : linha.substr(igual + 1);
        bool certo = igual != std::string::npos;
        if (!certo) {
        } else if (chave == "numero") {
            certo = numero(valor, 1, INT32_MAX, j.numero);
        } else if (chave == "nome") {
            // An empty name or password is allowed and stands for none; a later duplicate key
            // overwrites an earlier one.
            certo = valor.empty() || nomeJogadorValido(valor);
            j.nome = valor;
        } else if (chave == "torneio") {
            certo = numero(valor, 0, INT32_MAX, j.torneioFechado);
        } else if (chave == "senha") {
            certo = valor.empty() || md5Valido(valor);
            j.senhaMd5 = valor;
        } else if (chave.rfind("escolha.", 0) == 0) {
            int32_t mapa = 0, torneio = 0;
            // The map is the text after the eight characters of "escolha.": "escolha.3=12" chooses
            // tournament 12 on map 3. Tournament 0 is refused here.
            certo =
                numero(chave.substr(8), INT32_MIN, INT32_MAX, mapa) && numero(valor, 1, INT32_MAX, torneio);
            if (certo) j.escolhas[mapa] = torneio;
        } else {
            certo = false;
        }
        if (!certo) {
            // The line itself is not repeated: it may hold the password's hash.
            lido.erro = "linha " + std::to_string(n) + " inválida (" + chave.substr(0, 20) + ")";
            return lido;
        }
    }
    if (j.numero == 0) {
        lido.erro = "falta o número do jogador";
        return lido;
    }
    lido.jogador = std::move(j);
    return lido;
}

bool gravarJogador(const std::string& caminho, const Jogador& j, std::string& erro) {
    std::string texto = std::string(CABECALHO) + "\n";
    texto += "numero=" + std::to_string(j.numero) + "\n";
    texto += "nome=" + j.nome + "\n";
    texto += "torneio=" + std::to_string(j.torneioFechado) + "\n";
    texto += "senha=" + j.senhaMd5 + "\n";
    // Fields are written in a fixed order and choices by ascending map, in the same key=value form
    // lerJogador reads.
    for (const auto& [mapa, torneio] : j.escolhas)
        texto += "escolha." + std::to_string(mapa) + "=" + std::to_string(torneio) + "\n";
    return gravarAtomico(caminho, texto, S_IRUSR | S_IWUSR, erro);
}

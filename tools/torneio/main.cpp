// tools/torneio/main.cpp — korva-torneio: serves the tournament (servir) or submits a score the way the
// game does (enviar).
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "servico_torneio.h"
#include "torneio/torneio.h"

namespace {

const char* const USO =
    "Uso:\n"
    "  korva-torneio servir [--porta N] [--bd FICHEIRO|URI] [--endereco IP] [--tls CERTIFICADO CHAVE]\n"
    "      serve o torneio em http(s)://IP:N%s (por omissão 127.0.0.1:8080, torneio.db);\n"
    "      --bd postgresql://UTILIZADOR@MAQUINA[:PORTA]/BASE guarda em PostgreSQL (a senha vem de\n"
    "      PGPASSWORD ou ~/.pgpass); KORVA_SENHA_JOGADOR=MD5 no ambiente define a senha do jogador 1;\n"
    "      --submissoes N (por minuto e endereço, 0 sem limite; 30) e --por-endereco N (ligações ao mesmo\n"
    "      tempo de um endereço; 4), para um serviço atrás de um balanceador\n"
    "  korva-torneio migrar --de FICHEIRO --para URI\n"
    "      copia jogadores, torneios e resultados de um ficheiro SQLite para PostgreSQL\n"
    "  korva-torneio enviar [--endpoint URL] [--ca FICHEIRO] [--torneio ID] [--mapa N] PONTUACAO\n"
    "      envia a pontuação como o jogo e escreve as linhas do ranking (saída 0) ou a falha (saída 1);\n"
    "      as credenciais vêm de KORVA_TORNEIO_JOGADOR e KORVA_TORNEIO_SENHA ou do ficheiro do jogador\n"
    "  korva-torneio jogador-adicionar [--bd FICHEIRO] ID NOME\n"
    "      a senha vem de KORVA_SENHA_NOVA ou da primeira linha da entrada padrão\n"
    "  korva-torneio torneio-criar [--bd FICHEIRO] --mapa N --nome NOME --inicio DATA --fim DATA "
    "[--fechado]\n"
    "      DATA: AAAA-MM-DD ou AAAA-MM-DDTHH:MM:SSZ (UTC)\n"
    "  korva-torneio jogadores|torneios [--bd FICHEIRO]\n"
    "  korva-torneio resultados [--bd FICHEIRO] TORNEIO\n"
    "  korva-torneio resultado-remover [--bd FICHEIRO] ID\n"
    "  korva-torneio banir|desbanir [--bd FICHEIRO] ID\n";

// Prints the usage text with its one %s filled by CAMINHO_SERVICO, the same path servir prints
// after host and port, and returns exit status 2, which every usage error in this program shares.
int uso() {
    std::fprintf(stderr, USO, CAMINHO_SERVICO);
    return 2;
}

// One clear line on standard error and exit status 1.
int recusar(const std::string& razao) {
    std::fprintf(stderr, "korva-torneio: %s\n", razao.c_str());
    return 1;
}

// A whole decimal number in range, or false.
bool lerInteiro(const char* texto, long minimo, long maximo, long& valor) {
    // strtol only sets errno on overflow, so errno is cleared first; otherwise a stale ERANGE from
    // an earlier call would reject a good number.
    char* fim = nullptr;
    errno = 0;
    valor = std::strtol(texto, &fim, 10);
    // Needs at least one digit, nothing after it and the value within [minimo, maximo]: "12x"
    // stops at 'x' and is refused, "" leaves fim at texto and is refused, and "99999" for --porta
    // is out of range.
    return errno == 0 && fim != texto && *fim == '\0' && valor >= minimo && valor <= maximo;
}

bool eMd5Hex(const std::string& t) {
    return t.size() == 32 && t.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// The signal handler can reach the running service only through this global. It is set only once
// the service is built and is cleared when executar returns, so a signal outside that span does
// nothing.
ServicoTorneio* servicoActivo = nullptr;

void pararAoSinal(int) {
    if (servicoActivo) servicoActivo->parar();
}

int servir(int argc, char** argv) {
    ConfiguracaoServico configuracao;
    // The password comes from the environment, never the command line, where every user's ps shows it.
    const char* senhaAmbiente = std::getenv("KORVA_SENHA_JOGADOR");
    // An unset variable becomes "", which means no password is set. Any other value must be 32 hex
    // digits.
    const std::string senha = senhaAmbiente ? senhaAmbiente : "";
    if (!senha.empty() && !eMd5Hex(senha)) {
        std::fprintf(stderr, "korva-torneio: KORVA_SENHA_JOGADOR não é um MD5 em hexadecimal\n");
        return 2;
    }
    // Every option here takes a value, so a trailing option with none is a usage error. --tls
    // takes two: the certificate, then the key.
    for (int i = 0; i < argc; ++i) {
        const std::string opcao = argv[i];
        if (i + 1 >= argc) return uso();
        const char* valor = argv[++i];
        long numero = 0;
        // A value that fails its check falls through to the final else, so "--porta abc" gives
        // usage rather than being ignored. Port 0 passes the range check.
        if (opcao == "--porta" && lerInteiro(valor, 0, 65535, numero))
            configuracao.porta = static_cast<int>(numero);
        else if (opcao == "--bd" && *valor)
            configuracao.ficheiroBase = valor;
        else if (opcao == "--endereco" && *valor)
            configuracao.endereco = valor;
        else if (opcao == "--submissoes" && lerInteiro(valor, 0, 1000000, numero))
            configuracao.submissoesPorMinuto = static_cast<int>(numero);
        else if (opcao == "--por-endereco" && lerInteiro(valor, 1, 4096, numero))
            configuracao.maximoPorEndereco = static_cast<int>(numero);
        else if (opcao == "--tls" && *valor && i + 1 < argc && *argv[i + 1]) {
            configuracao.certificadoTls = valor;
            configuracao.chaveTls = argv[++i];
        } else
            return uso();
    }
    try {
        ServicoTorneio servico(configuracao);
        // Player 1's password is stored through definirSenha, which fails when player 1 does not
        // exist or crypt refuses. The service is not started in that case.
        if (!senha.empty() && !servico.base().definirSenha(1, senha)) {
            std::fprintf(stderr, "korva-torneio: não foi possível guardar a senha do jogador\n");
            return 1;
        }
        const std::string& e = configuracao.endereco;
        if (configuracao.certificadoTls.empty() && e.rfind("127.", 0) != 0 && e != "localhost" && e != "::1")
            std::fprintf(stderr,
                         "korva-torneio: aviso: sem --tls, as senhas dos torneios fechados passam na rede "
                         "sem cifra\n");
        // The handlers are installed only after servicoActivo points at a built service, so
        // pararAoSinal always finds something to stop.
        servicoActivo = &servico;
        std::signal(SIGINT, pararAoSinal);
        std::signal(SIGTERM, pararAoSinal);
        // Prints servico.porta(), the port the service reports, not the number given on the
        // command line.
        std::printf("korva-torneio: a servir em %s://%s:%d%s (base %s)\n",
                    configuracao.certificadoTls.empty() ? "http" : "https", configuracao.endereco.c_str(),
                    servico.porta(), CAMINHO_SERVICO, servico.base().descricao().c_str());
        // Flushes so the line appears at once when stdout is a pipe or file, before executar
        // blocks.
        std::fflush(stdout);
        const int resultado = servico.executar();
        servicoActivo = nullptr;
        return resultado;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korva-torneio: %s\n", e.what());
        return 1;
    }
}

// A score as plain decimal text (no hexadecimal, no infinity, nothing after the number).
bool pontuacaoDecimal(const char* texto) {
    // Accepts "1.5", ".5", "3." and "-2e10". Rejects "0x1p3", "inf", "nan" and "1.5abc", which
    // strtod alone would read. The 64-byte cap bounds the regex work.
    static const std::regex decimal(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]{1,3})?)");
    return std::strlen(texto) <= 64 && std::regex_match(texto, decimal);
}

int enviar(int argc, char** argv) {
    std::string endpoint = enderecoTorneio();
    const char* textoPontuacao = nullptr;
    Submissao submissao;
    std::optional<int> torneio, mapa;
    // Options may come in any order, and the first argument that is not a recognised option is
    // taken as the score. "--torneio abc" fails its number check, lands here as the score text and
    // is then refused at the regex.
    for (int i = 0; i < argc; ++i) {
        long numero = 0;
        if (std::strcmp(argv[i], "--endpoint") == 0 && i + 1 < argc) {
            endpoint = argv[++i];
            if (!enderecoTorneioValido(endpoint)) {
                std::fprintf(stderr, "korva-torneio: endpoint inválido: %s\n", endpoint.c_str());
                return 2;
            }
        } else if (std::strcmp(argv[i], "--ca") == 0 && i + 1 < argc && *argv[i + 1]) {
            definirCaTorneio(argv[++i]);
        } else if (std::strcmp(argv[i], "--torneio") == 0 && i + 1 < argc &&
                   lerInteiro(argv[i + 1], 1, 2147483647, numero)) {
            torneio = static_cast<int>(numero);
            ++i;
        } else if (std::strcmp(argv[i], "--mapa") == 0 && i + 1 < argc &&
                   lerInteiro(argv[i + 1], 1, 2147483647, numero)) {
            mapa = static_cast<int>(numero);
            ++i;
        } else if (!textoPontuacao) {
            textoPontuacao = argv[i];
        } else {
            return uso();
        }
    }
    if (!textoPontuacao || !pontuacaoDecimal(textoPontuacao)) return uso();
    submissao.pontuacao = std::strtod(textoPontuacao, nullptr);
    // The regex allows three-digit exponents, so "1e999" matches but strtod gives infinity, which
    // this check refuses.
    if (!std::isfinite(submissao.pontuacao)) return uso();

    std::unique_ptr<ClienteTorneio> cliente = criarClienteTorneio(endpoint);
    // The player's credentials from the environment or their file, never from the command line.
    if (const std::optional<CredenciaisTorneio> credenciais = credenciaisTorneio(); credenciais && cliente) {
        cliente->definirCredenciais(credenciais->utilizador, credenciais->senha);
        submissao.utilizador = credenciais->utilizador;
        submissao.torneio = credenciais->torneio;
    }
    if (torneio) submissao.torneio = *torneio;
    if (mapa) submissao.mapa = *mapa;
    const RespostaTorneio resposta = submeterResultados(cliente.get(), submissao);
    // The failure report goes out first, on stdout, followed by the ranking lines. Only the exit
    // status tells success apart.
    std::fputs(resposta.relatorioFalha.c_str(), stdout);
    for (const std::string& linha : resposta.linhas) std::printf("%s\n", linha.c_str());
    return resposta.sucesso ? 0 : 1;
}

// The operator's command line: "--bd FICHEIRO" anywhere, the other options by name, the rest in order.
struct ArgumentosOperador {
    std::string base = "torneio.db";
    std::map<std::string, std::string> opcoes;
    std::vector<std::string> posicionais;
    std::string erro;
};

// --bd always takes a value and fills base. Options in comValor take the next argument even when
// it starts with "--". Options in semValor are stored as "1". A repeated option keeps its last
// value.
ArgumentosOperador lerArgumentos(int argc, char** argv, const std::vector<std::string>& comValor,
                                 const std::vector<std::string>& semValor) {
    ArgumentosOperador a;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bd" || std::find(comValor.begin(), comValor.end(), arg) != comValor.end()) {
            if (i + 1 >= argc) {
                a.erro = arg + " precisa de um valor";
                return a;
            }
            (arg == "--bd" ? a.base : a.opcoes[arg]) = argv[++i];
        } else if (std::find(semValor.begin(), semValor.end(), arg) != semValor.end()) {
            a.opcoes[arg] = "1";
        } else if (arg.rfind("--", 0) == 0) {
            // The unknown option is echoed through textoSeguro with a limit of 40, so an arbitrary
            // argument cannot flood the error line.
            a.erro = "opção desconhecida: " + textoSeguro(arg.c_str(), 40);
            return a;
        } else {
            a.posicionais.push_back(arg);
        }
    }
    // "--bd ''" leaves base empty, and that is refused here rather than handed to abrirBase.
    if (a.base.empty()) a.erro = "--bd precisa de um ficheiro";
    return a;
}

// A name an operator gives: 1 to 64 bytes of valid text, no control characters.
bool nomeValido(const std::string& nome) {
    // A name passes only if textoSeguro gives it back unchanged and it holds at least one
    // character other than a space. "   " is refused.
    return !nome.empty() && nome.size() <= 64 && textoSeguro(nome.c_str()) == nome &&
           nome.find_first_not_of(' ') != std::string::npos;
}

// "AAAA-MM-DD" (midnight UTC) or "AAAA-MM-DDTHH:MM:SSZ", as seconds since 1970.
std::optional<int64_t> lerData(const std::string& texto) {
    static const std::regex formato(R"((\d{4})-(\d{2})-(\d{2})(T(\d{2}):(\d{2}):(\d{2})Z)?)");
    std::smatch m;
    if (!std::regex_match(texto, m, formato)) return std::nullopt;
    std::tm t{};
    t.tm_year = std::stoi(m[1]) - 1900;
    t.tm_mon = std::stoi(m[2]) - 1;
    t.tm_mday = std::stoi(m[3]);
    if (m[4].matched) {
        t.tm_hour = std::stoi(m[5]);
        t.tm_min = std::stoi(m[6]);
        t.tm_sec = std::stoi(m[7]);
    }
    // A copy of the fields as asked is kept, because timegm rewrites t in place.
    const std::tm pedido = t;
    // Uses timegm, not mktime, so the fields are read as UTC whatever the local zone.
    const time_t segundos = ::timegm(&t);
    // timegm normalises 2026-02-30 into March: a date that moved was not a real one.
    if (segundos == -1 || t.tm_mday != pedido.tm_mday || t.tm_mon != pedido.tm_mon ||
        t.tm_hour != pedido.tm_hour || t.tm_min != pedido.tm_min || t.tm_sec != pedido.tm_sec)
        return std::nullopt;
    return static_cast<int64_t>(segundos);
}

std::string dataTexto(int64_t segundos) {
    const time_t t = static_cast<time_t>(segundos);
    std::tm partes{};
    char texto[32] = "?";
    // If gmtime_r fails, the text stays "?" instead of printing garbage.
    if (::gmtime_r(&t, &partes)) std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%SZ", &partes);
    return texto;
}

// The first line of standard input (without its end), for a password typed or piped in.
std::optional<std::string> senhaDaEntrada() {
    // A non-empty KORVA_SENHA_NOVA wins. An empty one falls through to reading standard input.
    if (const char* ambiente = std::getenv("KORVA_SENHA_NOVA"); ambiente && *ambiente)
        return std::string(ambiente);
    std::string linha;
    if (!std::getline(std::cin, linha)) return std::nullopt;
    // Drops a trailing '\r' so that a line piped with CRLF endings does not carry the carriage
    // return into the password's MD5.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return linha;
}

int operador(const std::string& comando, int argc, char** argv) {
    const bool cria = comando == "jogador-adicionar" || comando == "torneio-criar";
    const ArgumentosOperador a =
        lerArgumentos(argc, argv, {"--mapa", "--nome", "--inicio", "--fim"}, {"--fechado"});
    if (!a.erro.empty()) return recusar(a.erro);
    struct stat estado {};
    // The create commands and PostgreSQL URIs skip this check, so only an operator command that
    // reads an existing SQLite file is refused when the file is absent. The create commands let
    // abrirBase make the file.
    if (!cria && !eUriPostgres(a.base) && ::stat(a.base.c_str(), &estado) != 0)
        return recusar(a.base + ": não existe (korva-torneio servir ou jogador-adicionar cria-o)");
    const auto posicionais = [&](size_t n) { return a.posicionais.size() == n; };
    // True only when every option given is in permitidas. so({}) therefore means no option besides
    // --bd, which lerArgumentos keeps apart from opcoes.
    const auto so = [&](const std::vector<std::string>& permitidas) {
        for (const auto& [opcao, valor] : a.opcoes)
            if (std::find(permitidas.begin(), permitidas.end(), opcao) == permitidas.end()) return false;
        return true;
    };
    long id = 0;
    try {
        if (comando == "jogador-adicionar") {
            if (!posicionais(2) || !so({})) return recusar("uso: jogador-adicionar [--bd FICHEIRO] ID NOME");
            if (!lerInteiro(a.posicionais[0].c_str(), 1, 2147483647, id))
                return recusar("o id do jogador tem de ser um número de 1 a 2147483647");
            const std::string& nome = a.posicionais[1];
            if (!nomeValido(nome))
                return recusar("o nome tem de ter de 1 a 64 bytes, sem caracteres de controlo");
            const std::optional<std::string> senha = senhaDaEntrada();
            // The length of 8 to 128 is counted in bytes. Only md5Hex of the password reaches the
            // store, and it keeps a crypt(3) hash of that MD5.
            if (!senha || senha->size() < 8 || senha->size() > 128)
                return recusar(
                    "a senha (KORVA_SENHA_NOVA ou a entrada padrão) tem de ter de 8 a 128 caracteres");
            const std::unique_ptr<BaseTorneio> aberta = abrirBase(a.base);
            BaseTorneio& base = *aberta;
            // adicionarJogador returns false when the id is already taken, hence the "já existe"
            // message.
            if (!base.adicionarJogador(static_cast<int>(id), nome, md5Hex(*senha)))
                return recusar("já existe o jogador " + std::to_string(id));
            std::printf("Jogador %ld (%s) adicionado\n", id, nome.c_str());
            return 0;
        }
        if (comando == "torneio-criar") {
            if (!posicionais(0) || !so({"--mapa", "--nome", "--inicio", "--fim", "--fechado"}))
                return recusar(
                    "uso: torneio-criar [--bd FICHEIRO] --mapa N --nome NOME --inicio DATA --fim DATA "
                    "[--fechado]");
            long mapa = 0;
            // A missing option reads as "", which lerInteiro, nomeValido and lerData all refuse,
            // so a missing required option gets the same message as a bad one.
            const auto valor = [&](const char* o) {
                const auto i = a.opcoes.find(o);
                return i == a.opcoes.end() ? std::string() : i->second;
            };
            if (!lerInteiro(valor("--mapa").c_str(), 1, 2147483647, mapa))
                return recusar("--mapa tem de ser um número de 1 a 2147483647");
            if (!nomeValido(valor("--nome")))
                return recusar("--nome tem de ter de 1 a 64 bytes, sem caracteres de controlo");
            const std::optional<int64_t> inicio = lerData(valor("--inicio")), fim = lerData(valor("--fim"));
            if (!inicio || !fim) return recusar("as datas são AAAA-MM-DD ou AAAA-MM-DDTHH:MM:SSZ (UTC)");
            // The end must come strictly after the start: "--inicio 2030-01-01 --fim 2030-01-01"
            // is refused.
            if (*fim <= *inicio) return recusar("o fim tem de vir depois do início");
            const bool fechado = a.opcoes.count("--fechado") > 0;
            const std::unique_ptr<BaseTorneio> aberta = abrirBase(a.base);
            BaseTorneio& base = *aberta;
            // criarTorneio returns the new tournament's id, which is printed for the operator.
            const int novo =
                base.criarTorneio(valor("--nome"), static_cast<int>(mapa), *inicio, *fim, fechado);
            std::printf("Torneio %d (%s) criado: mapa %ld, de %s a %s, %s\n", novo, valor("--nome").c_str(),
                        mapa, dataTexto(*inicio).c_str(), dataTexto(*fim).c_str(),
                        fechado ? "fechado" : "aberto");
            return 0;
        }
        if (comando == "jogadores" || comando == "torneios") {
            if (!posicionais(0) || !so({})) return recusar("uso: " + comando + " [--bd FICHEIRO]");
            const std::unique_ptr<BaseTorneio> aberta = abrirBase(a.base);
            BaseTorneio& base = *aberta;
            if (comando == "jogadores") {
                for (const JogadorGuardado& j : base.jogadores())
                    std::printf("%d\t%s\t%s%s\n", j.id, textoSeguro(j.nome.c_str(), 64).c_str(),
                                j.temSenha ? "com senha" : "sem senha", j.banido ? "\tbanido" : "");
            } else {
                for (const TorneioGuardado& t : base.todosTorneios())
                    std::printf("%d\t%s\tmapa %d\t%s\t%s\t%s\n", t.id,
                                textoSeguro(t.nome.c_str(), 64).c_str(), t.mapa, dataTexto(t.inicio).c_str(),
                                dataTexto(t.fim).c_str(), t.fechado ? "fechado" : "aberto");
            }
            return 0;
        }
        if (comando == "resultados") {
            if (!posicionais(1) || !so({}) || !lerInteiro(a.posicionais[0].c_str(), 1, 2147483647, id))
                return recusar("uso: resultados [--bd FICHEIRO] TORNEIO (um número)");
            const std::unique_ptr<BaseTorneio> aberta = abrirBase(a.base);
            BaseTorneio& base = *aberta;
            // An unknown tournament is reported instead of printing an empty list, which would
            // look the same as a tournament with no results.
            if (!base.torneio(static_cast<int>(id)))
                return recusar("não existe o torneio " + std::to_string(id));
            for (const ResultadoGuardado& r : base.resultados(static_cast<int>(id)))
                std::printf("%lld\tjogador %d\tmapa %d\t%.2f\t%s\n", static_cast<long long>(r.id),
                            r.utilizador, r.mapa, r.pontuacao, dataTexto(r.registado).c_str());
            return 0;
        }
        if (comando == "resultado-remover" || comando == "banir" || comando == "desbanir") {
            // Result ids are int64 while player ids are int, so resultado-remover allows a wider
            // range. The player cap keeps the static_cast<int> below exact.
            const long maximo = comando == "resultado-remover" ? 9007199254740991L : 2147483647L;
            if (!posicionais(1) || !so({}) || !lerInteiro(a.posicionais[0].c_str(), 1, maximo, id))
                return recusar("uso: " + comando + " [--bd FICHEIRO] ID (um número)");
            const std::unique_ptr<BaseTorneio> aberta = abrirBase(a.base);
            BaseTorneio& base = *aberta;
            if (comando == "resultado-remover") {
                if (!base.removerResultado(id))
                    return recusar("não existe o resultado " + std::to_string(id));
                std::printf("Resultado %ld removido\n", id);
            } else {
                // banir with false readmits the player. Both directions return false only when the
                // player is unknown.
                if (!base.banir(static_cast<int>(id), comando == "banir"))
                    return recusar("não existe o jogador " + std::to_string(id));
                std::printf("Jogador %ld %s\n", id, comando == "banir" ? "banido" : "readmitido");
            }
            return 0;
        }
    } catch (const std::exception& e) {
        // Errors from abrirBase or the store, such as ErroBase, become one line on stderr with
        // exit status 1.
        return recusar(e.what());
    }
    // Reached only for a command name that none of the branches above matches.
    return uso();
}

// Copies a SQLite file's players (password hashes included), tournaments and results into an empty
// PostgreSQL database, in one transaction.
int migrar(int argc, char** argv) {
    std::string de, para;
    for (int i = 0; i < argc; ++i) {
        const std::string opcao = argv[i];
        // Both options take a value, so an odd argument count is a usage error. A repeated option
        // keeps its last value.
        if (i + 1 >= argc) return uso();
        if (opcao == "--de")
            de = argv[++i];
        else if (opcao == "--para")
            para = argv[++i];
        else
            return uso();
    }
    if (de.empty() || para.empty()) return recusar("uso: migrar --de FICHEIRO --para URI");
    if (eUriPostgres(de)) return recusar("--de tem de ser um ficheiro SQLite");
    if (!eUriPostgres(para)) return recusar("--para tem de ser um URI postgresql://");
    struct stat estado {};
    if (::stat(de.c_str(), &estado) != 0) return recusar(de + ": não existe");
    try {
        // The source store is a temporary that is destroyed at the end of this statement, so the
        // SQLite file is closed before PostgreSQL is opened. The export is taken whole into memory
        // first.
        const ConteudoBase conteudo = abrirBase(de)->exportar();
        const std::unique_ptr<BaseTorneio> destino = abrirBase(para);
        // importar throws ErroBase, copying nothing, when the destination already holds results,
        // so a second migration is refused rather than merged.
        destino->importar(conteudo);
        std::printf("Copiados de %s para %s: %zu jogadores, %zu torneios, %zu resultados\n", de.c_str(),
                    destino->descricao().c_str(), conteudo.jogadores.size(), conteudo.torneios.size(),
                    conteudo.resultados.size());
        return 0;
    } catch (const std::exception& e) {
        return recusar(e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return uso();
    const std::string comando = argv[1];
    // Each subcommand gets argv from its own options on, with the program and command names
    // stripped. Any unknown command returns usage with exit status 2.
    if (comando == "servir") return servir(argc - 2, argv + 2);
    if (comando == "enviar") return enviar(argc - 2, argv + 2);
    if (comando == "migrar") return migrar(argc - 2, argv + 2);
    for (const char* c : {"jogador-adicionar", "torneio-criar", "jogadores", "torneios", "resultados",
                          "resultado-remover", "banir", "desbanir"})
        if (comando == c) return operador(comando, argc - 2, argv + 2);
    return uso();
}

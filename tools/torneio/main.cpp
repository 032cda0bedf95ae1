// tools/torneio/main.cpp — korva-torneio: serves the tournament (servir) or submits a score the way the
// game does (enviar).
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "servico_torneio.h"
#include "torneio/cliente_torneio.h"
#include "torneio/endereco_torneio.h"

namespace {

const char* const USO =
    "Uso:\n"
    "  korva-torneio servir [--porta N] [--bd FICHEIRO] [--endereco IP]\n"
    "      serve o torneio em http://IP:N%s (por omissão 127.0.0.1:8080, torneio.db);\n"
    "      KORVA_SENHA_JOGADOR=MD5 no ambiente define a senha do jogador 1\n"
    "  korva-torneio enviar [--endpoint URL] PONTUACAO\n"
    "      envia a pontuação como o jogo e escreve as linhas do ranking (saída 0) ou a falha (saída 1)\n";

int uso() {
    std::fprintf(stderr, USO, CAMINHO_SERVICO);
    return 2;
}

// A whole decimal number in range, or false.
bool lerInteiro(const char* texto, long minimo, long maximo, long& valor) {
    char* fim = nullptr;
    errno = 0;
    valor = std::strtol(texto, &fim, 10);
    return errno == 0 && fim != texto && *fim == '\0' && valor >= minimo && valor <= maximo;
}

bool md5Hex(const std::string& t) {
    return t.size() == 32 && t.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

ServicoTorneio* servicoActivo = nullptr;

void pararAoSinal(int) {
    if (servicoActivo) servicoActivo->parar();
}

int servir(int argc, char** argv) {
    ConfiguracaoServico configuracao;
    // The password comes from the environment, never the command line, where every user's ps shows it.
    const char* senhaAmbiente = std::getenv("KORVA_SENHA_JOGADOR");
    const std::string senha = senhaAmbiente ? senhaAmbiente : "";
    if (!senha.empty() && !md5Hex(senha)) {
        std::fprintf(stderr, "korva-torneio: KORVA_SENHA_JOGADOR não é um MD5 em hexadecimal\n");
        return 2;
    }
    for (int i = 0; i < argc; ++i) {
        const std::string opcao = argv[i];
        if (i + 1 >= argc) return uso();
        const char* valor = argv[++i];
        long numero = 0;
        if (opcao == "--porta" && lerInteiro(valor, 0, 65535, numero))
            configuracao.porta = static_cast<int>(numero);
        else if (opcao == "--bd" && *valor)
            configuracao.ficheiroBase = valor;
        else if (opcao == "--endereco" && *valor)
            configuracao.endereco = valor;
        else
            return uso();
    }
    try {
        ServicoTorneio servico(configuracao);
        if (!senha.empty() && !servico.base().definirSenha(1, senha)) {
            std::fprintf(stderr, "korva-torneio: não foi possível guardar a senha do jogador\n");
            return 1;
        }
        servicoActivo = &servico;
        std::signal(SIGINT, pararAoSinal);
        std::signal(SIGTERM, pararAoSinal);
        std::printf("korva-torneio: a servir em http://%s:%d%s (base %s)\n", configuracao.endereco.c_str(),
                    servico.porta(), CAMINHO_SERVICO, configuracao.ficheiroBase.c_str());
        std::fflush(stdout);
        const int resultado = servico.executar();
        servicoActivo = nullptr;
        return resultado;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korva-torneio: %s\n", e.what());
        return 1;
    }
}

int enviar(int argc, char** argv) {
    std::string endpoint = enderecoTorneio();
    const char* textoPontuacao = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--endpoint") == 0 && i + 1 < argc) {
            endpoint = argv[++i];
            if (!enderecoTorneioValido(endpoint)) {
                std::fprintf(stderr, "korva-torneio: endpoint inválido: %s\n", endpoint.c_str());
                return 2;
            }
        } else if (!textoPontuacao) {
            textoPontuacao = argv[i];
        } else {
            return uso();
        }
    }
    if (!textoPontuacao) return uso();
    char* fim = nullptr;
    const double pontuacao = std::strtod(textoPontuacao, &fim);
    if (fim == textoPontuacao || *fim != '\0' || !std::isfinite(pontuacao)) return uso();

    std::unique_ptr<ClienteTorneio> cliente = criarClienteTorneio(endpoint);
    const RespostaTorneio resposta = submeterResultados(cliente.get(), pontuacao);
    std::fputs(resposta.relatorioFalha.c_str(), stdout);
    for (const std::string& linha : resposta.linhas) std::printf("%s\n", linha.c_str());
    return resposta.sucesso ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return uso();
    const std::string comando = argv[1];
    if (comando == "servir") return servir(argc - 2, argv + 2);
    if (comando == "enviar") return enviar(argc - 2, argv + 2);
    return uso();
}

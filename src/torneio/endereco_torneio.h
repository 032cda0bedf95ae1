// torneio/endereco_torneio.h — where the tournament service is: a setting of the player's installation.
#pragma once

#include <string>

// The local service that ./play.sh starts.
inline constexpr const char* ENDERECO_TORNEIO_PADRAO = "http://localhost:8080/WS/WsAPI.php";
// Longest endpoint URL accepted; the toolkit keeps host and path in fixed fields.
inline constexpr size_t TAMANHO_MAXIMO_ENDERECO = 1000;

// True for an http or https URL with a host and no blanks or control characters, no longer than the limit
// above.
bool enderecoTorneioValido(const std::string& url);
// The endpoint the game submits to: the one set by definirEnderecoTorneio, else the environment variable
// KORVA_TORNEIO, else the default. An invalid setting is reported on standard output and the default used.
std::string enderecoTorneio();
// Sets (or, with an empty text, clears) the endpoint given on the command line.
void definirEnderecoTorneio(const std::string& url);
// Takes "--torneio URL" out of the command line (so the window system never sees it) and sets it.
void lerOpcaoTorneio(int& argc, char** argv);

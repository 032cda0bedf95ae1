// janela/som.cpp — background music and horn through OpenAL and ALUT; silent when there is no device.
#include "janela/som.h"

#include <AL/al.h>
#include <AL/alut.h>

#include "mundo/constantes.h"
#include "partida/janela.h"

namespace {

bool buzinaTocando = false;  // the horn sounded less than DURACAO_BUZINA_MS ago

const char* const FICHEIRO_MUSICA = "Music/Game_music.wav";
const char* const FICHEIRO_BUZINA = "Music/buzina.wav";

// One buffer and one source per sound, made on first use and replayed from the start afterwards, so that
// hours of play do not pile up sources.
struct Som {
    ALuint buffer = AL_NONE;
    ALuint fonte = 0;
    bool falhou = false;
};

bool activo = false;
Som musica;
Som buzina;

void tocar(Som& som, const char* ficheiro) {
    if (!activo || som.falhou) return;
    if (som.buffer == AL_NONE) {
        som.buffer = alutCreateBufferFromFile(ficheiro);
        if (som.buffer == AL_NONE) {
            som.falhou = true;  // a missing or unreadable sound stays silent
            return;
        }
        alGenSources(1, &som.fonte);
        if (alGetError() != AL_NO_ERROR) {
            som.falhou = true;
            return;
        }
        alSourcei(som.fonte, AL_BUFFER, static_cast<ALint>(som.buffer));
    }
    alSourcePlay(som.fonte);
}

void libertar(Som& som) {
    if (som.fonte != 0) alDeleteSources(1, &som.fonte);
    if (som.buffer != AL_NONE) alDeleteBuffers(1, &som.buffer);
    som = Som{};
}

}  // namespace

bool iniciarSom(int* argc, char** argv) {
    activo = alutInit(argc, argv) == AL_TRUE;
    return activo;
}

void tocarMusica() {
    tocar(musica, FICHEIRO_MUSICA);
}

void buzinar() {
    if (buzinaTocando) return;  // one horn at a time
    buzinaTocando = true;
    tocar(buzina, FICHEIRO_BUZINA);
    janela().agendar(
        DURACAO_BUZINA_MS, [](int) { buzinaTocando = false; }, 0);
}

bool buzinaActiva() {
    return buzinaTocando;
}

void terminarSom() {
    if (!activo) return;
    libertar(musica);
    libertar(buzina);
    alutExit();
    activo = false;
}

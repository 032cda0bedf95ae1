// janela/som.cpp — background music and horn through OpenAL and ALUT; silent when there is no device.
#include "som.h"

#include <AL/al.h>
#include <AL/alut.h>

#include "mundo/mundo.h"
#include "partida/partida.h"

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
float ganhoMusica_ = 1, ganhoBuzina_ = 1;  // the player's volumes, kept for sources made later

void tocar(Som& som, const char* ficheiro, float ganho) {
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
    alSourcef(som.fonte, AL_GAIN, ganho);
    alSourcePlay(som.fonte);
}

void libertar(Som& som) {
    if (som.fonte != 0) alDeleteSources(1, &som.fonte);
    if (som.buffer != AL_NONE) alDeleteBuffers(1, &som.buffer);
    som = Som{};
}

}  // namespace

bool iniciarSom(int* argc, char** argv) {
    buzinaTocando = false;  // a device just opened plays nothing yet
    activo = alutInit(argc, argv) == AL_TRUE;
    return activo;
}

void tocarMusica() {
    tocar(musica, FICHEIRO_MUSICA, ganhoMusica_);
}

void definirVolumes(float ganhoMusica, float ganhoEfeitos) {
    ganhoMusica_ = ganhoMusica;
    ganhoBuzina_ = ganhoEfeitos;
    if (!activo) return;
    // A sound already playing changes at once; the others take it when they next play.
    if (musica.fonte != 0) alSourcef(musica.fonte, AL_GAIN, ganhoMusica_);
    if (buzina.fonte != 0) alSourcef(buzina.fonte, AL_GAIN, ganhoBuzina_);
}

float ganhoTocado(bool daMusica) {
    const Som& som = daMusica ? musica : buzina;
    ALfloat ganho = -1;
    if (activo && som.fonte != 0) alGetSourcef(som.fonte, AL_GAIN, &ganho);
    return ganho;
}

void buzinar() {
    if (buzinaTocando) return;  // one horn at a time
    buzinaTocando = true;
    tocar(buzina, FICHEIRO_BUZINA, ganhoBuzina_);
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

// tools/recursos/gerar_som.cpp — the background tune (three minutes: lead, bass, chords, drums) and the horn.
//
// The game starts the tune at start-up and again every 180 s without stopping the earlier play, so the
// tune lasts exactly 180 s and fades out at its end. Everything is synthesized from simple oscillators with
// a seeded generator, so the bytes are the same on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gerar_partes.h"
#include "pintura.h"
#include "wav.h"

namespace {

constexpr int TAXA = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double BATIDA = 0.5;  // seconds per beat: 120 beats a minute, a bar of four beats every 2 s
constexpr int COMPASSOS = 90;   // 90 bars of 2 s: 180 s

double frequencia(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

size_t amostra(double segundos) {
    return static_cast<size_t>(std::lround(segundos * TAXA));
}

// A sine table: the lead's vibrato and the kick need a sine per sample, and a table keeps that cheap.
class Seno {
  public:
    Seno() {
        for (size_t i = 0; i < tabela_.size(); ++i)
            tabela_[i] = static_cast<float>(
                std::sin(2 * PI * static_cast<double>(i) / static_cast<double>(tabela_.size())));
    }
    // sin(2 pi fase) for any fase.
    float operator()(double fase) const {
        double f = fase - std::floor(fase);
        return tabela_[static_cast<size_t>(f * static_cast<double>(tabela_.size())) & (tabela_.size() - 1)];
    }

  private:
    std::array<float, 4096> tabela_{};
};

const Seno seno;

enum class Timbre { Lider, Baixo, Acorde };

// Adds one note to the track: an oscillator through a one-pole low-pass, shaped by attack and release.
void nota(std::vector<float>& pista, double inicio, double duracao, int midi, float volume, Timbre timbre) {
    const double f = frequencia(midi);
    const size_t a0 = amostra(inicio);
    const double ataque = timbre == Timbre::Acorde ? 0.08 : 0.008;
    const double relaxe = timbre == Timbre::Baixo ? 0.05 : 0.12;
    const size_t n = std::min(amostra(duracao + relaxe), pista.size() - std::min(a0, pista.size()));
    const float corte = timbre == Timbre::Lider ? 0.35f : (timbre == Timbre::Baixo ? 0.12f : 0.08f);
    // The plucked part of the envelope decays by a constant factor per sample.
    const double fundo = timbre == Timbre::Lider ? 0.75 : (timbre == Timbre::Baixo ? 0.7 : 1.0);
    const double fatorQueda = std::exp(-(timbre == Timbre::Lider ? 4.0 : 8.0) / TAXA);
    double queda = 1;
    double fase = 0;
    float filtrado = 0;
    float* saida = pista.data() + a0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / TAXA;
        double df = f;
        if (timbre == Timbre::Lider && t > 0.15) df *= 1 + 0.004 * seno(t * 5.5);  // late vibrato
        fase += df / TAXA;
        if (fase >= 1) fase -= 1;
        float onda;
        switch (timbre) {
            case Timbre::Lider:
                onda = fase < 0.3 ? 1.0f : -1.0f;
                break;           // pulse
            case Timbre::Baixo:  // triangle with some edge
                onda = static_cast<float>(fase < 0.5 ? 4 * fase - 1 : 3 - 4 * fase) * 0.8f +
                       static_cast<float>(2 * fase - 1) * 0.35f;
                break;
            default:
                onda = static_cast<float>(2 * fase - 1);
                break;  // saw
        }
        filtrado += corte * (onda - filtrado);
        double env = t < ataque ? t / ataque : 1.0;
        if (t > duracao) env *= std::max(0.0, 1 - (t - duracao) / relaxe);
        env *= fundo + (1 - fundo) * queda;
        queda *= fatorQueda;
        saida[i] += filtrado * static_cast<float>(env) * volume;
    }
}

// Drums: the noise comes from the seeded generator, so every hit of a kind is the same.
void bombo(std::vector<float>& pista, double inicio, float volume) {
    const size_t a0 = amostra(inicio);
    double fase = 0, queda = 1, quedaTom = 1;
    const double fator = std::exp(-11.0 / TAXA), fatorTom = std::exp(-28.0 / TAXA);
    for (size_t i = 0; i < amostra(0.3) && a0 + i < pista.size(); ++i) {
        fase += (48 + 110 * quedaTom) / TAXA;  // the pitch falls as the skin settles
        pista[a0 + i] += seno(fase) * static_cast<float>(queda) * volume;
        queda *= fator;
        quedaTom *= fatorTom;
    }
}

void tarola(std::vector<float>& pista, double inicio, float volume, Acaso& acaso) {
    const size_t a0 = amostra(inicio);
    double fase = 0, quedaRuido = 1, quedaTom = 1;
    const double fatorRuido = std::exp(-18.0 / TAXA), fatorTom = std::exp(-30.0 / TAXA);
    float anterior = 0;
    for (size_t i = 0; i < amostra(0.22) && a0 + i < pista.size(); ++i) {
        fase += 185.0 / TAXA;
        float ruido = acaso.entre(-1, 1);
        float agudo = ruido - anterior * 0.6f;
        anterior = ruido;
        pista[a0 + i] += (agudo * 0.6f * static_cast<float>(quedaRuido) +
                          seno(fase) * static_cast<float>(quedaTom) * 0.5f) *
                         volume;
        quedaRuido *= fatorRuido;
        quedaTom *= fatorTom;
    }
}

void prato(std::vector<float>& pista, double inicio, float volume, double decaimento, Acaso& acaso) {
    const size_t a0 = amostra(inicio);
    float anterior = 0;
    double queda = 1;
    const double fator = std::exp(-decaimento / TAXA);
    for (size_t i = 0; i < amostra(4.0 / decaimento) && a0 + i < pista.size(); ++i) {
        float ruido = acaso.entre(-1, 1);
        pista[a0 + i] += (ruido - anterior) * 0.5f * static_cast<float>(queda) * volume;  // high-passed noise
        anterior = ruido;
        queda *= fator;
    }
}

// The chords of the song, one per bar: a root (MIDI) and whether it is minor.
struct Acorde {
    int raiz;
    bool menor;
};

constexpr Acorde C{48, false}, G{43, false}, Am{45, true}, F{41, false}, Em{40, true}, Dm{38, true};

// The C major scale around the lead's range; the melody walks on it.
const std::vector<int> ESCALA = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81};

bool notaDoAcorde(int midi, const Acorde& a) {
    int relativo = ((midi - a.raiz) % 12 + 12) % 12;
    return relativo == 0 || relativo == 7 || relativo == (a.menor ? 3 : 4);
}

// A four-bar phrase over the given chords: rhythm from a few patterns on an eighth-note grid, pitches
// stepping along the scale and landing on chord tones on the strong beats.
struct NotaFrase {
    double batida, duracao;
    int midi;
};

std::vector<NotaFrase> frase(const std::array<Acorde, 4>& acordes, uint64_t semente) {
    static const char* ritmos[] = {"x.x.xx.x", "x..x..x.", "x.xxx.x.", "xx.x.x..", "x...x.x.", "x.x.x.xx"};
    Acaso acaso(semente);
    std::vector<NotaFrase> r;
    int indice = 4 + acaso.inteiro(4);
    for (int compasso = 0; compasso < 4; ++compasso) {
        const char* ritmo = ritmos[acaso.inteiro(6)];
        if (compasso == 3) ritmo = "x.x.x...";  // phrases end on a long note
        std::vector<int> passos;
        for (int k = 0; k < 8; ++k)
            if (ritmo[k] == 'x') passos.push_back(k);
        for (size_t k = 0; k < passos.size(); ++k) {
            int fim = k + 1 < passos.size() ? passos[k + 1] : 8;
            int movimento = acaso.inteiro(5) - 2;
            indice = std::clamp(indice + movimento, 0, static_cast<int>(ESCALA.size()) - 1);
            if (passos[k] % 4 == 0)  // strong beat: move to the nearest chord tone
                for (int d = 0; d < 4; ++d) {
                    if (indice + d < static_cast<int>(ESCALA.size()) &&
                        notaDoAcorde(ESCALA[static_cast<size_t>(indice + d)],
                                     acordes[static_cast<size_t>(compasso)])) {
                        indice += d;
                        break;
                    }
                    if (indice - d >= 0 && notaDoAcorde(ESCALA[static_cast<size_t>(indice - d)],
                                                        acordes[static_cast<size_t>(compasso)])) {
                        indice -= d;
                        break;
                    }
                }
            r.push_back({compasso * 4 + passos[k] * 0.5, (fim - passos[k]) * 0.5 * 0.85,
                         ESCALA[static_cast<size_t>(indice)]});
        }
    }
    return r;
}

std::vector<float> musica() {
    const double duracao = COMPASSOS * 4 * BATIDA;
    std::vector<float> pista(amostra(duracao), 0.0f);
    Acaso ruido(907);

    // Sections, in bars: intro, A, B, A, bridge, A, B, outro.
    struct Seccao {
        int compassos;
        std::array<Acorde, 4> acordes;
        uint64_t semente;  // 0: no lead
        bool arpejo;
    };
    const Seccao seccoes[] = {
        {4, {C, G, Am, F}, 0, false},   {16, {C, G, Am, F}, 11, false}, {16, {F, G, Em, Am}, 23, true},
        {16, {C, G, Am, F}, 11, false}, {8, {Dm, G, C, Am}, 37, true},  {16, {C, G, Am, F}, 41, false},
        {8, {F, G, Em, Am}, 23, true},  {6, {C, G, Am, F}, 0, false},
    };
    int compasso = 0;
    for (const Seccao& s : seccoes) {
        std::vector<NotaFrase> melodia;
        if (s.semente) melodia = frase(s.acordes, s.semente);
        for (int b = 0; b < s.compassos; ++b, ++compasso) {
            const double t0 = compasso * 4 * BATIDA;
            const Acorde& a = s.acordes[static_cast<size_t>(b % 4)];
            const int terca = a.raiz + (a.menor ? 3 : 4), quinta = a.raiz + 7;
            // Bass: root on the eighths, the fifth and the octave at the end of the bar.
            const int baixo[8] = {0, 0, 12, 0, 0, 7, 12, 7};
            for (int k = 0; k < 8; ++k)
                nota(pista, t0 + k * 0.5 * BATIDA, 0.2, a.raiz - 12 + baixo[k], 0.24f, Timbre::Baixo);
            // Chords held under the bar, or an arpeggio in sixteenths in the livelier sections.
            if (s.arpejo) {
                const int tons[4] = {a.raiz + 12, terca + 12, quinta + 12, a.raiz + 24};
                for (int k = 0; k < 16; ++k)
                    nota(pista, t0 + k * 0.25 * BATIDA, 0.08, tons[k % 4], 0.05f, Timbre::Lider);
            }
            for (int tom : {a.raiz + 12, terca + 12, quinta + 12})
                nota(pista, t0, 4 * BATIDA - 0.1, tom, 0.035f, Timbre::Acorde);
            // Lead: the section's phrase, every four bars; the repeat an octave up in its second half.
            if (!melodia.empty()) {
                const int fraseInicio = b - b % 4;
                if (b % 4 == 0)
                    for (const NotaFrase& n : melodia) {
                        int oitava = (fraseInicio / 4) % 2 == 1 && s.compassos >= 8 ? 12 : 0;
                        nota(pista, t0 + n.batida * BATIDA, n.duracao * BATIDA, n.midi + oitava, 0.13f,
                             Timbre::Lider);
                    }
            }
            // Drums: kick on 1 and 3 (and the "and" of 3), snare on 2 and 4, hats on the eighths, a crash at
            // the head of every eight bars, a snare fill before it.
            for (int k = 0; k < 4; ++k) {
                double bt = t0 + k * BATIDA;
                if (k % 2 == 0) bombo(pista, bt, 0.7f);
                if (k == 2 && compasso % 2 == 1) bombo(pista, bt + 0.5 * BATIDA, 0.5f);
                if (k % 2 == 1) tarola(pista, bt, 0.35f, ruido);
                prato(pista, bt, 0.08f, 90, ruido);
                prato(pista, bt + 0.5 * BATIDA, (k == 3 ? 0.12f : 0.06f), k == 3 ? 25 : 90, ruido);
            }
            if (compasso % 8 == 7)
                for (int k = 0; k < 4; ++k)
                    tarola(pista, t0 + 3 * BATIDA + k * 0.25 * BATIDA, 0.15f + 0.05f * static_cast<float>(k),
                           ruido);
            if (compasso % 8 == 0 && compasso > 0) prato(pista, t0, 0.25f, 3, ruido);
        }
    }
    // Fade in over 20 ms and out over the last 2 s; bring the peak to 0.89 of full scale.
    float pico = 0;
    for (float v : pista) pico = std::max(pico, std::fabs(v));
    const float ganho = pico > 0 ? 0.89f / pico : 1.0f;
    const size_t entrada = amostra(0.02), saida = amostra(2.0);
    for (size_t i = 0; i < pista.size(); ++i) {
        float env = 1;
        if (i < entrada) env = static_cast<float>(i) / static_cast<float>(entrada);
        if (pista.size() - i < saida)
            env = std::min(env, static_cast<float>(pista.size() - i) / static_cast<float>(saida));
        pista[i] *= ganho * env;
    }
    return pista;
}

// A two-tone air horn: two brassy tones a major third apart (E flat and G), about a second long.
std::vector<float> buzina() {
    const double duracao = 1.0;
    std::vector<float> pista(amostra(duracao), 0.0f);
    const double tons[2] = {311.13, 392.0};
    for (size_t i = 0; i < pista.size(); ++i) {
        const double t = static_cast<double>(i) / TAXA;
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (duracao - t) / 0.12);
        double soma = 0;
        for (double f0 : tons) {
            double f = f0 * (1 - 0.03 * std::exp(-t * 25));  // the pitch settles as the air pressure builds
            for (int h = 1; h <= 9; ++h) soma += seno(f * h * t + 0.13 * h) / h;
        }
        double tremor = 1 + 0.03 * seno(t * 11);
        pista[i] = static_cast<float>(std::tanh(soma * 0.45 * tremor) * 0.8 * env);
    }
    return pista;
}

}  // namespace

void gerarSons(Saida& saida) {
    escreverWav(saida.caminho("Music/Game_music.wav"), musica(), TAXA);
    escreverWav(saida.caminho("Music/buzina.wav"), buzina(), TAXA);
}

// tools/recursos/gerar_camiao.cpp — the player's delivery truck, models/BLITZ_L.3DS, and its cargo-box
// livery.
//
// Built in the truck's own frame in map units: r to the right, f forward, h up from the road, the truck
// centred on r = 0 and f = 0. The scene draws the model at the truck's position lifted by 0.1, turned so
// that a file point (X, Y, Z) lands at (-X, -Y, Z) x 0.00003 in the truck's frame (after the model's own
// quarter turn about y and the scene's turns), then shifted 0.15 to the right, into the right-hand lane.
// So a truck point (r, f, h) is written as X = -r / 0.00003, Y = -f / 0.00003, Z = (h - 0.1) / 0.00003.
//
// The game draws the model with GL_REPLACE: colours come from the textures alone and lighting does not
// shade it. Every material therefore comes in tones for the way its faces point (lighter on top, darker
// towards the front and back and underneath), which keeps the shape readable.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "desenho/desenho.h"
#include "escritor3ds.h"
#include "gerar_partes.h"
#include "pintura.h"

namespace {

constexpr float ESCALA_CENA = static_cast<float>(ESCALA_CAMIAO);      // the scene's scale of the model
constexpr float ELEVACAO_CENA = static_cast<float>(ELEVACAO_CAMIAO);  // lift above the truck's position

struct P3 {
    float r, f, h;
};
P3 operator+(P3 a, P3 b) {
    return {a.r + b.r, a.f + b.f, a.h + b.h};
}
P3 operator-(P3 a, P3 b) {
    return {a.r - b.r, a.f - b.f, a.h - b.h};
}
P3 operator*(float k, P3 a) {
    return {k * a.r, k * a.f, k * a.h};
}
P3 vectorial(P3 a, P3 b) {
    return {a.f * b.h - a.h * b.f, a.h * b.r - a.r * b.h, a.r * b.f - a.f * b.r};
}
float escalar(P3 a, P3 b) {
    return a.r * b.r + a.f * b.f + a.h * b.h;
}

struct Uv {
    float u, v;
};

// Materials by name and tone; each tone becomes one 3DS material the first time a face uses it.
class Paleta {
  public:
    // A colour material; its tones are made on demand.
    void cor(const std::string& nome, Rgba base) { bases_[nome] = base; }
    // A material painted with a texture map: one material, whatever the faces' directions.
    void textura(const std::string& nome, const std::string& ficheiro) { mapas_[nome] = ficheiro; }

    // Index of the material for a face of material `nome` whose outward normal is `n`.
    int para(const std::string& nome, P3 n) {
        if (auto m = mapas_.find(nome); m != mapas_.end()) return indice(nome, Rgba{1, 1, 1, 1}, m->second);
        const Rgba base = bases_.at(nome);
        const float ar = std::fabs(n.r), af = std::fabs(n.f), ah = std::fabs(n.h);
        if (ah >= ar && ah >= af)
            return n.h > 0 ? indice(nome + "_t", escurecer(base, 1.15f), "")
                           : indice(nome + "_b", escurecer(base, 0.5f), "");
        if (ar >= af) return indice(nome + "_l", base, "");
        return indice(nome + "_f", escurecer(base, 0.8f), "");
    }
    const std::vector<Material3ds>& materiais() const { return materiais_; }

  private:
    int indice(const std::string& nome, Rgba cor, const std::string& mapa) {
        auto it = indices_.find(nome);
        if (it != indices_.end()) return it->second;
        Material3ds m;
        m.nome = nome;
        m.r = static_cast<uint8_t>(std::lround(limitar(cor.r, 0, 1) * 255));
        m.g = static_cast<uint8_t>(std::lround(limitar(cor.g, 0, 1) * 255));
        m.b = static_cast<uint8_t>(std::lround(limitar(cor.b, 0, 1) * 255));
        m.texturaMapa = mapa;
        materiais_.push_back(m);
        indices_[nome] = static_cast<int>(materiais_.size() - 1);
        return indices_[nome];
    }
    std::map<std::string, Rgba> bases_;
    std::map<std::string, std::string> mapas_;
    std::map<std::string, int> indices_;
    std::vector<Material3ds> materiais_;
};

// One object of the model being built, in truck coordinates.
class Peca {
  public:
    Peca(std::string nome, Paleta& paleta, bool mapeada) : paleta_(paleta) {
        obj_.nome = std::move(nome);
        obj_.comMapeamento = mapeada;
    }

    // A flat convex polygon, turned to face away from `centro` (the middle of the solid it bounds).
    void face(std::vector<P3> p, const std::string& material, P3 centro, std::vector<Uv> uv = {}) {
        if (uv.empty()) uv.assign(p.size(), Uv{0, 0});
        P3 n = vectorial(p[1] - p[0], p[2] - p[0]);
        P3 meio{0, 0, 0};
        for (const P3& q : p) meio = meio + (1.0f / static_cast<float>(p.size())) * q;
        if (escalar(n, meio - centro) < 0) {
            std::reverse(p.begin(), p.end());
            std::reverse(uv.begin(), uv.end());
            n = -1.0f * n;
        }
        const float comp = std::sqrt(escalar(n, n));
        const int m = paleta_.para(material, comp > 0 ? (1 / comp) * n : P3{0, 0, 1});
        const auto base = static_cast<uint16_t>(obj_.vertices.size());
        for (size_t i = 0; i < p.size(); ++i) {
            obj_.vertices.push_back(Vertice3ds{-p[i].r / ESCALA_CENA, -p[i].f / ESCALA_CENA,
                                               (p[i].h - ELEVACAO_CENA) / ESCALA_CENA, uv[i].u, uv[i].v});
        }
        for (size_t i = 1; i + 1 < p.size(); ++i)
            obj_.faces.push_back(
                {base, static_cast<uint16_t>(base + i), static_cast<uint16_t>(base + i + 1), m});
    }

    // An axis-aligned box; `lados` is the material of its four sides, `topo` of top and bottom.
    void caixa(P3 a, P3 b, const std::string& lados, const std::string& topo = "") {
        const std::string& t = topo.empty() ? lados : topo;
        P3 c = 0.5f * (a + b);
        face({{a.r, a.f, b.h}, {b.r, a.f, b.h}, {b.r, b.f, b.h}, {a.r, b.f, b.h}}, t, c);
        face({{a.r, a.f, a.h}, {b.r, a.f, a.h}, {b.r, b.f, a.h}, {a.r, b.f, a.h}}, t, c);
        face({{a.r, a.f, a.h}, {a.r, b.f, a.h}, {a.r, b.f, b.h}, {a.r, a.f, b.h}}, lados, c);
        face({{b.r, a.f, a.h}, {b.r, b.f, a.h}, {b.r, b.f, b.h}, {b.r, a.f, b.h}}, lados, c);
        face({{a.r, a.f, a.h}, {b.r, a.f, a.h}, {b.r, a.f, b.h}, {a.r, a.f, b.h}}, lados, c);
        face({{a.r, b.f, a.h}, {b.r, b.f, a.h}, {b.r, b.f, b.h}, {a.r, b.f, b.h}}, lados, c);
    }

    // A wheel: a cylinder across the truck (along r) with a tyre and a hub on its outer side.
    // Its lowest point is 0.012 above the road: clear of the junction's centre disc, drawn 0.01 up.
    void roda(float rCentro, float fCentro, float raio, float largura, bool esquerda) {
        const int lados = 16;
        const float eixo = raio + 0.012f;
        const P3 c{rCentro, fCentro, eixo};
        const float r0 = rCentro - largura / 2, r1 = rCentro + largura / 2;
        const float exterior = esquerda ? r0 : r1, interior = esquerda ? r1 : r0;
        auto ponto = [&](int k, float r, float raioK) {
            float a = static_cast<float>(k) * 6.2831853f / lados;
            return P3{r, fCentro + raioK * std::cos(a), eixo + raioK * std::sin(a)};
        };
        for (int k = 0; k < lados; ++k) {
            face({ponto(k, r0, raio), ponto(k + 1, r0, raio), ponto(k + 1, r1, raio), ponto(k, r1, raio)},
                 "pneu", c);
            // Outer side: rubber ring, then the hub, then its cap.
            P3 centroExterior{exterior, fCentro, eixo};
            face({ponto(k, exterior, raio), ponto(k + 1, exterior, raio),
                  ponto(k + 1, exterior, raio * 0.62f), ponto(k, exterior, raio * 0.62f)},
                 "pneu", c);
            face({ponto(k, exterior, raio * 0.62f), ponto(k + 1, exterior, raio * 0.62f), centroExterior},
                 "jante", c);
            face({ponto(k, interior, raio), ponto(k + 1, interior, raio), P3{interior, fCentro, eixo}},
                 "pneu", c);
        }
        const float saida = esquerda ? -0.006f : 0.006f;
        caixa({exterior + saida - 0.004f, fCentro - 0.025f, eixo - 0.025f},
              {exterior + saida + 0.004f, fCentro + 0.025f, eixo + 0.025f}, "cubo");
    }

    Objecto3ds tirar() { return std::move(obj_); }

  private:
    Paleta& paleta_;
    Objecto3ds obj_;
};

// The picture on both sides of the cargo box: a white panel with the company's stripes and name.
Tela ladoDaCaixa(Fonte& fonte) {
    Tela t(620, 360, rgb8(246, 245, 240));
    for (float x = 0; x < 620; x += 31) retangulo(t, x, 0, x + 2, 360, rgb8(222, 222, 216));  // panel ribs
    retangulo(t, 0, 250, 620, 286, rgb8(200, 36, 36));
    retangulo(t, 0, 292, 620, 304, rgb8(244, 170, 28));
    fonte.escreverCentrado(t, "KORVA", 110, 370, 130, rgb8(200, 36, 36));
    fonte.escreverCentrado(t, "entregas em toda a cidade", 30, 370, 214, rgb8(50, 54, 70));
    // A parcel as the logo, left of the name.
    poligono(t, {{40, 110}, {90, 88}, {140, 110}, {90, 132}}, rgb8(232, 180, 110));
    poligono(t, {{40, 110}, {90, 132}, {90, 190}, {40, 168}}, rgb8(200, 140, 80));
    poligono(t, {{90, 132}, {140, 110}, {140, 168}, {90, 190}}, rgb8(176, 120, 66));
    linha(t, 65, 99, 115, 121, 6, rgb8(150, 90, 40));
    retangulo(t, 0, 0, 620, 6, rgb8(180, 182, 186));
    retangulo(t, 0, 354, 620, 360, rgb8(180, 182, 186));
    return reamostrar(t, 512, 256);
}

}  // namespace

void gerarCamiao(Saida& saida) {
    Fonte fonte(FONTE_NEGRITO);
    escreverJpeg(saida.caminho("models/carga_lado.jpg"), quantizar(ladoDaCaixa(fonte), 3));

    Paleta paleta;
    paleta.cor("cabine", rgb8(200, 40, 40));
    paleta.cor("caixa", rgb8(240, 240, 236));
    paleta.cor("porta", rgb8(214, 216, 220));
    paleta.cor("chassis", rgb8(48, 48, 52));
    paleta.cor("pneu", rgb8(30, 30, 32));
    paleta.cor("jante", rgb8(196, 198, 204));
    paleta.cor("cubo", rgb8(110, 112, 118));
    paleta.cor("vidro", rgb8(70, 110, 150));
    paleta.cor("grelha", rgb8(36, 36, 40));
    paleta.cor("farol", rgb8(255, 248, 200));
    paleta.cor("farolim", rgb8(220, 20, 20));
    paleta.cor("pisca", rgb8(255, 150, 20));
    paleta.cor("matricula", rgb8(250, 250, 250));
    paleta.textura("lado", "carga_lado.jpg");

    std::vector<Objecto3ds> objectos;

    // Cargo box: rear at f = -0.575, 0.5 wide, from h 0.17 to 0.62; its two long sides carry the livery,
    // read left to right from either side (the picture's top row is v = 0, as the game uploads JPEG rows).
    {
        Peca caixa("Caixa", paleta, true);
        const float r0 = -0.25f, r1 = 0.25f, f0 = -0.575f, f1 = 0.2f, h0 = 0.17f, h1 = 0.62f;
        const P3 c{0, (f0 + f1) / 2, (h0 + h1) / 2};
        caixa.face({{r0, f1, h1}, {r0, f0, h1}, {r0, f0, h0}, {r0, f1, h0}}, "lado", c,
                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        caixa.face({{r1, f0, h1}, {r1, f1, h1}, {r1, f1, h0}, {r1, f0, h0}}, "lado", c,
                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        caixa.face({{r0, f0, h1}, {r1, f0, h1}, {r1, f1, h1}, {r0, f1, h1}}, "caixa", c);
        caixa.face({{r0, f0, h0}, {r1, f0, h0}, {r1, f1, h0}, {r0, f1, h0}}, "caixa", c);
        caixa.face({{r0, f1, h0}, {r1, f1, h0}, {r1, f1, h1}, {r0, f1, h1}}, "caixa", c);
        caixa.face({{r0, f0, h0}, {r1, f0, h0}, {r1, f0, h1}, {r0, f0, h1}}, "porta", c);
        // Rear doors: the seam, hinges and handles stand just proud of the back.
        caixa.caixa({-0.004f, f0 - 0.004f, h0 + 0.01f}, {0.004f, f0, h1 - 0.01f}, "chassis");
        for (float r : {-0.22f, 0.21f})
            for (float h : {0.3f, 0.52f})
                caixa.caixa({r, f0 - 0.006f, h}, {r + 0.01f, f0, h + 0.03f}, "chassis");
        for (float r : {-0.03f, 0.02f}) caixa.caixa({r, f0 - 0.01f, 0.3f}, {r + 0.01f, f0, 0.44f}, "jante");
        caixa.caixa({r0 - 0.002f, f1 - 0.01f, h1 - 0.004f}, {r1 + 0.002f, f1, h1 + 0.004f}, "chassis");
        objectos.push_back(caixa.tirar());
    }

    // Cab: a side profile with a sloping windscreen, pushed across the truck's width.
    {
        Peca cabine("Cabine", paleta, false);
        const float r0 = -0.235f, r1 = 0.235f;
        const std::vector<std::pair<float, float>> perfil = {
            {0.22f, 0.16f}, {0.575f, 0.16f}, {0.575f, 0.34f}, {0.5f, 0.52f}, {0.22f, 0.52f}};
        const P3 c{0, 0.4f, 0.34f};
        std::vector<P3> esquerda, direita;
        for (auto [f, h] : perfil) {
            esquerda.push_back({r0, f, h});
            direita.push_back({r1, f, h});
        }
        cabine.face(esquerda, "cabine", c);
        cabine.face(direita, "cabine", c);
        for (size_t i = 0; i < perfil.size(); ++i) {
            size_t j = (i + 1) % perfil.size();
            const std::string material = i == 2 ? "vidro" : "cabine";
            cabine.face({{r0, perfil[i].first, perfil[i].second},
                         {r1, perfil[i].first, perfil[i].second},
                         {r1, perfil[j].first, perfil[j].second},
                         {r0, perfil[j].first, perfil[j].second}},
                        material, c);
        }
        cabine.caixa({r0 - 0.01f, 0.3f, 0.52f}, {r1 + 0.01f, 0.5f, 0.53f}, "cabine");  // roof rim
        cabine.caixa({-0.05f, 0.32f, 0.53f}, {0.05f, 0.37f, 0.56f}, "pisca");          // beacon
        for (float lado : {-1.0f, 1.0f}) {                                             // mirrors
            cabine.caixa({lado * 0.235f, 0.47f, 0.40f}, {lado * 0.29f, 0.48f, 0.41f}, "chassis");
            cabine.caixa({lado * 0.28f - 0.005f, 0.465f, 0.36f}, {lado * 0.28f + 0.005f, 0.49f, 0.46f},
                         "chassis");
        }
        cabine.caixa({r0 - 0.012f, 0.43f, 0.28f}, {r0, 0.46f, 0.29f}, "chassis");  // door handles
        cabine.caixa({r1, 0.43f, 0.28f}, {r1 + 0.012f, 0.46f, 0.29f}, "chassis");
        objectos.push_back(cabine.tirar());
    }

    // Windows: thin panes just outside the cab's sides, following the windscreen's slope at the front.
    {
        Peca vidros("Vidros", paleta, false);
        for (float r : {-0.237f, 0.237f}) {
            const float lado = r < 0 ? -1.0f : 1.0f;
            const P3 c{r - lado * 0.1f, 0.4f, 0.42f};
            vidros.face({{r, 0.3f, 0.36f}, {r, 0.55f, 0.36f}, {r, 0.505f, 0.49f}, {r, 0.3f, 0.49f}}, "vidro",
                        c);
        }
        objectos.push_back(vidros.tirar());
    }

    // Chassis, bumpers, mudguards, the plate.
    {
        Peca chassis("Chassis", paleta, false);
        chassis.caixa({-0.15f, -0.55f, 0.11f}, {0.15f, 0.5f, 0.165f}, "chassis");
        chassis.caixa({-0.245f, 0.575f, 0.13f}, {0.245f, 0.6f, 0.19f}, "chassis");   // front bumper
        chassis.caixa({-0.24f, -0.59f, 0.12f}, {0.24f, -0.575f, 0.17f}, "chassis");  // rear bumper
        chassis.caixa({-0.06f, -0.594f, 0.13f}, {0.06f, -0.59f, 0.16f}, "matricula");
        chassis.caixa({-0.06f, 0.6f, 0.14f}, {0.06f, 0.604f, 0.17f}, "matricula");
        for (float lado : {-1.0f, 1.0f}) {
            chassis.caixa({lado * 0.17f, 0.27f, 0.195f}, {lado * 0.245f, 0.45f, 0.205f},
                          "chassis");  // front guard
            chassis.caixa({lado * 0.16f, -0.08f, 0.1f}, {lado * 0.245f, -0.04f, 0.17f},
                          "chassis");  // side step
        }
        objectos.push_back(chassis.tirar());
    }

    // Six wheels: one front axle and two rear axles.
    {
        Peca rodas("Rodas", paleta, false);
        for (float f : {0.36f, -0.2f, -0.39f}) {
            rodas.roda(-0.205f, f, 0.09f, 0.07f, true);
            rodas.roda(0.205f, f, 0.09f, 0.07f, false);
        }
        objectos.push_back(rodas.tirar());
    }

    // Lights: headlights and indicators at the front, tail lights at the back, the grille between.
    {
        Peca luzes("Luzes", paleta, false);
        luzes.caixa({-0.15f, 0.575f, 0.2f}, {0.15f, 0.581f, 0.31f}, "grelha");
        for (float y = 0.22f; y < 0.3f; y += 0.025f)
            luzes.caixa({-0.14f, 0.581f, y}, {0.14f, 0.584f, y + 0.008f}, "chassis");
        for (float lado : {-1.0f, 1.0f}) {
            luzes.caixa({lado * 0.165f, 0.575f, 0.235f}, {lado * 0.225f, 0.582f, 0.29f}, "farol");
            luzes.caixa({lado * 0.2f, 0.575f, 0.205f}, {lado * 0.228f, 0.582f, 0.228f}, "pisca");
            luzes.caixa({lado * 0.19f, -0.585f, 0.19f}, {lado * 0.235f, -0.575f, 0.23f}, "farolim");
            luzes.caixa({lado * 0.19f, -0.585f, 0.232f}, {lado * 0.235f, -0.575f, 0.245f}, "pisca");
        }
        objectos.push_back(luzes.tirar());
    }

    escreverBytes(saida.caminho("models/BLITZ_L.3DS"), codificar3ds(paleta.materiais(), objectos));
}

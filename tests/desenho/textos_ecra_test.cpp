// tests/desenho/textos_ecra_test.cpp — every text a player reads in a whole game on each shipped map, as the
// game's own frame drawing writes it: the demo plays the game through the game's functions, each screen it
// passes (and the help overlay, and the notice of a click on an unreachable junction) is drawn, and no text
// may name a junction or a parcel by its id, nor the map by its file's name.
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "carga/carga.h"
#include "comum/contexto_gl.h"
#include "desenho/desenho.h"
#include "janela/janela.h"
#include "janela_quadro.h"
#include "jogo_teste.h"
#include "mundo/mundo.h"
#include "partida/partida.h"
#include "texto.h"

namespace {

namespace fs = std::filesystem;

// The words of a text: runs of ASCII letters, digits and underscores, lower-cased.
std::vector<std::string> palavras(const std::string& texto) {
    std::vector<std::string> r;
    std::string p;
    for (char c : texto + " ") {
        const auto u = static_cast<unsigned char>(c);
        if (u < 128 && (std::isalnum(u) || c == '_')) {
            p += static_cast<char>(std::tolower(u));
        } else if (!p.empty()) {
            r.push_back(p);
            p.clear();
        }
    }
    return r;
}

class TextosEcraTest : public JogoTeste {
  protected:
    std::vector<std::string> textos;

    void SetUp() override {
        JogoTeste::SetUp();
        if (!contextoGlOculto("test_desenho")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
        const fs::path run = KORVA_RUN_DIR;
        if (!fs::exists(run / "models/BLITZ_L.3DS")) GTEST_SKIP() << "no run folder at " << run;
        for (const char* f : {"images", "models"}) fs::create_symlink(run / f, pasta / f);
        regrasExemplo();
        carregarRecursosCena();
        carregarFundoCarga();
    }
    void TearDown() override {
        registarTextos(nullptr);
        devolverControlo();
        limparAjudaCarga();
        ajudaAberta = false;
        JogoTeste::TearDown();
    }
    // One frame of the current screen, and the same with the help overlay on.
    void desenhar(bool comAjuda) {
        desenharQuadro(*jogo);
        if (!comAjuda) return;
        ajudaAberta = true;
        desenharQuadro(*jogo);
        ajudaAberta = false;
    }
};

TEST_F(TextosEcraTest, NoScreenOfAWholeGameOnAShippedMapShowsAnId) {
    for (const char* nome : {"aldeia", "cidade_grande", "colinas", "porto_noite", "serra_nublada"})
        mapaDistribuido(nome);
    for (int i = 0; i < numMapas; ++i) {
        const std::string nome = nomeMapaCatalogo(i);
        SCOPED_TRACE(nome);
        // The ids a player must never read: the junctions' and the parcels' (a delivery point's name that
        // happens to equal an id is its name).
        const MapaLido lido = lerMapa(ficheirosMapas[static_cast<size_t>(i)]);
        std::set<std::string> ids, nomes;
        for (const auto& n : lido.nodos) {
            ids.insert(emMinusculas(n->idNodo));
            if (n->pontoEntrega)
                for (const std::string& p : palavras(n->idPontoEntrega)) nomes.insert(p);
        }
        for (const auto& e : lido.encomendas) ids.insert(emMinusculas(e->idEmissor));
        if (nome.find('_') != std::string::npos) ids.insert(nome);  // the map's file name, not its name
        for (const std::string& p : nomes) ids.erase(p);
        for (const char* tecla : {"f1", "f11"}) ids.erase(tecla);  // the help key's name, not junction f1
        ASSERT_FALSE(ids.empty());

        textos.clear();
        registarTextos(&textos);
        iniciarAutopiloto(nome);
        std::set<std::pair<int, int>> vistos;  // (state, menu screen) drawn with the help overlay
        bool avisoFeito = false;
        int passos = 0;
        for (; passos < 60000 && autopilotoActivo(); ++passos) {
            tick();
            const std::pair<int, int> ecra{static_cast<int>(jogo->estado),
                                           jogo->estado == ESTADO_MENU ? static_cast<int>(menu.ecraMenu) : 0};
            const bool novo = vistos.insert(ecra).second;
            if (!avisoFeito && jogo->estado == ESTADO_PLANEAMENTO && jogo->mapa.grafo) {
                // A click on a junction no road joins to the truck's: the notice names places.
                const Nodo* aqui = jogo->viagem.nodoActual;
                const Grafo& g = *jogo->mapa.grafo;
                const int32_t a = g.indiceNodo(aqui->idNodo);
                for (int32_t k = 0; k < static_cast<int32_t>(g.nodos.size()); ++k) {
                    if (k != a && g.indiceRamo(a, k) < 0 && g.indiceRamo(k, a) < 0 &&
                        jogo->viagem.percurso.empty()) {
                        escolherNo(static_cast<unsigned>(k + 1));
                        break;
                    }
                }
                avisoFeito = true;
                desenhar(true);
            }
            if (novo || passos % 25 == 0) desenhar(novo);
        }
        registarTextos(nullptr);
        ASSERT_FALSE(autopilotoActivo()) << "the demo did not finish in " << passos << " ticks";
        EXPECT_GE(vistos.size(), 4u);  // planning, bay, driving, ranking and menu were drawn
        for (const std::string& t : textos)
            for (const std::string& p : palavras(t)) EXPECT_EQ(ids.count(p), 0u) << "\"" << t << "\"";
    }
}

// The planning view of aldeia with the GPS's route, drawn by the game's frame code into a shown 800 x 600
// window: inside every delivery point's label that shows, no pixel has the route band's bright orange (the
// band runs through both stops, under their labels; drawn over them it would cross their names).
TEST_F(TextosEcraTest, TheDeliveryPointsLabelsReadOverThePlannedRoute) {
    constexpr int L = 800, A = 600;
    mapaDistribuido("aldeia");
    ASSERT_TRUE(iniciarJogo(0));
    testing::internal::CaptureStdout();
    teclado('d', 0, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_GE(jogo->viagem.percurso.size(), 2u);

    const int janelaQuadro = abrirJanelaQuadro("Cargora rotulos", L, A);
    carregarRecursosCena();  // this window's context gets its own textures
    aplicarProjeccao(L, A);
    desenharQuadro(*jogo);
    glFinish();
    std::vector<unsigned char> cor(static_cast<size_t>(L) * A * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, L, A, GL_RGB, GL_UNSIGNED_BYTE, cor.data());

    // Where the frame put the labels: the same placement, from the camera's scene transform.
    glLoadIdentity();
    colocarCamara(*jogo);
    glTranslatef(0, 0, 0.05f);
    glScaled(ESCALA_CENA, ESCALA_CENA, ESCALA_CENA);
    double modelo[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelo);
    const int vista[4] = {0, 0, L, A};
    const RotulosDoMapa r = colocarRotulosDoMapa(*jogo, modelo, vista);
    glutDestroyWindow(janelaQuadro);

    const auto laranja = [&](int x, int y) {
        const unsigned char* p = &cor[(static_cast<size_t>(y) * L + static_cast<size_t>(x)) * 3];
        return p[0] > 225 && p[1] > 125 && p[1] < 180 && p[2] < 60;
    };
    int bandaNoQuadro = 0;
    for (int y = 0; y < A; ++y)
        for (int x = 0; x < L; ++x) bandaNoQuadro += laranja(x, y);
    EXPECT_GT(bandaNoQuadro, 200) << "the route's band is drawn";
    int etiquetas = 0;
    for (size_t i = 0; i < jogo->mapa.grafo->nodos.size(); ++i) {
        if (!jogo->mapa.grafo->nodos[i]->pontoEntrega || !r.etiquetas[i].visivel) continue;
        ++etiquetas;
        const Rectangulo& q = r.pedidas[i].rect;
        int sobre = 0;
        for (int y = static_cast<int>(q.y0 + r.etiquetas[i].dy) + 2; y < q.y1 + r.etiquetas[i].dy - 2; ++y)
            for (int x = static_cast<int>(q.x0 + r.etiquetas[i].dx) + 2; x < q.x1 + r.etiquetas[i].dx - 2;
                 ++x)
                if (x >= 0 && y >= 0 && x < L && y < A) sobre += laranja(x, y);
        EXPECT_EQ(sobre, 0) << nomeLugar(*jogo->mapa.grafo->nodos[i]);
    }
    EXPECT_EQ(etiquetas, 2);
}

}  // namespace

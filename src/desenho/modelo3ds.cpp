// desenho/modelo3ds.cpp — the OpenGL side of the 3DS model: its textures and drawing with vertex arrays.
#include "modelo3ds.h"

#include <GL/gl.h>

#include <cstdio>

#include "lotes.h"

Model_3DS modeloCamiao;

namespace {

// Loading keeps one normal and one coordinate pair per vertex; an object edited out of that shape is not
// drawn rather than read past.
bool emFormaDeCarga(const Objecto3DS& o) {
    return o.normais.size() == o.vertices.size() && o.coordTextura.size() / 2 == o.vertices.size() / 3;
}

}  // namespace

bool Model_3DS::carregarModelo(const std::string& nome) {
    const bool lido = lerFicheiro(nome);
    carregarTexturas();
    if (!problema.empty())
        std::printf("3DS model %s: %s; loaded %d objects, %d materials\n", nomeModelo.c_str(),
                    problema.c_str(), numObjectos(), numMateriais());
    return lido;
}

void Model_3DS::carregarTexturas() {
    for (auto& material : materiais) {
        if (material.texturado)
            material.textura.carregar(material.ficheiroTextura);
        else
            material.textura.criarCorSolida(material.cor[0], material.cor[1], material.cor[2]);
        material.texturado = true;
    }
}

void Model_3DS::desenharModelo() const {
    Lotes lotes;
    gravarModelo(lotes);
    lotes.desenhar();
}

void Model_3DS::gravarModelo(Lotes& l) const {
    if (!visivel) return;
    l.empurrar();
    l.transladar(posicao[0], posicao[1], posicao[2]);
    l.rodar(rotacao[0], 1, 0, 0);
    l.rodar(rotacao[1], 0, 1, 0);
    l.rodar(rotacao[2], 0, 0, 1);
    l.escalar(escala, escala, escala);
    for (const Objecto3DS& o : objectos) {
        if (!emFormaDeCarga(o)) continue;
        l.empurrar();
        l.transladar(o.posicao[0], o.posicao[1], o.posicao[2]);
        l.rodar(o.rotacao[2], 0, 0, 1);
        l.rodar(o.rotacao[1], 0, 1, 0);
        l.rodar(o.rotacao[0], 1, 0, 0);
        for (const GrupoMaterial& g : o.grupos) {
            const Material3DS* material = g.material >= 0 && g.material < numMateriais()
                                              ? &materiais[static_cast<size_t>(g.material)]
                                              : nullptr;
            // A material without a picture map shows its colour; one whose picture failed, or none at all,
            // is drawn untextured in white.
            const bool mapa =
                material && !material->ficheiroTextura.empty() && material->textura.textura != 0;
            const bool cor = material && material->ficheiroTextura.empty() && material->textura.textura != 0;
            l.material(mapa ? Material{material->textura.textura, Mistura::Nenhuma} : Material{});
            if (cor)
                l.cor(material->cor[0] / 255.0f, material->cor[1] / 255.0f, material->cor[2] / 255.0f);
            else
                l.cor(1, 1, 1);
            for (size_t k = 0; k + 2 < g.indices.size(); k += 3) {
                l.comecar(Primitiva::Poligono);  // a triangle naming no vertex is left out
                for (size_t v = k; v < k + 3; ++v) {
                    const size_t i = g.indices[v];
                    if (i * 3 + 2 >= o.vertices.size()) break;
                    if (o.texturado) l.coordenada(o.coordTextura[i * 2], o.coordTextura[i * 2 + 1]);
                    l.vertice(o.vertices[i * 3], o.vertices[i * 3 + 1], o.vertices[i * 3 + 2]);
                }
                l.acabar();
            }
        }
        l.repor();
    }
    l.repor();
    l.cor(1, 1, 1);
}

// desenho/modelo3ds.cpp — the OpenGL side of the 3DS model: its textures and drawing with vertex arrays.
#include "modelo3ds.h"

#include <GL/gl.h>

#include <cstdio>

Model_3DS modeloCamiao;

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
    if (!visivel) return;
    glPushMatrix();
    glTranslatef(posicao[0], posicao[1], posicao[2]);
    glRotatef(rotacao[0], 1, 0, 0);
    glRotatef(rotacao[1], 0, 1, 0);
    glRotatef(rotacao[2], 0, 0, 1);
    glScalef(escala, escala, escala);
    for (const auto& objecto : objectos) {
        // Loading keeps one normal and one coordinate pair per vertex; an object edited out of that shape
        // is not drawn rather than read past.
        if (objecto.normais.size() != objecto.vertices.size() ||
            objecto.coordTextura.size() / 2 != objecto.vertices.size() / 3)
            continue;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, objecto.vertices.data());
        if (iluminado) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, objecto.normais.data());
        }
        if (objecto.texturado) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, objecto.coordTextura.data());
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        for (const auto& grupo : objecto.grupos) {
            if (grupo.indices.empty()) continue;
            // A group whose material the file never defined draws untextured.
            const bool comMaterial = grupo.material >= 0 && grupo.material < numMateriais();
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, comMaterial ? materiais[grupo.material].textura.textura : 0);
            glPushMatrix();
            glTranslatef(objecto.posicao[0], objecto.posicao[1], objecto.posicao[2]);
            glRotatef(objecto.rotacao[2], 0, 0, 1);
            glRotatef(objecto.rotacao[1], 0, 1, 0);
            glRotatef(objecto.rotacao[0], 1, 0, 0);
            glDrawElements(GL_TRIANGLES, grupo.numIndices(), GL_UNSIGNED_SHORT, grupo.indices.data());
            glPopMatrix();
        }
    }
    glPopMatrix();
}

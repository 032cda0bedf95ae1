// tools/recursos/escritor3ds.h — builds triangle meshes and writes them as an Autodesk 3DS file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One material: a diffuse colour and, optionally, a texture map file name (written as given).
struct Material3ds {
    std::string nome;
    uint8_t r = 255, g = 255, b = 255;
    std::string texturaMapa;  // empty: colour only
};

struct Vertice3ds {
    float x = 0, y = 0, z = 0;  // file axes: z up
    float u = 0, v = 0;
};

// One named mesh. Faces are triangles of vertex indices, counter-clockwise seen from outside; each face
// names the material it is painted with.
struct Objecto3ds {
    std::string nome;
    std::vector<Vertice3ds> vertices;
    struct Face {
        uint16_t a, b, c;
        int material;  // index into the file's material list
    };
    std::vector<Face> faces;
    bool comMapeamento = false;  // write the u, v of every vertex (a 0x4140 chunk)
};

// The chunks written: 0x4D4D main { 0x0002 version, 0x3D3D editor { 0x3D3E mesh version, 0xAFFF material
// { 0xA000 name, 0xA020 diffuse { 0x0011 bytes }, 0xA200 map { 0xA300 file } }..., 0x4000 object { name,
// 0x4100 mesh { 0x4110 vertices, 0x4140 mapping, 0x4120 faces { 0x4130 group per material } } }... } }.
// Throws std::invalid_argument for more than 65535 vertices or faces in one object, or a bad material index.
std::vector<uint8_t> codificar3ds(const std::vector<Material3ds>& materiais,
                                  const std::vector<Objecto3ds>& objectos);

#pragma once

#include "render/Gl.hpp"

namespace tb::render {

// A static triangle mesh of positions and normals.
struct Mesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertices = 0;
};

Mesh makeCube();                          // -1..1 on every axis
Mesh makeSphere(int slices, int stacks);  // radius 1
Mesh makeCylinder(int slices);            // radius 1, y from -0.5 to 0.5, open ends
void drawMesh(const Mesh& mesh);
void destroy(Mesh& mesh);

} // namespace tb::render

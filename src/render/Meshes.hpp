#pragma once

#include "render/Gl.hpp"
#include "render/GlState.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace tb::render {

struct FigureMesh;

// One copy of a mesh in the scene: where it goes and its colour.
struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
};

// A static indexed triangle mesh of positions and normals (attributes 0 and 1), drawn in
// copies whose model matrix (attributes 2 to 5) and colour (attribute 6) come from an
// instance buffer.
struct Mesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint instances = 0;
    GLsizei indices = 0;
};

Mesh makeCube();                          // -1..1 on every axis
Mesh makeSphere(int slices, int stacks);  // radius 1
Mesh makeCylinder(int slices);            // radius 1, y from -0.5 to 0.5, open ends
// Every copy in one draw.
void drawInstances(GlState& gl, const Mesh& mesh, const std::vector<Instance>& copies);

// A figure's skin: positions, normals, the two joints each corner follows and how much the
// second, and its paint (attributes 0 to 4); drawn once per figure with its joints' matrices.
Mesh makeSkin(const FigureMesh& skin);
void drawSkin(GlState& gl, const Mesh& mesh);
void destroy(Mesh& mesh);

} // namespace tb::render

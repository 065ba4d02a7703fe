/*
 * Builds the renderer's meshes, draws them and frees them. The cube, sphere and cylinder are
 * listed as loose triangle corners, which upload merges into indexed buffers with an instance
 * buffer beside them; a skin arrives already indexed and gets no instance buffer. Drawing binds
 * the mesh's vertex array through GlState, which also counts the call and its triangles. The
 * vertex array remembers the attribute layout, so a draw needs only that one binding.
 */
#include "render/Meshes.hpp"

#include "render/FigureMesh.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

namespace tb::render {

namespace {

// The normal must stay straight after the position: upload gives its offset as the size of one
// vec3.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// A mesh's vertex and index buffers filled, its vertex array bound for the attributes to follow.
template <class V>
Mesh buffers(const std::vector<V>& vertices, const std::vector<GLushort>& indices)
{
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // Bound before the index buffer, because the vertex array records that binding. The vertex
    // buffer stays bound on return, and the caller's attribute pointers take it as their source.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);
    m.indices = static_cast<GLsizei>(indices.size());
    return m;
}

// The triangles' corners shared where they coincide, so each vertex is shaded once a copy.
Mesh upload(const std::vector<Vertex>& corners)
{
    std::vector<Vertex> vertices;
    std::vector<GLushort> indices;
    // Keyed by position and normal together, so hard edges survive: a cube's 36 corners become 24
    // vertices, three at each corner of the cube. Corners that differ by rounding stay separate.
    // Indices are 16-bit, so a mesh may have at most 65536 distinct vertices.
    std::map<std::array<float, 6>, GLushort> seen;
    for (const Vertex& c : corners) {
        const std::array<float, 6> key{c.position.x, c.position.y, c.position.z, c.normal.x, c.normal.y, c.normal.z};
        // For a corner already seen, emplace keeps the old index; for a new one, the index is the
        // place push_back is about to fill.
        auto [it, added] = seen.emplace(key, static_cast<GLushort>(vertices.size()));
        if (added)
            vertices.push_back(c);
        indices.push_back(it->second);
    }
    Mesh m = buffers(vertices, indices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(sizeof(glm::vec3)));
    glGenBuffers(1, &m.instances);
    // The pointers set from here on read the instance buffer, while attributes 0 and 1 keep the
    // vertex buffer they were set with.
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    for (GLuint column = 0; column < 5; ++column) {
        // Four columns of the model matrix, then the colour.
        const GLuint location = 2 + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
        // Steps once per copy instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return m;
}

// Counter-clockwise seen from outside.
void triangle(std::vector<Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc)
{
    out.push_back({a, na});
    out.push_back({b, nb});
    out.push_back({c, nc});
}

} // namespace

Mesh makeCube()
{
    std::vector<Vertex> v;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), w(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            w[(axis + 2) % 3] = 1.0f;
            // Keeps u cross w pointing along n. On the negative faces the unswapped pair would
            // wind the triangles clockwise seen from outside.
            if (sign < 0.0f)
                std::swap(u, w);
            const glm::vec3 a = n - u - w, b = n + u - w, c = n + u + w, d = n - u + w;
            triangle(v, a, b, c, n, n, n);
            triangle(v, a, c, d, n, n, n);
        }
    return upload(v);
}

Mesh makeSphere(int slices, int stacks)
{
    const float pi = std::numbers::pi_v<float>;
    const auto point = [&](int i, int j) {
        const float theta = pi * static_cast<float>(j) / static_cast<float>(stacks); // from the top
        const float phi = 2.0f * pi * static_cast<float>(i) / static_cast<float>(slices);
        // The minus on z makes growing phi run to the right seen from outside, which the winding
        // of a, b, c, d relies on. At radius 1 a point is also its own normal.
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
    };
    std::vector<Vertex> v;
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const glm::vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
            // In the top row a and d are both the pole, and in the bottom row b and c are, so the
            // triangle using both would have no area. With 8 slices and 6 stacks, 80 triangles
            // remain.
            if (j > 0)
                triangle(v, a, b, d, a, b, d);
            if (j < stacks - 1)
                triangle(v, b, c, d, b, c, d);
        }
    return upload(v);
}

Mesh makeCylinder(int slices)
{
    const float pi = std::numbers::pi_v<float>;
    std::vector<Vertex> v;
    for (int i = 0; i < slices; ++i) {
        const float p0 = 2.0f * pi * static_cast<float>(i) / static_cast<float>(slices);
        const float p1 = 2.0f * pi * static_cast<float>(i + 1) / static_cast<float>(slices);
        // Normals lie flat and are shared by neighbouring slices, so the side shades as round.
        // They double as the ring points at radius 1.
        const glm::vec3 n0(std::cos(p0), 0.0f, -std::sin(p0)), n1(std::cos(p1), 0.0f, -std::sin(p1));
        const glm::vec3 top(0.0f, 0.5f, 0.0f);
        triangle(v, n0 - top, n1 - top, n1 + top, n0, n1, n1);
        triangle(v, n0 - top, n1 + top, n0 + top, n0, n1, n0);
    }
    return upload(v);
}

// Needs a mesh made by upload, since a skin has no instance buffer to fill.
void drawInstances(GlState& gl, const Mesh& mesh, const std::vector<Instance>& copies)
{
    if (copies.empty())
        return;
    gl.vertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    // New storage on every call lets the same mesh be drawn several times a frame with different
    // copies; the buffer's name is unchanged, so the attribute pointers still hold.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copies.size() * sizeof(Instance)), copies.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(copies.size()));
    // Widened before multiplying: a cube's 12 triangles in 100 copies count as 1200.
    gl.drew(static_cast<long>(mesh.indices / 3) * static_cast<long>(copies.size()));
}

Mesh makeSkin(const FigureMesh& skin)
{
    Mesh m = buffers(skin.vertices, skin.indices);
    const auto stride = static_cast<GLsizei>(sizeof(SkinVertex));
    // Sizes are counts of floats and must match the fields of SkinVertex; the offsets follow the
    // struct by themselves.
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(SkinVertex, position));
    attribute(1, 3, offsetof(SkinVertex, normal));
    attribute(2, 2, offsetof(SkinVertex, joints));
    attribute(3, 1, offsetof(SkinVertex, weight));
    attribute(4, 1, offsetof(SkinVertex, paint));
    glBindVertexArray(0);
    return m;
}

// Sets no program or uniforms, so the figure's joint matrices and palette must be in place before
// the call.
void drawSkin(GlState& gl, const Mesh& mesh)
{
    gl.vertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr);
    gl.drew(static_cast<long>(mesh.indices / 3));
}

// Names of 0 are skipped, as for a skin's instance buffer, and the reset makes a second call
// harmless. A copy of the Mesh would still hold the deleted names.
void destroy(Mesh& mesh)
{
    if (mesh.vbo)
        glDeleteBuffers(1, &mesh.vbo);
    if (mesh.instances)
        glDeleteBuffers(1, &mesh.instances);
    if (mesh.ibo)
        glDeleteBuffers(1, &mesh.ibo);
    if (mesh.vao)
        glDeleteVertexArrays(1, &mesh.vao);
    mesh = {};
}

} // namespace tb::render

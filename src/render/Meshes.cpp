#include "render/Meshes.hpp"

#include <glm/glm.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace tb::render {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

Mesh upload(const std::vector<Vertex>& vertices)
{
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(sizeof(glm::vec3)));
    glBindVertexArray(0);
    m.vertices = static_cast<GLsizei>(vertices.size());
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
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
    };
    std::vector<Vertex> v;
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const glm::vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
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
        const glm::vec3 n0(std::cos(p0), 0.0f, -std::sin(p0)), n1(std::cos(p1), 0.0f, -std::sin(p1));
        const glm::vec3 top(0.0f, 0.5f, 0.0f);
        triangle(v, n0 - top, n1 - top, n1 + top, n0, n1, n1);
        triangle(v, n0 - top, n1 + top, n0 + top, n0, n1, n0);
    }
    return upload(v);
}

void drawMesh(const Mesh& mesh)
{
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertices);
}

void destroy(Mesh& mesh)
{
    if (mesh.vbo)
        glDeleteBuffers(1, &mesh.vbo);
    if (mesh.vao)
        glDeleteVertexArrays(1, &mesh.vao);
    mesh = {};
}

} // namespace tb::render

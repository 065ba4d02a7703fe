#include "render/Renderer.hpp"

#include "render/Flat.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"
#include "render/Lights.hpp"
#include "render/Meshes.hpp"
#include "render/SceneDraw.hpp"
#include "render/ShaderProgram.hpp"
#include "render/TextFont.hpp"
#include "render/UiDrawer.hpp"

#include "platform/Scene.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Canvas.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

namespace {

using render::Mesh;

// Lit solids under the arena's lights: a key light from above, a fill from the camera's side,
// sky and floor bounce, a rim on the edges, the ring brighter than the hall around it, and
// a little haze in the distance.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vColour = aColour;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColour;
uniform vec3 uLightDirection;
uniform vec3 uEye;
uniform vec3 uHaze;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    vec3 toEye = normalize(uEye - vWorld);
    float key = max(dot(n, toLight), 0.0);
    float fill = max(dot(n, normalize(vec3(toEye.x, 0.35, toEye.z))), 0.0);
    vec3 ambient = mix(vec3(0.16, 0.14, 0.13), vec3(0.30, 0.32, 0.38), 0.5 + 0.5 * n.y);
    float spot = 1.0 - smoothstep(4.5, 13.0, length(vWorld.xz));
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = edge * edge * edge * 0.22;
    float h = max(dot(n, normalize(toLight + toEye)), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
    float shine = h8 * h8 * h8 * 0.16; // h to the 24th
    vec3 lit = vColour.rgb * (ambient + (0.7 + 0.3 * spot) * 0.85 * key + 0.25 * fill)
             + vec3(shine + rim) * (0.35 + 0.65 * spot);
    float haze = clamp((distance(vWorld, uEye) - 24.0) / 60.0, 0.0, 0.45);
    fragColour = vec4(mix(lit, uHaze, haze), vColour.a);
}
)";

// Flat triangles: UI, text, pictures, shadows and particles. `aKind` picks the look of the
// fragment (see render::Kind).
constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aKind;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColour;
out float vKind;
void main() {
    vUv = aUv;
    vColour = aColour;
    vKind = aKind;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColour;
in float vKind;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
    if (vKind > 0.5 && vKind < 1.5) {
        c.a *= texture(uAtlas, vUv).r;
    } else if (vKind > 1.5 && vKind < 2.5) {
        float r = length(vUv);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.6;
    } else if (vKind > 2.5 && vKind < 3.5) {
        float s = fract((gl_FragCoord.x + gl_FragCoord.y) / 24.0);
        c.rgb *= s < 0.5 ? 1.0 : 0.85;
    } else if (vKind > 3.5 && vKind < 4.5) {
        vec2 cell = floor(gl_FragCoord.xy / 16.0);
        c.rgb *= mod(cell.x + cell.y, 2.0) < 1.0 ? 1.0 : 0.88;
    } else if (vKind > 4.5) {
        float r = length(vUv * 2.0 - 1.0);
        float edge = max(fwidth(r), 1e-4);
        c.a *= clamp((1.0 - r) / edge, 0.0, 1.0);
        if (vKind < 5.5)
            c.rgb *= 1.0 - 0.25 * smoothstep(0.7, 0.75, r);
        else if (vKind > 6.5)
            c.a *= clamp((r - 0.62) / edge, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColour = c;
}
)";

} // namespace

struct Renderer::Impl {
    std::string error;
    render::GlState gl;
    render::ShaderProgram lit, flat;
    GLint litViewProjection = -1, litLight = -1, litEye = -1, litHaze = -1;
    GLint flatMatrix = -1, flatAtlas = -1;
    Mesh cube, sphere, cap, cylinder;
    GLuint flatVao = 0, flatVbo = 0;
    render::FlatBatch batch;
    render::TextFont font;
    render::SceneDraw world;
    render::UiDrawer ui{font};

    Impl()
    {
        const std::string header = render::ShaderProgram::headerForContext();
        if (!lit.build(header, kLitVertex, kLitFragment, error) || !flat.build(header, kFlatVertex, kFlatFragment, error))
            return;
        litViewProjection = lit.uniform("uViewProjection");
        litLight = lit.uniform("uLightDirection");
        litEye = lit.uniform("uEye");
        litHaze = lit.uniform("uHaze");
        flatMatrix = flat.uniform("uMatrix");
        flatAtlas = flat.uniform("uAtlas");

        cube = render::makeCube();
        sphere = render::makeSphere(16, 10);
        cap = render::makeSphere(10, 6); // small on screen, half inside the next limb
        cylinder = render::makeCylinder(16);

        glGenVertexArrays(1, &flatVao);
        glGenBuffers(1, &flatVbo);
        glBindVertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
        using render::FlatVertex;
        const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FlatVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FlatVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FlatVertex, colour)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FlatVertex, kind)));
        glBindVertexArray(0);

        if (!font.load(error))
            error = "font: " + error; // text is left out; everything else still draws
        // The atlas is the flat shader's only texture, on unit 0 for good.
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(flat.id());
        glUniform1i(flatAtlas, 0);
        glUseProgram(0);
        gl.forget(); // from here every state change goes through the cache
    }

    ~Impl()
    {
        render::destroy(cube);
        render::destroy(sphere);
        render::destroy(cap);
        render::destroy(cylinder);
        if (flatVbo) glDeleteBuffers(1, &flatVbo);
        if (flatVao) glDeleteVertexArrays(1, &flatVao);
    }

    bool ok() const { return lit.id() && flat.id(); }

    void drawSolids(const render::Solids& solids)
    {
        render::drawInstances(gl, cube, solids.cubes);
        render::drawInstances(gl, sphere, solids.spheres[render::Fine]);
        render::drawInstances(gl, cap, solids.caps[render::Fine]);
        render::drawInstances(gl, cylinder, solids.cylinders[render::Fine]);
    }

    void scene3d(Scene& scene, const Camera& camera, int width, int height)
    {
        world.build(scene, camera, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));

        gl.depthTest(true);
        gl.depthFunc(GL_LEQUAL);
        gl.cullFaces(true);
        gl.cullFace(GL_BACK);
        gl.blending(false);
        gl.program(lit.id());
        glUniformMatrix4fv(litViewProjection, 1, GL_FALSE, glm::value_ptr(world.view.viewProjection));
        const glm::vec3 light = -glm::normalize(render::kLightFrom);
        glUniform3fv(litLight, 1, glm::value_ptr(light));
        glUniform3fv(litEye, 1, glm::value_ptr(world.view.eye));
        glUniform3fv(litHaze, 1, glm::value_ptr(render::kHaze));
        drawSolids(world.arena);
        drawSolids(world.figures);

        // Shadows and particles blend over the solids without writing depth.
        gl.cullFaces(false);
        gl.blending(true);
        gl.blendOver();
        gl.depthWrite(false);
        flush(world.blended, world.view.viewProjection);
        gl.depthWrite(true);
    }

    void flush(const render::FlatBatch& flats, const glm::mat4& matrix)
    {
        if (flats.empty())
            return;
        gl.program(flat.id());
        glUniformMatrix4fv(flatMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
        gl.texture(font.texture());
        gl.vertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
        const auto& v = flats.vertices;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(render::FlatVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    }

    // Flat triangles over everything, in pixels or reference units.
    void overlay()
    {
        gl.depthTest(false);
        gl.cullFaces(false);
        gl.blending(true);
        gl.blendOver();
    }

    void draw(Scene& scene, int width, int height)
    {
        if (!ok() || width <= 0 || height <= 0)
            return;
        gl.viewport(0, 0, width, height);
        gl.scissor(false);
        gl.depthWrite(true);
        glClearColor(render::kHaze.r, render::kHaze.g, render::kHaze.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        Camera* camera = Camera::active(scene);
        if (!camera)
            camera = Camera::main(scene);
        if (camera)
            scene3d(scene, *camera, width, height);
        batch.clear();
        if (ui.canvases(scene, batch)) {
            overlay();
            const glm::vec2 size = Canvas::referenceSize({width, height});
            flush(batch, glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
        }
    }

    void panel(std::string_view lines, int width, int height)
    {
        if (!ok() || width <= 0 || height <= 0)
            return;
        gl.viewport(0, 0, width, height);
        batch.clear();
        ui.panel(lines, height, batch);
        overlay();
        flush(batch, glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::ok() const { return impl_->ok(); }
const std::string& Renderer::error() const { return impl_->error; }
void Renderer::draw(Scene& scene, int widthPixels, int heightPixels) { impl_->draw(scene, widthPixels, heightPixels); }
void Renderer::drawPanel(std::string_view lines, int widthPixels, int heightPixels)
{
    impl_->panel(lines, widthPixels, heightPixels);
}

} // namespace tb

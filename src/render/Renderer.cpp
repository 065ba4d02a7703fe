#include "render/Renderer.hpp"

#include "render/Flat.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"
#include "render/Lights.hpp"
#include "render/Meshes.hpp"
#include "render/OffscreenTarget.hpp"
#include "render/SceneDraw.hpp"
#include "render/ShaderProgram.hpp"
#include "render/ShapeImages.hpp"
#include "render/TextFont.hpp"
#include "render/UiDrawer.hpp"

#include "platform/Scene.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Canvas.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

namespace {

using render::Mesh;

// The round meshes at each detail: the balls' slices and stacks, the limbs' rounded ends
// (small on screen, half inside the next limb), the tubes' slices.
constexpr std::array<glm::ivec2, render::DetailCount> kSphereCuts{glm::ivec2(16, 10), glm::ivec2(12, 7), glm::ivec2(8, 5)};
constexpr std::array<glm::ivec2, render::DetailCount> kCapCuts{glm::ivec2(10, 6), glm::ivec2(8, 5), glm::ivec2(6, 4)};
// Index 0 is the finest: its ball has 288 triangles and its tube 32, against 64 and 16 at index 2.
constexpr std::array<int, render::DetailCount> kTubeSlices{16, 12, 8};

// Solids under the arena's lights: a key light from above, a fill from the camera's side,
// sky and floor bounce, a rim on the edges, the ring brighter than the hall around it, and
// a little haze in the distance. The figures' skins, and the small pieces they hold, are lit
// by it per vertex; the hall by its fixed lights (kFixedLight), the ring's mat with its sheen.
constexpr const char* kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uEye;
uniform vec3 uHaze;
vec4 shade(vec3 normal, vec3 world, vec4 colour) {
    vec3 n = normalize(normal);
    vec3 toLight = -uLightDirection;
    vec3 toEye = normalize(uEye - world);
    float key = max(dot(n, toLight), 0.0);
    float fill = max(dot(n, normalize(vec3(toEye.x, 0.35, toEye.z))), 0.0);
    vec3 ambient = mix(vec3(0.16, 0.14, 0.13), vec3(0.30, 0.32, 0.38), 0.5 + 0.5 * n.y);
    float spot = 1.0 - smoothstep(4.5, 13.0, length(world.xz));
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = edge * edge * edge * 0.22;
    float h = max(dot(n, normalize(toLight + toEye)), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
    float shine = h8 * h8 * h8 * 0.16; // h to the 24th
    vec3 lit = colour.rgb * (ambient + (0.7 + 0.3 * spot) * 0.85 * key + 0.25 * fill)
             + vec3(shine + rim) * (0.35 + 0.65 * spot);
    float haze = clamp((distance(world, uEye) - 24.0) / 60.0, 0.0, 0.45);
    return vec4(mix(lit, uHaze, haze), colour.a);
}
)";

// Every lit mesh's corners and the camera.
constexpr const char* kMeshCorners = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
)";

// The copies of a mesh: the model matrix and colour per copy.
constexpr const char* kInstanced = R"(
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
)";

// Needs both kInstanced and kLighting ahead of it, because shade runs here, once a vertex, and
// just the finished colour is interpolated.
constexpr const char* kVertexLitVertex = R"(
out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vColour = shade(mat3(model) * aNormal, world.xyz, aColour);
    gl_Position = uViewProjection * world;
}
)";

// The hall's fixed lights, worked out per vertex for what the eye's place does not change:
// the key light, a fill from the side the fight is watched from, sky and floor bounce and the
// pool of light round the ring; only the haze follows the eye.
constexpr const char* kFixedLight = R"(
uniform vec3 uLightDirection;
uniform vec3 uEye;
uniform vec3 uHaze;
float poolOfLight(vec3 world) { return 1.0 - smoothstep(4.5, 13.0, length(world.xz)); }
vec4 fixedLight(vec3 n, vec3 world, vec4 colour) {
    float key = max(dot(n, -uLightDirection), 0.0);
    float fill = max(dot(n, vec3(-0.25, 0.35, -0.9)), 0.0);
    vec3 ambient = mix(vec3(0.16, 0.14, 0.13), vec3(0.30, 0.32, 0.38), 0.5 + 0.5 * n.y);
    vec3 lit = colour.rgb * (ambient + (0.7 + 0.3 * poolOfLight(world)) * 0.85 * key + 0.25 * fill);
    float haze = clamp((distance(world, uEye) - 24.0) / 60.0, 0.0, 0.45);
    return vec4(mix(lit, uHaze, haze), colour.a);
}
)";

constexpr const char* kFixedLitVertex = R"(
out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vColour = fixedLight(normalize(mat3(model) * aNormal), world.xyz, aColour);
    gl_Position = uViewProjection * world;
}
)";

// A figure's skin: each corner follows two joints of the pose, blended, and wears its paint
// from the figure's palette; lit per vertex.
constexpr const char* kSkinnedVertex = R"(
layout(location = 2) in vec2 aJoints;
layout(location = 3) in float aWeight;
layout(location = 4) in float aPaint;
uniform mat4 uJoints[JOINTS];
uniform vec4 uPalette[PAINTS];
out vec4 vColour;
void main() {
    mat4 model = uJoints[int(aJoints.x)] * (1.0 - aWeight) + uJoints[int(aJoints.y)] * aWeight;
    vec4 world = model * vec4(aPosition, 1.0);
    vColour = shade(mat3(model) * aNormal, world.xyz, uPalette[int(aPaint)]);
    gl_Position = uViewProjection * world;
}
)";

// The ring's mat: the fixed light per vertex, and per pixel only its sheen, the lamps' shine
// and the glancing rim that follow the eye.
constexpr const char* kSheenVertex = R"(
out vec4 vColour;
out vec3 vNormal;
out vec3 vWorld;
out float vPool;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = normalize(mat3(model) * aNormal);
    vWorld = world.xyz;
    vPool = poolOfLight(world.xyz);
    vColour = fixedLight(vNormal, world.xyz, aColour);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kSheenFragment = R"(
uniform vec3 uLightDirection;
uniform vec3 uEye;
in vec4 vColour;
in vec3 vNormal;
in vec3 vWorld;
in float vPool;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float h = max(dot(n, normalize(toEye - uLightDirection)), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
    float shine = h8 * h8 * h8 * 0.16 + edge * edge * edge * 0.22; // h to the 24th, and the rim
    fragColour = vec4(vColour.rgb + vec3(shine) * (0.35 + 0.65 * vPool), vColour.a);
}
)";

constexpr const char* kVertexLitFragment = R"(
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// A lit program and where its uniforms are.
struct LitProgram {
    render::ShaderProgram program;
    // GL ignores a uniform set at location -1, so a name the compiler dropped does no harm.
    GLint viewProjection = -1, light = -1, eye = -1, haze = -1;

    bool build(const std::string& header, const std::string& vertex, const std::string& fragment, std::string& error)
    {
        if (!program.build(header, vertex, fragment, error))
            return false;
        // Locations belong to a linked program, so they are looked up after a successful build.
        viewProjection = program.uniform("uViewProjection");
        light = program.uniform("uLightDirection");
        eye = program.uniform("uEye");
        haze = program.uniform("uHaze");
        return true;
    }

    void use(render::GlState& gl, const render::SceneDraw::View& view) const
    {
        // glUniform calls write to the program in use, so this comes first.
        gl.program(program.id());
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        // kLightFrom points at the light while the shader takes the way the light travels: a light
        // straight above, (0, 1, 0), is sent as (0, -1, 0).
        const glm::vec3 towards = -glm::normalize(render::kLightFrom);
        glUniform3fv(light, 1, glm::value_ptr(towards));
        glUniform3fv(eye, 1, glm::value_ptr(view.eye));
        glUniform3fv(haze, 1, glm::value_ptr(render::kHaze));
    }
};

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
uniform sampler2D uShapes;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
    if (vKind > 0.5 && vKind < 1.5) {
        c.a *= texture(uAtlas, vUv).r;
    } else if (vKind > 2.5 && vKind < 3.5) {
        float s = fract((gl_FragCoord.x + gl_FragCoord.y) / 24.0);
        c.rgb *= s < 0.5 ? 1.0 : 0.85;
    } else if (vKind > 3.5 && vKind < 4.5) {
        vec2 cell = floor(gl_FragCoord.xy / 16.0);
        c.rgb *= mod(cell.x + cell.y, 2.0) < 1.0 ? 1.0 : 0.88;
    } else if (vKind > 1.5) {
        // The round looks from their prepared images: the blob's uv runs -1..1, the others' 0..1.
        bool blob = vKind < 2.5;
        vec2 uv = clamp(blob ? vUv * 0.5 + 0.5 : vUv, 0.0, 1.0);
        float cell = blob ? 0.0 : floor(vKind + 0.5) - 4.0;
        vec2 look = texture(uShapes, vec2((uv.x + cell) / CELLS, uv.y)).rg;
        c.a *= look.r * (blob ? BLOB_PEAK : 1.0);
        c.rgb *= look.g;
    }
    fragColour = c;
}
)";

} // namespace

struct Renderer::Impl {
    std::string error;
    render::GlState gl;
    LitProgram sheenLit, vertexLit, fixedLit, skinnedLit;
    GLint skinJoints = -1, skinPalette = -1;
    std::array<Mesh, render::DetailCount> skins;
    render::ShaderProgram flat;
    GLint flatMatrix = -1, flatAtlas = -1;
    Mesh cube;
    std::array<Mesh, render::DetailCount> spheres, caps, cylinders;
    GLuint flatVao = 0, flatVbo = 0;
    GLuint shapes = 0; // the round looks' images
    render::FlatBatch batch;
    render::FlatBatch uiOpaque, uiBlended; // the UI's batch split to draw its opaque part unblended
    render::TextFont font;
    render::SceneDraw world;
    render::UiDrawer ui{font};
    render::OffscreenTarget scaled;
    float resolutionScale = 1.0f;
    int spectators = 0; // drawn in the last frame

    Impl()
    {
        const std::string header = render::ShaderProgram::headerForContext();
        const std::string instanced = std::string(kMeshCorners) + kInstanced;
        const std::string lit = instanced + kLighting;
        const std::string fixed = instanced + kFixedLight;
        if (!sheenLit.build(header, fixed + kSheenVertex, kSheenFragment, error) ||
            !vertexLit.build(header, lit + kVertexLitVertex, kVertexLitFragment, error) ||
            !fixedLit.build(header, fixed + kFixedLitVertex, kVertexLitFragment, error) ||
            !flat.build(header, kFlatVertex,
                        "#define CELLS " + std::to_string(render::ShapeImages::kCells) + ".0\n#define BLOB_PEAK " +
                            std::to_string(render::ShapeImages::kBlobPeak) + "\n" + kFlatFragment,
                        error))
            return;
        const std::string skinSizes = "#define JOINTS " + std::to_string(kJointCount) + "\n#define PAINTS " +
                                      std::to_string(static_cast<int>(render::PaintCount)) + "\n";
        if (!skinnedLit.build(header, skinSizes + kMeshCorners + kLighting + kSkinnedVertex, kVertexLitFragment, error))
            return;
        skinJoints = skinnedLit.program.uniform("uJoints");
        skinPalette = skinnedLit.program.uniform("uPalette");
        flatMatrix = flat.uniform("uMatrix");
        flatAtlas = flat.uniform("uAtlas");

        cube = render::makeCube();
        for (std::size_t d = 0; d < render::DetailCount; ++d) {
            skins[d] = render::makeSkin(render::FigureMesh::build(static_cast<render::Detail>(d)));
            spheres[d] = render::makeSphere(kSphereCuts[d].x, kSphereCuts[d].y);
            caps[d] = render::makeSphere(kCapCuts[d].x, kCapCuts[d].y);
            cylinders[d] = render::makeCylinder(kTubeSlices[d]);
        }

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
        // The round looks' images on unit 1 for good, with their smaller copies for small shapes;
        // the font atlas on unit 0.
        const render::ShapeImages images = render::ShapeImages::bake();
        glActiveTexture(GL_TEXTURE1);
        glGenTextures(1, &shapes);
        glBindTexture(GL_TEXTURE_2D, shapes);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, images.width, images.height, 0, GL_RG, GL_UNSIGNED_BYTE, images.pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(flat.id());
        glUniform1i(flatAtlas, 0);
        glUniform1i(flat.uniform("uShapes"), 1);
        glUseProgram(0);
        gl.forget(); // from here every state change goes through the cache
    }

    ~Impl()
    {
        render::destroy(cube);
        for (auto* meshes : {&skins, &spheres, &caps, &cylinders})
            for (Mesh& m : *meshes)
                render::destroy(m);
        if (shapes) glDeleteTextures(1, &shapes);
        if (flatVbo) glDeleteBuffers(1, &flatVbo);
        if (flatVao) glDeleteVertexArrays(1, &flatVao);
    }

    bool ok() const { return sheenLit.program.id() && vertexLit.program.id() && fixedLit.program.id() && skinnedLit.program.id() && flat.id(); }

    // In the order they were added, the boxes last (the floor is the arena's last box).
    void drawSolids(const render::Solids& solids)
    {
        // One instanced call for each mesh that has copies; empty lists return at once.
        for (std::size_t d = 0; d < render::DetailCount; ++d) {
            render::drawInstances(gl, spheres[d], solids.spheres[d]);
            render::drawInstances(gl, caps[d], solids.caps[d]);
            render::drawInstances(gl, cylinders[d], solids.cylinders[d]);
        }
        render::drawInstances(gl, cube, solids.cubes);
    }

    void scene3d(Scene& scene, const Camera& camera, int width, int height)
    {
        world.build(scene, camera, width, height);
        spectators = world.spectators;

        gl.depthTest(true);
        gl.depthFunc(GL_LEQUAL);
        gl.cullFaces(true);
        gl.cullFace(GL_BACK);
        gl.blending(false);
        // Front to back, so that hidden pixels fail the depth test before they are shaded:
        // the figures (nearest first), what they hold, the ring's mat, then the hall with its
        // floor last.
        skinnedLit.use(gl, world.view);
        for (const render::SkinnedFigure& f : world.skinned) {
            glUniformMatrix4fv(skinJoints, static_cast<GLsizei>(kJointCount), GL_FALSE, glm::value_ptr(f.joints[0]));
            glUniform4fv(skinPalette, static_cast<GLsizei>(render::PaintCount), glm::value_ptr(f.palette[0]));
            render::drawSkin(gl, skins[f.detail]);
        }
        vertexLit.use(gl, world.view);
        drawSolids(world.figures);
        sheenLit.use(gl, world.view);
        drawSolids(world.sheen);
        fixedLit.use(gl, world.view);
        drawSolids(world.arena);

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
        gl.drew(static_cast<long>(v.size() / 3));
    }

    // Flat triangles over everything, in pixels or reference units.
    void overlay()
    {
        // Without the depth test, later triangles in the batch simply cover earlier ones.
        gl.depthTest(false);
        gl.cullFaces(false);
        gl.blending(true);
        gl.blendOver();
    }

    void draw(Scene& scene, int width, int height)
    {
        gl.clearCounts();
        spectators = 0;
        if (!ok() || width <= 0 || height <= 0)
            return;
        gl.scissor(false);
        gl.depthWrite(true);
        glClearColor(render::kHaze.r, render::kHaze.g, render::kHaze.b, 1.0f);

        Camera* camera = Camera::active(scene);
        if (!camera)
            camera = Camera::main(scene);
        const glm::ivec2 screen{width, height};
        const glm::ivec2 view = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * resolutionScale)), glm::ivec2(1));
        if (camera && view != screen && scaled.bind(gl, view)) {
            gl.viewport(0, 0, view.x, view.y);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene3d(scene, *camera, view.x, view.y);
            scaled.present(gl, screen);
            gl.viewport(0, 0, width, height);
        } else {
            gl.viewport(0, 0, width, height);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (camera)
                scene3d(scene, *camera, width, height);
        }
        batch.clear();
        if (ui.canvases(scene, batch)) {
            // The opaque part of the UI without blending, nearest first; then the rest blends
            // over it, the depth test keeping the order the canvases were painted in.
            render::splitByCover(batch, uiOpaque, uiBlended);
            const glm::vec2 size = Canvas::referenceSize({width, height});
            // A vertex's z is its depth in the UI's projection: 1 nearest, -1 farthest.
            const glm::mat4 canvas = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
            glClear(GL_DEPTH_BUFFER_BIT);
            gl.cullFaces(false);
            gl.depthTest(true);
            gl.depthFunc(GL_LESS);
            gl.blending(false);
            flush(uiOpaque, canvas);
            gl.blending(true);
            gl.blendOver();
            gl.depthWrite(false);
            flush(uiBlended, canvas);
            gl.depthWrite(true);
        }
    }

    void panel(std::string_view lines, int width, int height)
    {
        if (!ok() || width <= 0 || height <= 0)
            return;
        // Sets its own viewport and clears nothing, so the panel lies over what is already there;
        // call it after draw.
        gl.viewport(0, 0, width, height);
        batch.clear();
        ui.panel(lines, height, batch);
        overlay();
        // One unit is one pixel here, unlike the canvases.
        flush(batch, glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Renderer::~Renderer() = default;

bool Renderer::ok() const { return impl_->ok(); }
const std::string& Renderer::error() const { return impl_->error; }
void Renderer::draw(Scene& scene, int widthPixels, int heightPixels) { impl_->draw(scene, widthPixels, heightPixels); }
Renderer::Counts Renderer::lastFrame() const
{
    const render::DrawCounts& c = impl_->gl.counts();
    return {c.drawCalls, c.triangles, impl_->spectators};
}
void Renderer::setResolutionScale(float share) { impl_->resolutionScale = std::clamp(share, 0.25f, 1.0f); }
void Renderer::drawPanel(std::string_view lines, int widthPixels, int heightPixels)
{
    impl_->panel(lines, widthPixels, heightPixels);
}

} // namespace tb

#include "render/Renderer.hpp"

#include "render/Flat.hpp"
#include "render/Gl.hpp"
#include "render/Looks.hpp"
#include "render/Meshes.hpp"
#include "render/Pictures.hpp"
#include "render/TextFont.hpp"

#include "content/MirrorCostume.hpp"
#include "content/PlayerMark.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/AnimClip.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/Pose.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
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

using render::FlatBatch;
using render::has;
using render::lower;

constexpr glm::vec3 kHaze{0.05f, 0.05f, 0.08f};
constexpr glm::vec3 kFloorColour{0.2f, 0.19f, 0.22f};
constexpr float kFloorHalfSize = 120.0f;
constexpr glm::vec3 kLightFrom{0.35f, 1.0f, 0.45f}; // towards the arena's lights
constexpr float kOverlayTextPixels = 20.0f;         // the frame-time panel's text at 720 lines
constexpr float kShadowAlpha = 0.55f;
constexpr float kHeldScale = 0.94f; // a held button's face, of its size
constexpr float kHeldShade = 0.7f;  // and of its colour

// The pieces of the arena, known by what they are called: the scene's content carries no
// meshes. A piece with a box collider is drawn in its box; the ropes and the weapons in a
// fighter's hands have none and take the size given here (their object's local frame).
enum class Model { Block, Ring, Post, Rope, Hammer, Chair, Table, Stair };
struct PieceLook {
    std::string_view keyword;
    Model model;
    glm::vec3 colour;
    glm::vec3 halfExtents; // without a collider; zero: not drawn without one
};
constexpr PieceLook kPieces[] = {
    {"rope", Model::Rope, {0.85f, 0.12f, 0.12f}, {0.025f, 0.025f, 3.0f}},
    {"post", Model::Post, {0.78f, 0.78f, 0.82f}, {}},
    {"hammer", Model::Hammer, {0.5f, 0.52f, 0.56f}, {0.35f, 0.05f, 0.08f}},
    {"chair", Model::Chair, {0.6f, 0.63f, 0.68f}, {0.22f, 0.45f, 0.22f}},
    {"table", Model::Table, {0.58f, 0.38f, 0.2f}, {0.6f, 0.4f, 0.35f}},
    {"stair", Model::Stair, {0.42f, 0.44f, 0.5f}, {0.5f, 0.3f, 0.35f}},
    {"ring", Model::Ring, {0.16f, 0.27f, 0.6f}, {}},
    {"car", Model::Block, {0.8f, 0.15f, 0.1f}, {}},
};

const PieceLook* pieceOf(const Object& o)
{
    const std::string n = lower(o.name()) + " " + lower(o.tag());
    for (const PieceLook& piece : kPieces)
        if (has(n, piece.keyword))
            return &piece;
    return nullptr;
}

// How a figure is dressed: a wrestler in trunks and boots in the roster's colours and build,
// anyone else (the crowd) in a shirt and trousers of their own.
struct Dress {
    glm::vec3 skin, hair, torso, upperLegs, lowerLegs, boots, trim;
    float height = 1.0f, width = 1.0f;
    bool taped = false; // knee pads, wrist tape and boot tops in the trim
};

Dress dressOf(const Object& o)
{
    if (const roster::Wrestler* w = render::wrestlerOfFigure(o.name())) {
        const MirrorCostume* worn = o.get<MirrorCostume>();
        const render::WrestlerLook look = render::lookOf(*w, worn ? worn->costume() : roster::kOwnCostume);
        return {look.skin, look.hair, look.skin, look.costume, look.skin, look.costume * 0.45f, look.trim,
                look.height, look.width, true};
    }
    const glm::vec3 own = render::hashedColour(o.name());
    const glm::vec3 skin = glm::mix(glm::vec3(0.85f, 0.64f, 0.5f), glm::vec3(0.45f, 0.3f, 0.2f), own.b);
    const glm::vec3 trousers = glm::mix(glm::vec3(0.15f, 0.17f, 0.25f), own, 0.2f);
    return {skin, own * 0.3f, own, trousers, trousers, glm::vec3(0.12f), own, 1.0f, 1.0f, false};
}

// The skeleton's proportions: each joint's place in its parent's frame at rest (metres,
// figure space: +y up, +z forward, +x to the figure's right), limbs hanging down.
constexpr float kPelvisHeight = 0.95f;
const std::array<glm::vec3, kJointCount>& boneOffsets()
{
    static const std::array<glm::vec3, kJointCount> offsets = {
        glm::vec3(0.0f, kPelvisHeight, 0.0f), // pelvis, from the figure's origin
        glm::vec3(0.0f, 0.12f, 0.0f),         // spine
        glm::vec3(0.0f, 0.22f, 0.0f),         // chest
        glm::vec3(0.0f, 0.24f, 0.0f),         // neck
        glm::vec3(0.0f, 0.09f, 0.0f),         // head
        glm::vec3(-0.21f, 0.20f, 0.0f),       // left upper arm, from the chest
        glm::vec3(0.0f, -0.29f, 0.0f),        // left forearm
        glm::vec3(0.0f, -0.26f, 0.0f),        // left hand
        glm::vec3(0.21f, 0.20f, 0.0f),        // right upper arm
        glm::vec3(0.0f, -0.29f, 0.0f),        // right forearm
        glm::vec3(0.0f, -0.26f, 0.0f),        // right hand
        glm::vec3(-0.11f, -0.04f, 0.0f),      // left thigh, from the pelvis
        glm::vec3(0.0f, -0.44f, 0.0f),        // left shin
        glm::vec3(0.0f, -0.43f, 0.0f),        // left foot
        glm::vec3(0.11f, -0.04f, 0.0f),       // right thigh
        glm::vec3(0.0f, -0.44f, 0.0f),        // right shin
        glm::vec3(0.0f, -0.43f, 0.0f),        // right foot
    };
    return offsets;
}

// A figure is an object with an animator that poses a body: its graph has clips with pose
// keys (the cameras' and the camera pivot's graphs only drive parameters) and it is not a
// frame of solid pieces (like the ring's cage, whose children have colliders). A camera
// carried on a figure (the run entry's walkers) leaves it a figure.
bool isFigure(const Object& o)
{
    const Animator* animator = o.get<Animator>();
    if (!animator || !animator->graph())
        return false;
    const auto& states = animator->graph()->states();
    if (std::none_of(states.begin(), states.end(), [](const AnimState& s) { return s.clip && !s.clip->poseKeys().empty(); }))
        return false;
    for (const Object* child : o.transform().children())
        if (child->get<Collider>())
            return false;
    return true;
}

// Objects that carry a collider only to steer the game (where fighters enter, the volume the
// crowd listens in, marks on the floor): solid to physics, invisible in the ring.
bool isHelper(const Object& o)
{
    const std::string n = lower(o.name());
    for (std::string_view word : {"entrypoint", "volume", "spot", "mark", "tracker", "trigger", "vfx"})
        if (has(n, word))
            return true;
    return false;
}

bool insideFigure(const Object& o)
{
    for (const Object* p = &o; p; p = p->transform().parent())
        if (isFigure(*p))
            return true;
    return false;
}

GLuint compile(GLenum type, const std::string& source, std::string& error)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint okay = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &okay);
    if (okay != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error += (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const std::string& header, const char* vertex, const char* fragment, std::string& error)
{
    const GLuint vs = compile(GL_VERTEX_SHADER, header + vertex, error);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint okay = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &okay);
    if (okay != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error += "link: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

struct Renderer::Impl {
    std::string error;
    GLuint lit = 0;
    GLint litViewProjection = -1, litLight = -1, litEye = -1, litHaze = -1;
    GLuint flat = 0;
    GLint flatMatrix = -1, flatAtlas = -1;
    Mesh cube, sphere, cap, cylinder;
    // This frame's solids, drawn together: boxes, balls, the rounded ends of limbs, tubes.
    std::vector<render::Instance> cubes, spheres, caps, cylinders;
    GLuint flatVao = 0, flatVbo = 0;
    FlatBatch batch;
    render::TextFont font;

    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0};

    Impl()
    {
        // GLSL ES 3.00 and GLSL 3.30 share everything the shaders use; only the header differs.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const bool es = version && std::string_view(version).find("OpenGL ES") != std::string_view::npos;
        const std::string header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";

        lit = link(header, kLitVertex, kLitFragment, error);
        flat = link(header, kFlatVertex, kFlatFragment, error);
        if (!lit || !flat)
            return;
        litViewProjection = glGetUniformLocation(lit, "uViewProjection");
        litLight = glGetUniformLocation(lit, "uLightDirection");
        litEye = glGetUniformLocation(lit, "uEye");
        litHaze = glGetUniformLocation(lit, "uHaze");
        flatMatrix = glGetUniformLocation(flat, "uMatrix");
        flatAtlas = glGetUniformLocation(flat, "uAtlas");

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
    }

    ~Impl()
    {
        if (lit) glDeleteProgram(lit);
        if (flat) glDeleteProgram(flat);
        render::destroy(cube);
        render::destroy(sphere);
        render::destroy(cap);
        render::destroy(cylinder);
        if (flatVbo) glDeleteBuffers(1, &flatVbo);
        if (flatVao) glDeleteVertexArrays(1, &flatVao);
    }

    bool ok() const { return lit && flat; }

    // ---- 3D

    void box(const glm::mat4& frame, const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec4& colour)
    {
        cubes.push_back({glm::scale(glm::translate(frame, center), halfExtents), colour});
    }

    void ball(const glm::mat4& frame, const glm::vec3& center, float radius, const glm::vec4& colour)
    {
        spheres.push_back({glm::scale(glm::translate(frame, center), glm::vec3(radius)), colour});
    }

    void tube(const glm::mat4& model, const glm::vec4& colour) { cylinders.push_back({model, colour}); }

    // A capsule standing along the frame's y axis, centred on `center`.
    void capsule(const glm::mat4& frame, const glm::vec3& center, float radius, float height, const glm::vec4& colour)
    {
        const float body = std::max(height - 2.0f * radius, 0.0f);
        const glm::mat4 at = glm::translate(frame, center);
        if (body > 0.0f)
            tube(glm::scale(at, glm::vec3(radius, body, radius)), colour);
        for (float end : {-0.5f, 0.5f})
            caps.push_back({glm::scale(glm::translate(at, {0.0f, body * end, 0.0f}), glm::vec3(radius)), colour});
    }

    // A frame whose y axis runs from a to b, centred between them.
    static glm::mat4 along(const glm::vec3& a, const glm::vec3& b)
    {
        const glm::vec3 d = b - a;
        const float length = glm::length(d);
        const glm::vec3 axis = length > 1e-5f ? d / length : glm::vec3(0, 1, 0);
        // Any frame whose y is the axis: the shapes are round about y.
        const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
        const glm::vec3 front = glm::cross(side, axis);
        return glm::mat4(glm::vec4(side, 0.0f), glm::vec4(axis, 0.0f), glm::vec4(front, 0.0f), glm::vec4((a + b) * 0.5f, 1.0f));
    }

    // A capsule from one world point to another.
    void limb(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& colour)
    {
        capsule(along(a, b), glm::vec3(0.0f), radius, glm::length(b - a) + 2.0f * radius, colour);
    }

    // A band round a limb at a point, like tape or a pad.
    void band(const glm::vec3& a, const glm::vec3& b, float at, float radius, float width, const glm::vec4& colour)
    {
        const glm::vec3 centre = glm::mix(a, b, at);
        const glm::vec3 axis = glm::length(b - a) > 1e-5f ? glm::normalize(b - a) : glm::vec3(0, 1, 0);
        tube(glm::scale(along(centre - axis * width * 0.5f, centre + axis * width * 0.5f), glm::vec3(radius, width, radius)), colour);
    }

    static glm::mat4 frameOf(const Object& o)
    {
        const Transform& t = o.transform();
        return glm::scale(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()),
                          glm::vec3(t.lossyScale()));
    }

    // A soft dark spot on whatever is under `at` (the mat or the floor), a hair above it,
    // pushed a little away from the lights.
    void shadow(const glm::vec3& at, float radius, float strength)
    {
        const float y = groundUnder(at) + 0.012f;
        const glm::vec2 away = -glm::vec2(kLightFrom.x, kLightFrom.z) * 0.12f;
        const glm::vec4 c(0.0f, 0.0f, 0.0f, kShadowAlpha * strength);
        batch.quad(glm::vec3(at.x + away.x - radius, y, at.z + away.y - radius), glm::vec3(2.0f * radius, 0, 0),
                   glm::vec3(0, 0, 2.0f * radius), {-1, -1}, {1, 1}, c, render::Blob);
    }

    // A glowing band on whatever is under `at`, just above the shadows.
    void lightRing(const glm::vec3& at, float radius, const glm::vec4& colour)
    {
        const float y = groundUnder(at) + 0.016f;
        batch.quad(glm::vec3(at.x - radius, y, at.z - radius), glm::vec3(2.0f * radius, 0, 0), glm::vec3(0, 0, 2.0f * radius),
                   {0, 0}, {1, 1}, colour, render::Ring);
    }

    void figure(const Object& o, const Animator& animator)
    {
        const Pose& pose = animator.pose();
        const Dress dress = dressOf(o);
        const glm::mat4 root = frameOf(o);
        const glm::quat rootRotation = o.transform().rotation();
        const float scale = o.transform().lossyScale();
        const glm::vec3 build{dress.width, dress.height, 1.0f};
        const auto& offsets = boneOffsets();

        std::array<glm::vec3, kJointCount> at{};
        std::array<glm::quat, kJointCount> turn{};
        for (std::size_t j = 0; j < kJointCount; ++j) {
            const Joint joint = static_cast<Joint>(j);
            if (joint == Joint::Pelvis) {
                at[j] = glm::vec3(root * glm::vec4(offsets[j] * build + pose.pelvisOffset, 1.0f));
                turn[j] = rootRotation * pose.rotation(joint);
                continue;
            }
            // Joints are listed after their parents.
            const std::size_t p = static_cast<std::size_t>(jointParent(joint));
            at[j] = at[p] + turn[p] * (offsets[j] * build * scale);
            turn[j] = turn[p] * pose.rotation(joint);
        }
        const auto J = [&](Joint joint) { return at[static_cast<std::size_t>(joint)]; };
        const auto R = [&](Joint joint) { return turn[static_cast<std::size_t>(joint)]; };

        const glm::vec4 skin(dress.skin, 1.0f);
        const glm::vec4 torso(dress.torso, 1.0f);
        const glm::vec4 upper(dress.upperLegs, 1.0f);
        const glm::vec4 lower(dress.lowerLegs, 1.0f);
        const glm::vec4 boots(dress.boots, 1.0f);
        const glm::vec4 trim(dress.trim, 1.0f);
        const glm::vec4 hair(dress.hair, 1.0f);
        const float s = scale;
        const float w = scale * dress.width;

        limb(J(Joint::Pelvis), J(Joint::Spine), 0.15f * w, upper);
        limb(J(Joint::Spine), J(Joint::Chest), 0.16f * w, torso);
        limb(J(Joint::Chest), J(Joint::Neck), 0.17f * w, torso);
        limb(J(Joint::LeftUpperArm), J(Joint::RightUpperArm), 0.08f * w, torso); // shoulders
        limb(J(Joint::LeftThigh), J(Joint::RightThigh), 0.1f * w, upper);         // hips
        if (dress.taped)
            band(J(Joint::Pelvis), J(Joint::Spine), 0.75f, 0.158f * w, 0.05f * s, trim); // the belt of the trunks
        limb(J(Joint::Neck), J(Joint::Head), 0.06f * w, skin);
        const glm::vec3 head = J(Joint::Head) + R(Joint::Head) * glm::vec3(0.0f, 0.11f * s, 0.01f * s);
        ball(glm::mat4(1.0f), head, 0.12f * s, skin);
        ball(glm::mat4(1.0f), head + R(Joint::Head) * glm::vec3(0.0f, 0.03f * s, -0.025f * s), 0.115f * s, hair);
        // Eyes, so the figure faces somewhere.
        for (float side : {-1.0f, 1.0f})
            ball(glm::mat4(1.0f), head + R(Joint::Head) * glm::vec3(side * 0.04f * s, 0.0f, 0.105f * s), 0.018f * s,
                 glm::vec4(0.05f, 0.05f, 0.06f, 1.0f));

        for (const auto& [shoulder, elbow, hand] : {std::array{Joint::LeftUpperArm, Joint::LeftForearm, Joint::LeftHand},
                                                    std::array{Joint::RightUpperArm, Joint::RightForearm, Joint::RightHand}}) {
            limb(J(shoulder), J(elbow), 0.065f * w, skin);
            limb(J(elbow), J(hand), 0.055f * w, skin);
            if (dress.taped)
                band(J(elbow), J(hand), 0.85f, 0.062f * w, 0.06f * s, trim);
            ball(glm::mat4(1.0f), J(hand) + R(hand) * glm::vec3(0.0f, -0.05f * s, 0.0f), 0.065f * w, skin);
        }
        for (const auto& [hip, knee, foot] : {std::array{Joint::LeftThigh, Joint::LeftShin, Joint::LeftFoot},
                                              std::array{Joint::RightThigh, Joint::RightShin, Joint::RightFoot}}) {
            // Trunks over the top of the thigh, the rest bare (or trousered), boots to mid-shin.
            const glm::vec3 cut = glm::mix(J(hip), J(knee), dress.taped ? 0.4f : 1.0f);
            limb(J(hip), cut, 0.095f * w, upper);
            if (dress.taped)
                limb(cut, J(knee), 0.088f * w, lower);
            const glm::vec3 bootTop = glm::mix(J(knee), J(foot), dress.taped ? 0.45f : 0.85f);
            limb(J(knee), bootTop, 0.072f * w, lower);
            limb(bootTop, J(foot), 0.074f * w, boots);
            if (dress.taped) {
                ball(glm::mat4(1.0f), J(knee) + R(knee) * glm::vec3(0.0f, 0.0f, 0.05f * s), 0.085f * w, trim);
                band(J(knee), J(foot), 0.45f, 0.078f * w, 0.04f * s, trim);
            }
            const glm::mat4 f = glm::translate(glm::mat4(1.0f), J(foot)) * glm::mat4_cast(R(foot));
            box(f, glm::vec3(0.0f, -0.02f, 0.07f) * s, glm::vec3(0.055f * dress.width, 0.05f, 0.13f) * s, boots);
        }

        // The shadow under the pelvis, fainter as the figure leaves the ground.
        const glm::vec3 pelvis = J(Joint::Pelvis);
        const float ground = groundUnder(pelvis);
        const float lift = std::max(pelvis.y - ground - kPelvisHeight * dress.height * s, 0.0f);
        shadow({pelvis.x, pelvis.y, pelvis.z}, 0.45f * w, 1.0f / (1.0f + 2.0f * lift));

        // Where a held prop goes: between the hands, turned with the chest.
        const glm::vec3 grip = (J(Joint::LeftHand) + J(Joint::RightHand)) * 0.5f + R(Joint::Chest) * glm::vec3(0.0f, -0.06f * s, 0.0f);
        grips.push_back({&o, glm::translate(glm::mat4(1.0f), grip) * glm::mat4_cast(R(Joint::Chest)) * glm::scale(glm::mat4(1.0f), glm::vec3(s))});
    }

    struct Grip {
        const Object* figure;
        glm::mat4 frame;
    };
    std::vector<Grip> grips;

    static const Object* figureAbove(const Object& o)
    {
        for (const Object* p = o.transform().parent(); p; p = p->transform().parent())
            if (isFigure(*p))
                return p;
        return nullptr;
    }

    // The top of the highest solid box right under a point (the ring's mat), else the floor.
    float groundUnder(const glm::vec3& p) const
    {
        float best = 0.0f;
        for (const Ground& g : grounds)
            if (p.x >= g.min.x && p.x <= g.max.x && p.z >= g.min.y && p.z <= g.max.y && g.top <= p.y + 0.05f)
                best = std::max(best, g.top);
        return best;
    }

    // The weapons by the ring, which cast a spot like the figures: where they rest and how far.
    static bool isProp(const PieceLook& look)
    {
        return look.model == Model::Hammer || look.model == Model::Chair || look.model == Model::Table || look.model == Model::Stair;
    }
    std::vector<std::pair<glm::vec3, float>> propShadows;

    struct Ground {
        glm::vec2 min, max; // x and z
        float top;
    };
    std::vector<Ground> grounds;

    // A piece of the arena in a box (its frame, centre and half sizes), drawn as what it is.
    void piece(const PieceLook& look, const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h)
    {
        const glm::vec4 colour(look.colour, 1.0f);
        const glm::vec4 dark(look.colour * 0.55f, 1.0f);
        switch (look.model) {
        case Model::Block: box(frame, c, h, colour); break;
        case Model::Ring: {
            // A dark apron under a mat with a white edge.
            box(frame, c, h, glm::vec4(0.08f, 0.09f, 0.16f, 1.0f));
            const float top = c.y + h.y;
            box(frame, {c.x, top - 0.02f, c.z}, {h.x + 0.01f, 0.025f, h.z + 0.01f}, glm::vec4(0.9f, 0.9f, 0.92f, 1.0f));
            box(frame, {c.x, top - 0.015f, c.z}, {h.x - 0.06f, 0.025f, h.z - 0.06f}, colour);
            break;
        }
        case Model::Post: {
            const float r = std::min(h.x, h.z);
            tube(glm::scale(glm::translate(frame, c), glm::vec3(r, 2.0f * h.y, r)), colour);
            box(frame, {c.x, c.y + h.y - 0.1f, c.z}, {r * 1.25f, 0.1f, r * 1.25f}, glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));
            break;
        }
        case Model::Rope:
            tube(glm::scale(glm::translate(frame, c) * glm::mat4_cast(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0))),
                            glm::vec3(h.x, 2.0f * h.z, h.y)),
                 colour);
            break;
        case Model::Hammer:
            box(frame, c + glm::vec3(-0.2f * h.x, 0.0f, 0.0f), {0.8f * h.x, 0.4f * h.y, 0.3f * h.z}, glm::vec4(0.5f, 0.32f, 0.15f, 1.0f));
            box(frame, c + glm::vec3(0.78f * h.x, 0.0f, 0.0f), {0.22f * h.x, 2.2f * h.y, 1.2f * h.z}, colour);
            break;
        case Model::Chair: {
            box(frame, c, {h.x, 0.06f * h.y, h.z}, colour);
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    box(frame, c + glm::vec3(0.85f * x * h.x, -0.5f * h.y, 0.85f * z * h.z), {0.08f * h.x, 0.5f * h.y, 0.08f * h.z}, dark);
            box(frame, c + glm::vec3(0.0f, 0.55f * h.y, -0.9f * h.z), {h.x, 0.4f * h.y, 0.1f * h.z}, colour);
            for (float x : {-1.0f, 1.0f})
                box(frame, c + glm::vec3(0.9f * x * h.x, 0.5f * h.y, -0.9f * h.z), {0.08f * h.x, 0.5f * h.y, 0.1f * h.z}, dark);
            break;
        }
        case Model::Table: {
            box(frame, c + glm::vec3(0.0f, 0.92f * h.y, 0.0f), {h.x, 0.08f * h.y, h.z}, colour);
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    box(frame, c + glm::vec3(0.9f * x * h.x, -0.08f * h.y, 0.85f * z * h.z), {0.04f * h.x, 0.92f * h.y, 0.06f * h.z},
                        dark);
            break;
        }
        case Model::Stair: {
            // Three steps rising towards +z, each with a lighter tread.
            for (int i = 0; i < 3; ++i) {
                const float fi = static_cast<float>(i);
                const float z0 = -h.z + fi * (2.0f * h.z / 3.0f);
                const float top = -h.y + (fi + 1.0f) * (2.0f * h.y / 3.0f);
                const glm::vec3 half{h.x, (top + h.y) * 0.5f, (h.z - z0) * 0.5f};
                box(frame, c + glm::vec3(0.0f, -h.y + half.y, z0 + half.z), half, i % 2 ? colour : dark);
            }
            break;
        }
        }
    }

    void scene3d(Scene& scene, Camera& camera, int width, int height)
    {
        const Transform& t = camera.object().transform();
        eye = t.position();
        const glm::vec3 forward = t.forward();
        const glm::vec3 up = t.up();
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
        const float farPlane = std::max(camera.farClipPlane, nearPlane * 2.0f);
        const float fov = glm::radians(std::clamp(camera.drawnFieldOfView(aspect), 1.0f, 179.0f));
        viewProjection = glm::perspective(fov, aspect, nearPlane, farPlane) * glm::lookAt(eye, eye + forward, up);
        cameraRight = t.right();
        cameraUp = up;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        glUseProgram(lit);
        glUniformMatrix4fv(litViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const glm::vec3 light = -glm::normalize(kLightFrom);
        glUniform3fv(litLight, 1, glm::value_ptr(light));
        glUniform3fv(litEye, 1, glm::value_ptr(eye));
        glUniform3fv(litHaze, 1, glm::value_ptr(kHaze));

        cubes.clear();
        spheres.clear();
        caps.clear();
        cylinders.clear();
        // The arena floor (queued with the solids, which are drawn together below).
        box(glm::mat4(1.0f), {0.0f, -0.05f, 0.0f}, {kFloorHalfSize, 0.05f, kFloorHalfSize}, glm::vec4(kFloorColour, 1.0f));

        grounds.clear();
        propShadows.clear();
        batch.clear();
        std::vector<std::pair<const Object*, const Animator*>> figures;
        std::vector<const Object*> held;
        for (const auto& owned : scene.objects()) {
            const Object& o = *owned;
            if (o.destroyed() || !o.activeInHierarchy())
                continue;
            if (const PlayerMark* mark = o.get<PlayerMark>()) {
                lightRing(o.transform().position(), mark->radius, mark->colour);
                continue;
            }
            if (const Animator* animator = o.get<Animator>(); animator && isFigure(o)) {
                figures.emplace_back(&o, animator);
                continue;
            }
            if (isHelper(o))
                continue;
            const PieceLook* look = pieceOf(o);
            if (insideFigure(o)) {
                // Of what hangs inside a figure (hit points, trackers) only a held prop shows.
                if (look && look->halfExtents != glm::vec3(0.0f))
                    held.push_back(&o);
                continue;
            }
            bool drawn = false;
            for (const Collider* c : o.getAll<Collider>()) {
                if (!c->enabled() || c->isTrigger)
                    continue;
                drawn = true;
                const glm::mat4 frame = frameOf(o);
                const glm::vec4 colour(look ? look->colour : render::hashedColour(o.name()), 1.0f);
                switch (c->shape) {
                case Collider::Shape::Box:
                    if (look)
                        piece(*look, frame, c->center, c->halfExtents);
                    if (look && isProp(*look)) {
                        const glm::vec3 half = c->halfExtents * o.transform().lossyScale();
                        propShadows.push_back({o.transform().transformPoint(c->center) - glm::vec3(0.0f, half.y, 0.0f),
                                               std::max(half.x, half.z) * 1.2f});
                    }
                    if (!look)
                        box(frame, c->center, c->halfExtents, colour);
                    break;
                case Collider::Shape::Sphere: ball(frame, c->center, c->radius, colour); break;
                case Collider::Shape::Capsule: capsule(frame, c->center, c->radius, c->height, colour); break;
                }
                if (c->shape == Collider::Shape::Box) {
                    const glm::vec3 centre = o.transform().transformPoint(c->center);
                    const glm::vec3 half = c->halfExtents * o.transform().lossyScale();
                    const float reach = std::max(half.x, half.z);
                    if (half.y < reach) // flat enough to stand on
                        grounds.push_back({{centre.x - half.x, centre.z - half.z}, {centre.x + half.x, centre.z + half.z}, centre.y + half.y});
                }
            }
            if (!drawn && look && look->halfExtents != glm::vec3(0.0f))
                piece(*look, frameOf(o), glm::vec3(0.0f), look->halfExtents);
        }
        for (const auto& [at, radius] : propShadows)
            shadow(at, radius, 0.8f);
        grips.clear();
        for (const auto& [o, animator] : figures)
            figure(*o, *animator);

        for (const Object* o : held) {
            const Object* owner = figureAbove(*o);
            glm::mat4 frame = frameOf(*o);
            for (const Grip& g : grips)
                if (g.figure == owner)
                    frame = g.frame;
            const PieceLook& look = *pieceOf(*o);
            piece(look, frame, glm::vec3(0.0f), look.halfExtents);
        }
        render::drawInstances(cube, cubes);
        render::drawInstances(sphere, spheres);
        render::drawInstances(cap, caps);
        render::drawInstances(cylinder, cylinders);

        // Particles: small camera-facing blobs, warm like sparks and sweat in the lights.
        for (const ParticleSystem* system : scene.findComponents<ParticleSystem>()) {
            if (!system->isActiveAndEnabled())
                continue;
            for (const ParticleSystem::Particle& p : system->particles()) {
                const float life = p.lifetime > 0.0f ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                const float r = std::max(p.size, 0.01f);
                const glm::vec3 corner = p.position - (cameraRight + cameraUp) * r;
                batch.quad(corner, cameraRight * (2.0f * r), cameraUp * (2.0f * r), {-1, -1}, {1, 1},
                           glm::vec4(1.0f, 0.85f, 0.5f, life), render::Blob);
            }
        }

        // Shadows and particles blend over the solids without writing depth.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // keeps the frame opaque
        glDepthMask(GL_FALSE);
        flush(viewProjection);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    void flush(const glm::mat4& matrix)
    {
        if (batch.empty())
            return;
        glUseProgram(flat);
        glUniformMatrix4fv(flatMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(flatAtlas, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, font.texture());
        glBindVertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
        const auto& v = batch.vertices;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(render::FlatVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        glBindVertexArray(0);
        batch.clear();
    }

    // ---- UI

    void image(const Image& img, const Rect& r, const glm::vec4& colour)
    {
        const float fill = img.fillAmount();
        if (fill <= 0.0f)
            return;
        if (fill >= 1.0f) {
            // A full round gauge is its ellipse; anything else full is its picture.
            if (img.fillMethod == Image::FillMethod::Radial && render::patternOf(img.picture) == render::Plain)
                batch.rect(r, colour, render::Ellipse);
            else
                render::drawPicture(batch, img.picture, r, colour);
            return;
        }
        const int kind = render::patternOf(img.picture);
        const glm::vec2 size = r.size();
        switch (img.fillMethod) {
        case Image::FillMethod::Horizontal:
            batch.rect({r.min, {r.min.x + size.x * fill, r.max.y}}, colour, kind);
            break;
        case Image::FillMethod::Vertical:
            batch.rect({r.min, {r.max.x, r.min.y + size.y * fill}}, colour, kind);
            break;
        case Image::FillMethod::Radial: {
            // A pie round from the top, clockwise, of the rectangle's inscribed ellipse.
            const glm::vec2 c = r.center();
            const glm::vec2 half = size * 0.5f;
            const int steps = std::max(2, static_cast<int>(48.0f * fill));
            const float sweep = 2.0f * std::numbers::pi_v<float> * fill;
            for (int i = 0; i < steps; ++i) {
                const float a0 = sweep * static_cast<float>(i) / static_cast<float>(steps);
                const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
                batch.triangle(c, c + half * glm::vec2(std::sin(a1), std::cos(a1)), c + half * glm::vec2(std::sin(a0), std::cos(a0)),
                               colour);
            }
            break;
        }
        }
    }

    void slider(const Slider& s, const Object& o, const Rect& r)
    {
        // With no child graphics of its own, a slider draws a track and its fill.
        if (!o.transform().children().empty())
            return;
        batch.rect(r, {0.15f, 0.15f, 0.18f, 0.85f});
        Rect filled = r;
        filled.max.x = r.min.x + r.size().x * std::clamp(s.normalizedValue(), 0.0f, 1.0f);
        batch.rect(filled, {0.95f, 0.75f, 0.2f, 1.0f});
    }

    void text(std::string_view words, float size, const Rect& r, int alignment, const glm::vec4& colour)
    {
        if (words.empty() || !font.loaded() || size <= 0.0f)
            return;
        font.layout(words, size, r, alignment, [&](const render::GlyphQuad& g) {
            batch.quad({g.min, 0.0f}, {g.max.x - g.min.x, 0, 0}, {0, g.max.y - g.min.y, 0}, g.uvMin, g.uvMax, colour,
                       render::Glyph);
        });
    }

    static void blendOver()
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // keeps the frame opaque
    }

    void ui(Scene& scene, int width, int height)
    {
        std::vector<Canvas*> canvases;
        for (Canvas* c : scene.findComponents<Canvas>())
            if (c->isActiveAndEnabled())
                canvases.push_back(c);
        if (canvases.empty())
            return;
        // Higher sort orders on top; equal ones keep their order in the scene.
        std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

        const glm::vec2 size = Canvas::referenceSize({width, height});
        blendOver();
        batch.clear();
        for (const Canvas* canvas : canvases) {
            canvas->visit([&](Object& o, const Placement& place) {
                // A button held down shows it: its face a little smaller and darker.
                const Selectable* widget = o.get<Selectable>();
                const bool held = widget && widget->interactable && widget->isPressed();
                const Rect whole = place.rect();
                const glm::vec2 inset = held ? whole.size() * (1.0f - kHeldScale) * 0.5f : glm::vec2(0.0f);
                const Rect r{whole.min + inset, whole.max - inset};
                for (const auto& component : o.components()) {
                    if (component->destroyed() || !component->enabled())
                        continue;
                    if (const auto* img = dynamic_cast<const Image*>(component.get()))
                        image(*img, r, held ? glm::vec4(glm::vec3(img->colour) * kHeldShade, img->colour.a) : img->colour);
                    else if (const auto* s = dynamic_cast<const Slider*>(component.get()))
                        slider(*s, o, r);
                    else if (const auto* txt = dynamic_cast<const Text*>(component.get()))
                        text(txt->text, txt->fontSize * place.scale, r, static_cast<int>(txt->alignment), txt->colour);
                }
            });
        }
        flush(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
    }

    void draw(Scene& scene, int width, int height)
    {
        if (!ok() || width <= 0 || height <= 0)
            return;
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(kHaze.r, kHaze.g, kHaze.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        Camera* camera = Camera::active(scene);
        if (!camera)
            camera = Camera::main(scene);
        if (camera)
            scene3d(scene, *camera, width, height);
        ui(scene, width, height);
        glUseProgram(0);
    }

    // A dark panel in the top-left corner with lines of text, in pixels, over the frame.
    void panel(std::string_view lines, int width, int height)
    {
        if (!ok() || !font.loaded() || width <= 0 || height <= 0)
            return;
        const float px = kOverlayTextPixels * std::max(1.0f, static_cast<float>(height) / 720.0f);
        const glm::vec2 block = font.measure(lines, px);
        const float pad = px * 0.6f;
        const float top = static_cast<float>(height) - pad;
        const Rect text{{2.0f * pad, top - pad - block.y}, {2.0f * pad + block.x + 1.0f, top - pad}};
        glViewport(0, 0, width, height);
        blendOver();
        batch.clear();
        batch.rect({{pad, text.min.y - pad}, {text.max.x + pad, top}}, {0.0f, 0.0f, 0.0f, 0.82f});
        this->text(lines, px, text, static_cast<int>(TextAlignment::UpperLeft), {0.85f, 1.0f, 0.85f, 1.0f});
        flush(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
        glUseProgram(0);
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

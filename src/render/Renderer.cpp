#include "render/Renderer.hpp"

#include "render/Gl.hpp"
#include "render/Meshes.hpp"
#include "render/TextFont.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/Pose.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cctype>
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

// Lit solids: one directional light and an ambient term, a touch of distance fog.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColour;
uniform vec3 uLightDirection;
uniform vec3 uEye;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = uColour.rgb * (0.28 + 0.12 * sky + 0.75 * diffuse);
    float fog = clamp((distance(vWorld, uEye) - 18.0) / 40.0, 0.0, 0.6);
    fragColour = vec4(mix(lit, vec3(0.05, 0.05, 0.08), fog), uColour.a);
}
)";

// Flat quads: UI, text, shadows and particles. `aKind` picks the look of the fragment:
// 0 plain colour, 1 the font atlas as coverage, 2 a soft round blob (uv -1..1),
// 3 a diagonal stripe pattern, 4 a checker, 5 a rimmed disc (uv 0..1).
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
        c.a *= clamp((1.0 - r) * 40.0, 0.0, 1.0);
        c.rgb *= 1.0 - 0.25 * smoothstep(0.7, 0.75, r);
    }
    if (c.a <= 0.002) discard;
    fragColour = c;
}
)";

struct FlatVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
    float kind;
};

enum Kind : int { Plain = 0, Glyph = 1, Blob = 2, Stripes = 3, Checker = 4, Disc = 5 };

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& haystack, std::string_view needle) { return haystack.find(needle) != std::string::npos; }

// A steady colour for a name nobody has given a look: hashed hue, muted.
glm::vec3 hashedColour(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    glm::vec3 rgb = hue < 1 ? glm::vec3(1, x, 0) : hue < 2 ? glm::vec3(x, 1, 0) : hue < 3 ? glm::vec3(0, 1, x)
                  : hue < 4 ? glm::vec3(0, x, 1) : hue < 5 ? glm::vec3(x, 0, 1) : glm::vec3(1, 0, x);
    return glm::mix(glm::vec3(0.5f), rgb, 0.55f);
}

// The look of a scene object, read from its name and tag: the scene's content carries no
// meshes, so the renderer knows the arena's pieces by what they are called.
glm::vec3 colourOf(const Object& o)
{
    const std::string n = lower(o.name()) + " " + lower(o.tag());
    if (has(n, "ring")) return {0.16f, 0.28f, 0.62f};
    if (has(n, "post")) return {0.78f, 0.78f, 0.82f};
    if (has(n, "rope")) return {0.85f, 0.12f, 0.12f};
    if (has(n, "hammer")) return {0.45f, 0.40f, 0.36f};
    if (has(n, "chair")) return {0.55f, 0.58f, 0.62f};
    if (has(n, "table")) return {0.55f, 0.36f, 0.20f};
    if (has(n, "stair")) return {0.40f, 0.42f, 0.46f};
    if (has(n, "car")) return {0.80f, 0.15f, 0.10f};
    return hashedColour(o.name());
}

// Figure colours: the two sides of the fight, the crowd, everyone else.
glm::vec3 skinOf(const Object& o)
{
    const std::string n = lower(o.name());
    if (has(n, "fan")) return hashedColour(o.name()) * 0.8f;
    return glm::mix(hashedColour(o.name()), glm::vec3(0.85f, 0.62f, 0.48f), 0.55f);
}

// Shapes for the props that the content leaves without a collider (ropes and the weapons
// in a fighter's hands), in the object's local frame.
struct PropShape {
    std::string_view keyword;
    glm::vec3 halfExtents;
    glm::vec3 center;
};
constexpr PropShape kPropShapes[] = {
    {"rope", {0.025f, 0.025f, 3.0f}, {0.0f, 0.0f, 0.0f}},
    {"hammer", {0.35f, 0.05f, 0.08f}, {0.0f, 0.0f, 0.0f}},
    {"chair", {0.22f, 0.45f, 0.22f}, {0.0f, 0.0f, 0.0f}},
    {"table", {0.6f, 0.4f, 0.35f}, {0.0f, 0.0f, 0.0f}},
    {"stair", {0.5f, 0.3f, 0.35f}, {0.0f, 0.0f, 0.0f}},
};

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

// A figure is an object with an animator that stands for a body: not a camera rig (a camera
// on it or under it) and not a frame of solid pieces (like the ring's cage, whose children
// have colliders).
bool isFigure(const Object& o)
{
    const Animator* animator = o.get<Animator>();
    if (!animator || o.getInChildren<Camera>(true))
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
    GLint litViewProjection = -1, litModel = -1, litColour = -1, litLight = -1, litEye = -1;
    GLuint flat = 0;
    GLint flatMatrix = -1, flatAtlas = -1;
    Mesh cube, sphere, cylinder;
    GLuint flatVao = 0, flatVbo = 0;
    std::vector<FlatVertex> quads;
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
        litModel = glGetUniformLocation(lit, "uModel");
        litColour = glGetUniformLocation(lit, "uColour");
        litLight = glGetUniformLocation(lit, "uLightDirection");
        litEye = glGetUniformLocation(lit, "uEye");
        flatMatrix = glGetUniformLocation(flat, "uMatrix");
        flatAtlas = glGetUniformLocation(flat, "uAtlas");

        cube = render::makeCube();
        sphere = render::makeSphere(16, 10);
        cylinder = render::makeCylinder(16);

        glGenVertexArrays(1, &flatVao);
        glGenBuffers(1, &flatVbo);
        glBindVertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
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
        render::destroy(cylinder);
        if (flatVbo) glDeleteBuffers(1, &flatVbo);
        if (flatVao) glDeleteVertexArrays(1, &flatVao);
    }

    bool ok() const { return lit && flat; }

    // ---- 3D

    void solid(const Mesh& mesh, const glm::mat4& model, const glm::vec4& colour)
    {
        glUniformMatrix4fv(litModel, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4fv(litColour, 1, glm::value_ptr(colour));
        render::drawMesh(mesh);
    }

    void box(const glm::mat4& frame, const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec4& colour)
    {
        solid(cube, glm::scale(glm::translate(frame, center), halfExtents), colour);
    }

    void ball(const glm::mat4& frame, const glm::vec3& center, float radius, const glm::vec4& colour)
    {
        solid(sphere, glm::scale(glm::translate(frame, center), glm::vec3(radius)), colour);
    }

    // A capsule standing along the frame's y axis, centred on `center`.
    void capsule(const glm::mat4& frame, const glm::vec3& center, float radius, float height, const glm::vec4& colour)
    {
        const float body = std::max(height - 2.0f * radius, 0.0f);
        const glm::mat4 at = glm::translate(frame, center);
        if (body > 0.0f)
            solid(cylinder, glm::scale(at, glm::vec3(radius, body, radius)), colour);
        ball(at, {0.0f, body * 0.5f, 0.0f}, radius, colour);
        ball(at, {0.0f, -body * 0.5f, 0.0f}, radius, colour);
    }

    // A capsule from one world point to another.
    void limb(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& colour)
    {
        const glm::vec3 d = b - a;
        const float length = glm::length(d);
        if (length < 1e-5f) {
            ball(glm::mat4(1.0f), a, radius, colour);
            return;
        }
        const glm::vec3 axis = d / length;
        // Any frame whose y is the limb's axis: the shapes are round about y.
        const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
        const glm::vec3 front = glm::cross(side, axis);
        glm::mat4 frame(glm::vec4(side, 0.0f), glm::vec4(axis, 0.0f), glm::vec4(front, 0.0f), glm::vec4((a + b) * 0.5f, 1.0f));
        capsule(frame, glm::vec3(0.0f), radius, length + 2.0f * radius, colour);
    }

    static glm::mat4 frameOf(const Object& o)
    {
        const Transform& t = o.transform();
        return glm::scale(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()),
                          glm::vec3(t.lossyScale()));
    }

    void shadow(const glm::vec3& at, float radius, float strength)
    {
        // On whatever the figure stands on: the mat or the floor, a hair above it.
        const float y = at.y + 0.012f;
        const glm::vec4 c(0.0f, 0.0f, 0.0f, 0.55f * strength);
        quad(glm::vec3(at.x - radius, y, at.z - radius), glm::vec3(2.0f * radius, 0, 0), glm::vec3(0, 0, 2.0f * radius),
             {-1, -1}, {1, 1}, c, Blob);
    }

    void figure(const Object& o, const Animator& animator)
    {
        const Pose& pose = animator.pose();
        const glm::mat4 root = frameOf(o);
        const glm::quat rootRotation = o.transform().rotation();
        const float scale = o.transform().lossyScale();
        const auto& offsets = boneOffsets();

        std::array<glm::vec3, kJointCount> at{};
        std::array<glm::quat, kJointCount> turn{};
        for (std::size_t j = 0; j < kJointCount; ++j) {
            const Joint joint = static_cast<Joint>(j);
            if (joint == Joint::Pelvis) {
                at[j] = glm::vec3(root * glm::vec4(offsets[j] + pose.pelvisOffset, 1.0f));
                turn[j] = rootRotation * pose.rotation(joint);
                continue;
            }
            // Joints are listed after their parents.
            const std::size_t p = static_cast<std::size_t>(jointParent(joint));
            at[j] = at[p] + turn[p] * (offsets[j] * scale);
            turn[j] = turn[p] * pose.rotation(joint);
        }
        const auto J = [&](Joint joint) { return at[static_cast<std::size_t>(joint)]; };
        const auto R = [&](Joint joint) { return turn[static_cast<std::size_t>(joint)]; };

        const glm::vec3 skin = skinOf(o);
        const glm::vec4 body(skin, 1.0f);
        const glm::vec4 trunks(glm::mix(hashedColour(o.name() + "trunks"), glm::vec3(0.1f), 0.35f), 1.0f);
        const glm::vec4 boots(0.12f, 0.12f, 0.14f, 1.0f);
        const float s = scale;

        limb(J(Joint::Pelvis), J(Joint::Spine), 0.15f * s, trunks);
        limb(J(Joint::Spine), J(Joint::Chest), 0.16f * s, body);
        limb(J(Joint::Chest), J(Joint::Neck), 0.17f * s, body);
        limb(J(Joint::LeftUpperArm), J(Joint::RightUpperArm), 0.08f * s, body); // shoulders
        limb(J(Joint::LeftThigh), J(Joint::RightThigh), 0.1f * s, trunks);       // hips
        limb(J(Joint::Neck), J(Joint::Head), 0.06f * s, body);
        ball(glm::mat4(1.0f), J(Joint::Head) + R(Joint::Head) * glm::vec3(0.0f, 0.11f * s, 0.01f * s), 0.12f * s, body);

        for (const auto& [upper, fore, hand] : {std::array{Joint::LeftUpperArm, Joint::LeftForearm, Joint::LeftHand},
                                                std::array{Joint::RightUpperArm, Joint::RightForearm, Joint::RightHand}}) {
            limb(J(upper), J(fore), 0.065f * s, body);
            limb(J(fore), J(hand), 0.055f * s, body);
            ball(glm::mat4(1.0f), J(hand) + R(hand) * glm::vec3(0.0f, -0.05f * s, 0.0f), 0.065f * s, body);
        }
        for (const auto& [thigh, shin, foot] : {std::array{Joint::LeftThigh, Joint::LeftShin, Joint::LeftFoot},
                                                std::array{Joint::RightThigh, Joint::RightShin, Joint::RightFoot}}) {
            limb(J(thigh), J(shin), 0.09f * s, trunks);
            limb(J(shin), J(foot), 0.07f * s, body);
            const glm::mat4 f = glm::translate(glm::mat4(1.0f), J(foot)) * glm::mat4_cast(R(foot));
            box(f, glm::vec3(0.0f, -0.02f, 0.07f) * s, glm::vec3(0.055f, 0.05f, 0.13f) * s, boots);
        }

        // Shadow on the ground under the pelvis: the mat top when over the ring, else the floor.
        const glm::vec3 pelvis = J(Joint::Pelvis);
        const float ground = groundUnder(pelvis);
        const float lift = std::max(pelvis.y - ground - kPelvisHeight * s, 0.0f);
        shadow({pelvis.x, ground, pelvis.z}, 0.45f * s, 1.0f / (1.0f + 2.0f * lift));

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

    static const PropShape* propShapeOf(const Object& o)
    {
        const std::string n = lower(o.name());
        for (const PropShape& shape : kPropShapes)
            if (has(n, shape.keyword))
                return &shape;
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

    struct Ground {
        glm::vec2 min, max; // x and z
        float top;
    };
    std::vector<Ground> grounds;

    void collider(const Object& o, const Collider& c)
    {
        const glm::vec4 colour(colourOf(o), 1.0f);
        const glm::mat4 frame = frameOf(o);
        switch (c.shape) {
        case Collider::Shape::Box: box(frame, c.center, c.halfExtents, colour); break;
        case Collider::Shape::Sphere: ball(frame, c.center, c.radius, colour); break;
        case Collider::Shape::Capsule: capsule(frame, c.center, c.radius, c.height, colour); break;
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
        const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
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
        const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, -1.0f, -0.45f));
        glUniform3fv(litLight, 1, glm::value_ptr(light));
        glUniform3fv(litEye, 1, glm::value_ptr(eye));

        // The arena floor.
        box(glm::mat4(1.0f), {0.0f, -0.05f, 0.0f}, {120.0f, 0.05f, 120.0f}, {0.24f, 0.22f, 0.25f, 1.0f});

        grounds.clear();
        quads.clear();
        std::vector<std::pair<const Object*, const Animator*>> figures;
        std::vector<const Object*> held;
        for (const auto& owned : scene.objects()) {
            const Object& o = *owned;
            if (o.destroyed() || !o.activeInHierarchy())
                continue;
            if (const Animator* animator = o.get<Animator>(); animator && isFigure(o)) {
                figures.emplace_back(&o, animator);
                continue;
            }
            if (isHelper(o))
                continue;
            if (insideFigure(o)) {
                // Of what hangs inside a figure (hit points, trackers) only a held prop shows.
                if (propShapeOf(o))
                    held.push_back(&o);
                continue;
            }
            bool drawn = false;
            for (const Collider* c : o.getAll<Collider>()) {
                if (!c->enabled() || c->isTrigger)
                    continue;
                collider(o, *c);
                drawn = true;
                if (c->shape == Collider::Shape::Box) {
                    const glm::vec3 centre = o.transform().transformPoint(c->center);
                    const glm::vec3 half = c->halfExtents * o.transform().lossyScale();
                    const float reach = std::max(half.x, half.z);
                    if (half.y < reach) // flat enough to stand on
                        grounds.push_back({{centre.x - half.x, centre.z - half.z}, {centre.x + half.x, centre.z + half.z}, centre.y + half.y});
                }
            }
            if (!drawn)
                if (const PropShape* shape = propShapeOf(o))
                    box(frameOf(o), shape->center, shape->halfExtents, glm::vec4(colourOf(o), 1.0f));
        }
        grips.clear();
        for (const auto& [o, animator] : figures)
            figure(*o, *animator);
        for (const Object* o : held) {
            const PropShape& shape = *propShapeOf(*o);
            const Object* owner = figureAbove(*o);
            glm::mat4 frame = frameOf(*o);
            for (const Grip& g : grips)
                if (g.figure == owner)
                    frame = g.frame;
            box(frame, shape.center, shape.halfExtents, glm::vec4(colourOf(*o), 1.0f));
        }

        // Particles: small camera-facing blobs, warm like sparks and sweat in the lights.
        for (const ParticleSystem* system : scene.findComponents<ParticleSystem>()) {
            if (!system->isActiveAndEnabled())
                continue;
            for (const ParticleSystem::Particle& p : system->particles()) {
                const float life = p.lifetime > 0.0f ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                const float r = std::max(p.size, 0.01f);
                const glm::vec3 corner = p.position - (cameraRight + cameraUp) * r;
                quad(corner, cameraRight * (2.0f * r), cameraUp * (2.0f * r), {-1, -1}, {1, 1},
                     glm::vec4(1.0f, 0.85f, 0.5f, life), Blob);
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

    // ---- flat quads

    void quad(const glm::vec3& origin, const glm::vec3& across, const glm::vec3& upward, glm::vec2 uv0, glm::vec2 uv1,
              const glm::vec4& colour, int kind)
    {
        const float k = static_cast<float>(kind);
        const FlatVertex a{origin, uv0, colour, k};
        const FlatVertex b{origin + across, {uv1.x, uv0.y}, colour, k};
        const FlatVertex c{origin + across + upward, uv1, colour, k};
        const FlatVertex d{origin + upward, {uv0.x, uv1.y}, colour, k};
        quads.insert(quads.end(), {a, b, c, a, c, d});
    }

    void rect(const Rect& r, const glm::vec4& colour, int kind = Plain)
    {
        const glm::vec2 size = r.size();
        if (size.x <= 0.0f || size.y <= 0.0f || colour.a <= 0.0f)
            return;
        quad({r.min, 0.0f}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0}, {1, 1}, colour, kind);
    }

    void flush(const glm::mat4& matrix)
    {
        if (quads.empty())
            return;
        glUseProgram(flat);
        glUniformMatrix4fv(flatMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(flatAtlas, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, font.texture());
        glBindVertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(FlatVertex)), quads.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
        glBindVertexArray(0);
        quads.clear();
    }

    // ---- UI

    // Pictures have no art: a plain colour, with a faint pattern for the ones that are
    // obviously textured surfaces.
    static int patternOf(const std::string& picture)
    {
        if (picture.empty())
            return Plain;
        const std::string n = lower(picture);
        if (has(n, "coin") || has(n, "circle") || has(n, "dot") || has(n, "knob") || has(n, "round"))
            return Disc;
        if (has(n, "arena") || has(n, "stripe") || has(n, "background"))
            return Stripes;
        if (has(n, "pattern") || has(n, "tile") || has(n, "crowd"))
            return Checker;
        return Plain;
    }

    void image(const Image& img, const Object& o, const Rect& r)
    {
        const float fill = img.fillAmount();
        if (fill <= 0.0f)
            return;
        const int kind = patternOf(img.picture);
        const glm::vec2 size = r.size();
        if (fill >= 1.0f && !img.picture.empty() && (has(lower(img.picture), "portrait") || has(lower(o.name()), "portrait"))) {
            portrait(img, r);
            return;
        }
        switch (img.fillMethod) {
        case Image::FillMethod::Horizontal:
            rect({r.min, {r.min.x + size.x * fill, r.max.y}}, img.colour, kind);
            break;
        case Image::FillMethod::Vertical:
            rect({r.min, {r.max.x, r.min.y + size.y * fill}}, img.colour, kind);
            break;
        case Image::FillMethod::Radial: {
            // A pie round from the top, clockwise, of the rectangle's inscribed ellipse.
            if (fill >= 1.0f) {
                rect(r, img.colour, kind);
                break;
            }
            const glm::vec2 c = r.center();
            const glm::vec2 half = size * 0.5f;
            const int steps = std::max(2, static_cast<int>(48.0f * fill));
            const float sweep = 2.0f * std::numbers::pi_v<float> * fill;
            for (int i = 0; i < steps; ++i) {
                const float a0 = sweep * static_cast<float>(i) / static_cast<float>(steps);
                const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
                const glm::vec2 p0 = c + half * glm::vec2(std::sin(a0), std::cos(a0));
                const glm::vec2 p1 = c + half * glm::vec2(std::sin(a1), std::cos(a1));
                const float k = static_cast<float>(kind == Disc ? Plain : kind); // the pie is round already
                quads.push_back({{c, 0.0f}, {0, 0}, img.colour, k});
                quads.push_back({{p1, 0.0f}, {0, 0}, img.colour, k});
                quads.push_back({{p0, 0.0f}, {0, 0}, img.colour, k});
            }
            break;
        }
        }
    }

    // A wrestler's portrait without art: a backdrop in the wrestler's own tint and a
    // head-and-shoulders silhouette.
    void portrait(const Image& img, const Rect& r)
    {
        const std::string& name = img.picture;
        const std::string who = name.substr(0, name.rfind('_'));
        const glm::vec4 backdrop(glm::mix(glm::vec3(1.0f), hashedColour(who), 0.7f) * glm::vec3(img.colour), img.colour.a);
        const glm::vec4 figure(glm::vec3(backdrop) * 0.35f, img.colour.a);
        rect(r, backdrop);
        const glm::vec2 size = r.size();
        const float unit = std::min(size.x, size.y);
        const glm::vec2 head = {r.center().x, r.min.y + size.y * 0.62f};
        const float headRadius = unit * 0.2f;
        rect({{r.min.x + size.x * 0.2f, r.min.y}, {r.max.x - size.x * 0.2f, r.min.y + size.y * 0.3f}}, figure);
        rect({{head.x - unit * 0.34f, r.min.y + size.y * 0.18f}, {head.x + unit * 0.34f, r.min.y + size.y * 0.42f}}, figure, Disc);
        rect({head - glm::vec2(headRadius), head + glm::vec2(headRadius)}, figure, Disc);
    }

    void slider(const Slider& s, const Object& o, const Rect& r)
    {
        // With no child graphics of its own, a slider draws a track and its fill.
        if (!o.transform().children().empty())
            return;
        rect(r, {0.15f, 0.15f, 0.18f, 0.85f});
        Rect filled = r;
        filled.max.x = r.min.x + r.size().x * std::clamp(s.normalizedValue(), 0.0f, 1.0f);
        rect(filled, {0.95f, 0.75f, 0.2f, 1.0f});
    }

    void text(const Text& t, const Placement& place, const Rect& r)
    {
        if (t.text.empty() || !font.loaded())
            return;
        const float px = t.fontSize * place.scale;
        if (px <= 0.0f)
            return;
        font.layout(t.text, px, r, static_cast<int>(t.alignment), [&](const render::GlyphQuad& g) {
            quad({g.min, 0.0f}, {g.max.x - g.min.x, 0, 0}, {0, g.max.y - g.min.y, 0}, g.uvMin, g.uvMax, t.colour, Glyph);
        });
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
        const glm::mat4 ortho = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // keeps the frame opaque

        quads.clear();
        for (const Canvas* canvas : canvases) {
            canvas->visit([&](Object& o, const Placement& place) {
                const Rect r = place.rect();
                for (const auto& component : o.components()) {
                    if (component->destroyed() || !component->enabled())
                        continue;
                    if (const auto* img = dynamic_cast<const Image*>(component.get()))
                        image(*img, o, r);
                    else if (const auto* s = dynamic_cast<const Slider*>(component.get()))
                        slider(*s, o, r);
                    else if (const auto* txt = dynamic_cast<const Text*>(component.get()))
                        text(*txt, place, r);
                }
            });
        }
        flush(ortho);
    }

    void draw(Scene& scene, int width, int height)
    {
        if (!ok() || width <= 0 || height <= 0)
            return;
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.04f, 0.04f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        Camera* camera = Camera::active(scene);
        if (!camera)
            camera = Camera::main(scene);
        if (camera)
            scene3d(scene, *camera, width, height);
        ui(scene, width, height);
        glUseProgram(0);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::ok() const { return impl_->ok(); }
const std::string& Renderer::error() const { return impl_->error; }
void Renderer::draw(Scene& scene, int widthPixels, int heightPixels) { impl_->draw(scene, widthPixels, heightPixels); }

} // namespace tb

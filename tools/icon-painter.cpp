// Paints the web app's icons with the game's own picture code: a wrestler's head and
// shoulders, as the wrestler screen shows it, laid on the CPU into a PNG of each size.
//   icon-painter <out folder> <size>...
// Built for the machine that builds the game (the web build cross-compiles everything else).
// The looks follow the renderer's flat shader (see Renderer.cpp): plain, blob, disc, smooth
// disc and ring; text is not drawn.

#include "render/Flat.hpp"
#include "render/Pictures.hpp"

#include <zlib.h>

#include <cstdlib>

// The PNG's pixels deflated by zlib at its highest level: stb's own deflate leaves the icons
// a third larger, and the browser fetches them on a first visit.
static unsigned char* deflateBest(unsigned char* data, int length, int* outLength, int /*quality*/)
{
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out && compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) == Z_OK) {
        *outLength = static_cast<int>(size);
        return out;
    }
    std::free(out);
    return nullptr;
}
#define STBIW_ZLIB_COMPRESS deflateBest
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kIconPicture = "wrestler_1_portrait";

struct Corner {
    glm::vec2 at;
    glm::vec2 uv;
    glm::vec4 colour;
};

float cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The coverage the flat shader gives a fragment of `kind` at uv, with `edge` its uv change
// over one pixel; also darkens a disc's rim in `colour`.
float coverage(int kind, glm::vec2 uv, float edge, glm::vec4& colour)
{
    using namespace tb::render;
    if (kind == Blob) {
        const float r = glm::length(uv);
        const float f = std::clamp(1.0f - r, 0.0f, 1.0f);
        return f * f * 1.6f;
    }
    if (kind >= Disc) {
        const float r = glm::length(uv * 2.0f - 1.0f);
        float a = std::clamp((1.0f - r) / edge, 0.0f, 1.0f);
        if (kind == Disc) {
            const float t = std::clamp((r - 0.7f) / 0.05f, 0.0f, 1.0f);
            colour = glm::vec4(glm::vec3(colour) * (1.0f - 0.25f * t * t * (3.0f - 2.0f * t)), colour.a);
        } else if (kind == Ring) {
            a *= std::clamp((r - 0.62f) / edge, 0.0f, 1.0f);
        }
        return a;
    }
    return 1.0f;
}

void paint(std::vector<glm::vec4>& pixels, int size, const Corner& a, const Corner& b, const Corner& c, int kind)
{
    const float area = cross(a.at, b.at, c.at);
    if (std::abs(area) < 1e-6f)
        return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.x, b.at.x, c.at.x}))));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.at.x, b.at.x, c.at.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.y, b.at.y, c.at.y}))));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.at.y, b.at.y, c.at.y}))));
    const auto weights = [&](glm::vec2 p) {
        return glm::vec3(cross(b.at, c.at, p), cross(c.at, a.at, p), cross(a.at, b.at, p)) / area;
    };
    const auto uvAt = [&](glm::vec3 w) { return a.uv * w.x + b.uv * w.y + c.uv * w.z; };
    const auto radius = [&](glm::vec2 uv) { return kind == tb::render::Blob ? glm::length(uv) : glm::length(uv * 2.0f - 1.0f); };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const glm::vec3 w = weights(p);
            if (w.x < 0.0f || w.y < 0.0f || w.z < 0.0f)
                continue;
            const glm::vec2 uv = uvAt(w);
            const float r = radius(uv);
            const float edge = std::max(std::abs(radius(uvAt(weights(p + glm::vec2(1, 0)))) - r) +
                                            std::abs(radius(uvAt(weights(p + glm::vec2(0, 1)))) - r),
                                        1e-4f);
            glm::vec4 colour = a.colour * w.x + b.colour * w.y + c.colour * w.z;
            colour.a *= coverage(kind, uv, edge, colour);
            if (colour.a <= 0.002f)
                continue;
            glm::vec4& dst = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
            dst = glm::vec4(glm::mix(glm::vec3(dst), glm::vec3(colour), colour.a), dst.a + colour.a * (1.0f - dst.a));
        }
}

bool paintIcon(const std::string& path, int size)
{
    tb::render::FlatBatch batch;
    const float side = static_cast<float>(size);
    tb::render::drawPicture(batch, kIconPicture, {{0.0f, 0.0f}, {side, side}}, glm::vec4(1.0f));
    std::vector<glm::vec4> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), glm::vec4(0, 0, 0, 1));
    const auto corner = [](const tb::render::FlatVertex& v) { return Corner{glm::vec2(v.position), v.uv, v.colour}; };
    for (std::size_t i = 0; i + 2 < batch.vertices.size(); i += 3)
        paint(pixels, size, corner(batch.vertices[i]), corner(batch.vertices[i + 1]), corner(batch.vertices[i + 2]),
              static_cast<int>(std::lround(batch.vertices[i].kind)));
    // The canvas grows upwards, a PNG's rows downwards.
    std::vector<unsigned char> rgba(pixels.size() * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec4 p = glm::clamp(pixels[static_cast<std::size_t>(size - 1 - y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)], 0.0f, 1.0f);
            for (int k = 0; k < 4; ++k)
                rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(k)] =
                    static_cast<unsigned char>(std::lround(p[k] * 255.0f));
        }
    // An opaque icon goes out without its alpha channel: a quarter fewer bytes to deflate.
    int channels = 4;
    if (std::all_of(pixels.begin(), pixels.end(), [](const glm::vec4& p) { return p.a >= 1.0f; })) {
        channels = 3;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            std::copy_n(&rgba[i * 4], 3, &rgba[i * 3]);
    }
    return stbi_write_png(path.c_str(), size, size, channels, rgba.data(), size * channels) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon-painter <out folder> <size>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (size < 16 || size > 2048 || !paintIcon(path, size)) {
            std::fprintf(stderr, "icon-painter: cannot paint %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

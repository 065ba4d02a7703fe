/*
 * Saves the current GL read framebuffer as a PNG: the pixels are read tightly packed, turned
 * upside down in a second buffer and handed to stb_image_write, whose code is compiled into this
 * source with internal linkage.
 */
#include "app/desktop/Png.hpp"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tb::desktop {

bool writeFramebufferPng(const std::string& path, int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "empty framebuffer";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    // GL's default pack alignment of 4 pads rows: at width 1001 a row is 3003 bytes but would take
    // 3004, running past a buffer sized for unpadded rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "glReadPixels failed";
        return false;
    }
    // GL's first row is the bottom one; a PNG's is the top.
    std::vector<unsigned char> flipped(pixels.size());
    // With height 3, output rows 0, 1, 2 come from GL rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tb::desktop

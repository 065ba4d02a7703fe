#pragma once

#include <glm/glm.hpp>

#include <string>

namespace tb::test {

// A GL 3.3 core context with a screen of `screen` pixels (colour, depth and stencil, as the
// window asks for), current on this thread while the object lives, with no window and no
// display: Mesa's software driver through EGL. Tests that need the driver skip without it.
class HeadlessGl {
public:
    explicit HeadlessGl(glm::ivec2 screen);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; } // what is missing, when not ok

private:
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    std::string why_;
};

} // namespace tb::test

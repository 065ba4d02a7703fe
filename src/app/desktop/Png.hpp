#pragma once

#include <string>

namespace tb::desktop {

// Reads the GL framebuffer bound for reading (the window's back buffer before the swap, or an
// offscreen one) and writes it as an RGB PNG, top row first. False, with the reason, when it
// cannot.
bool writeFramebufferPng(const std::string& path, int width, int height, std::string& error);

} // namespace tb::desktop

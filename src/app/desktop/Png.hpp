#pragma once

#include <string>

namespace tb::desktop {

// Reads the current GL framebuffer (the back buffer, before the swap) and writes it as an
// RGB PNG, top row first. False, with the reason, when it cannot.
bool writeFramebufferPng(const std::string& path, int width, int height, std::string& error);

} // namespace tb::desktop

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tb {

class Scene;

// Draws a scene with OpenGL 3.3 core (and, with the same shaders, OpenGL ES 3 / WebGL2).
// All GL calls of the game live behind this class.
class Renderer {
public:
    Renderer();            // a GL 3.3 core context is current; loads GL entry points itself if needed
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const;               // false if shaders failed; error() says why
    const std::string& error() const;
    // Draws the scene as the player sees it: the 3D view from the scene's active camera
    // (Camera::active(scene), else Camera::main) then every UI canvas on top.
    void draw(Scene& scene, int widthPixels, int heightPixels);
    // The share of the screen's pixels per side the 3D view is drawn at (then scaled up), from
    // a quarter to all of them; the UI is always drawn at the screen's own.
    void setResolutionScale(float share);
    // A small dark panel in the top-left corner with these lines of text, over what is drawn.
    void drawPanel(std::string_view lines, int widthPixels, int heightPixels);

    // What the last `draw` (and the panels since) asked of GL, and the spectators it drew.
    struct Counts {
        int drawCalls = 0;
        long triangles = 0;
        int spectators = 0;
    };
    Counts lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tb

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tb::desktop {

// The fight's controls: the keyboard (and a gamepad), or the on-screen joystick and buttons
// played with fingers or the mouse.
enum class Controls { Keyboard, Touch };
// What the built-in player's match (`--script match`) plays with.
enum class InputKind { Keyboard, Mouse, Touch };

// What the command line asks the desktop front-end to do.
struct Options {
    std::optional<std::string> prefs;   // the store; FileStorage::defaultFile() when absent
    std::optional<std::string> script;  // "screenshots": the bot plays and the named moments are saved;
                                        // "match": the bot plays one match through SDL's events
    std::optional<InputKind> input;     // the match's input; set (touch by default) with "match"
    std::string out = "screenshots";    // where the script writes its PNGs
    std::uint64_t seed = 1;
    int benchFrames = 0;                // > 0: the built-in player to the bell, that many fight frames, the figures
    double benchTickSeconds = 1.0 / 60.0; // the game time each benchmark frame ticks
    glm::ivec2 size{1280, 720};         // the window's starting size
    bool fullscreen = false;
    bool vsync = true;
    bool frameTimes = false;            // the frame-time panel shown from the start (F3 toggles it)
    std::optional<Controls> controls;   // absent: touch when the system has a touch screen

    // The built-in player plays (the screenshot script or the frame benchmark): the player's
    // store, links and network are left alone.
    bool builtInPlayer() const { return script || benchFrames > 0; }
};

struct Parsed {
    std::optional<Options> options;
    std::string error;
    bool help = false;
};

Parsed parseOptions(const std::vector<std::string>& args);
const char* usageText();

} // namespace tb::desktop

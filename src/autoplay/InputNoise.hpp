#pragma once

#include "autoplay/InputPort.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tb::autoplay {

// A hand that does not know the game: random taps, drags and key presses, reported through
// the port on top of whatever else plays. Every choice is a number from `draw`, so a seeded
// generator repeats a run and a fuzzer's bytes steer one.
class InputNoise {
public:
    using Draw = std::function<std::uint32_t()>;

    InputNoise(InputPort& port, glm::ivec2 screen, Draw draw);

    // One frame's worth: maybe a finger down, moved or lifted, a mouse press, or a key.
    void beforeTick(std::uint64_t frame);
    // Lifts every finger, the mouse button and every key it holds.
    void releaseAll(std::uint64_t frame);

private:
    struct Finger {
        int id = 0;
        glm::vec2 at{0.0f};
    };

    glm::vec2 anywhere();
    void report(InputEvent e);

    InputPort& port_;
    glm::ivec2 screen_;
    Draw draw_;
    std::vector<Key> gameKeys_; // the keys the game binds, drawn more often than the rest
    std::uint64_t frame_ = 0;
    std::vector<Finger> fingers_;
    std::vector<Key> keys_;
    bool mouseHeld_ = false;
    glm::vec2 mouseAt_{0.0f};
    int nextId_ = 0;
};

} // namespace tb::autoplay

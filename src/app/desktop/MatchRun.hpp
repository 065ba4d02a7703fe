#pragma once

#include "app/desktop/Options.hpp"

#include <SDL.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <map>

namespace tb::autoplay {
struct InputEvent;
}

namespace tb::desktop {

class Game;
class Window;

// `--script match --input keyboard|mouse|touch`: the built-in player plays one match, on the
// world's own store, to its result panel. Its input goes the way a player's does: as SDL
// events in the window's queue, read back by the desktop's input mapping. With the mouse its
// fingers become the one pointer, a press or a release a frame: a second finger takes the
// pointer from the first, and once it lets go the first takes it back, pressing where it went
// down and moving to where it is. The keyboard's match fights with the keys only, and clicks
// its way to the bell. Game time goes by fixed 1/60 s frames. Prints the
// result and the events of each kind sent from the bell to the result panel.
class MatchRun {
public:
    MatchRun(Window& window, Game& game, const Options& options) : window_(window), game_(game), options_(options) {}

    // Plays until the result panel shows; the process exit code.
    int run();

private:
    void send(const autoplay::InputEvent& e);
    void sendFinger(const autoplay::InputEvent& e);
    void sendToPointer(const autoplay::InputEvent& e);
    // Queues a mouse event at these drawable pixels.
    void pointer(Uint32 type, glm::vec2 pixels);
    // Once a frame: a held finger takes the free pointer back, and the queued mouse events go
    // to the window up to the second press or release.
    void flushPointer();
    void push(SDL_Event e);

    Window& window_;
    Game& game_;
    const Options& options_;
    bool fightInput_ = false; // the fight's input is on: from the bell to the result panel
    bool keysOnly_ = false;   // the keyboard's match: pointer events only before the bell
    // The mouse as one pointer: the finger that holds it, and where each held finger went
    // down and is now (reference-free drawable pixels).
    struct Finger {
        glm::vec2 down{0.0f}, at{0.0f};
    };
    std::map<int, Finger> fingers_;
    int pointerOwner_ = -1; // the finger that holds the mouse, -1 for none
    std::deque<SDL_Event> pointerQueue_;
    // Events sent from the bell to the result panel, by kind.
    std::uint64_t keyEvents_ = 0, mouseEvents_ = 0, fingerEvents_ = 0;
};

} // namespace tb::desktop

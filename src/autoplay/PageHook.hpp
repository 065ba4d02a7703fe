#pragma once

#include <string>

namespace tb {
class World;
}

namespace tb::autoplay {

// What a web page's read-only hook shows of the game, as one JSON object: the scene's name,
// the time scale, the local fighter's animation state and position, both health bars, the
// coins, the coach's prompt and the cue line as shown, and where (in CSS pixels) the buttons a player could press now sit, by the name
// of the operation they call. The browser tests read it; nothing in it changes the game.
std::string pageHookJson(World& world, float cssPerPixel);

} // namespace tb::autoplay

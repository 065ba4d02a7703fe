#pragma once

namespace tb {

class Scene;

// "Character Selection": the wrestler screen, one wrestler at a time with the four stat bars,
// the roster strip across the top, buying with coins and choosing the wrestler to fight with.
void buildCharacterSelection(Scene& scene);

} // namespace tb

#pragma once

#include "platform/ui/RectTransform.hpp"
#include "render/Flat.hpp"

#include <glm/glm.hpp>

#include <string_view>

namespace tb::render {

// The game's pictures, drawn in code from their names, at any size and aspect and never
// outside their rectangle:
// - a wrestler's ("wrestler_<n>_portrait", an opponent's "E<n>"): head and shoulders in a
//   squarish rectangle, the whole standing figure in a tall one, in the roster's colours; the
//   tint only fades it;
// - a padlock for any name with "lock", the coin, the arena backdrop and the loading sign;
//   these are multiplied by the tint;
// - anything else: the tint, with a faint pattern for the obvious surfaces (see patternOf).
void drawPicture(FlatBatch& batch, std::string_view picture, const Rect& r, const glm::vec4& tint);

// The shader look of a plain picture's colour: Disc for round names, Stripes or Checker for
// textured surfaces, else Plain. Bars and gauges that show only a part use it.
int patternOf(std::string_view picture);

} // namespace tb::render

#pragma once

#include "platform/ui/Graphic.hpp"

#include <string>

namespace tb {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A line or block of text laid out in its rectangle.
class Text : public Graphic {
public:
    Text() { colour = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }

    std::string text;
    float fontSize = 14.0f; // reference units, before the object's scale
    TextAlignment alignment = TextAlignment::UpperLeft;
};

} // namespace tb

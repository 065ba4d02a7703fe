#pragma once

#include "content/Roster.hpp"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace tb::render {

// How a wrestler is drawn, in the picture and in the ring: the roster's costume and build
// with a skin and hair of the wrestler's own.
struct WrestlerLook {
    glm::vec3 skin{0.85f, 0.64f, 0.5f};
    glm::vec3 hair{0.12f, 0.09f, 0.07f};
    glm::vec3 costume{0.5f};
    glm::vec3 trim{0.9f};
    float height = 1.0f;
    float width = 1.0f;
};

WrestlerLook lookOf(const roster::Wrestler& w, int costume = roster::kOwnCostume);

// The wrestler a picture names: "wrestler_<n>_..." or an opponent's "E<n>"; null for others.
const roster::Wrestler* wrestlerOfPicture(std::string_view picture);
// The wrestler a figure of the fight scene stands for: its name starts with the ring name
// ("Iron Mesa Double") or with the opponent's name ("E3 Iron Mesa"); null for the crowd.
const roster::Wrestler* wrestlerOfFigure(std::string_view objectName);

// Names are read without regard to case: the lower-case copy, and whether it has a word in it.
std::string lower(std::string_view name);
bool has(const std::string& lowerName, std::string_view word);

// A steady, muted colour for a name nobody has given a look.
glm::vec3 hashedColour(std::string_view name);

} // namespace tb::render

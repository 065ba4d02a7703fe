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

// Names are read without regard to case: the lower-case copy, and whether it has a word in it.
std::string lower(std::string_view name);
bool has(const std::string& lowerName, std::string_view word);

} // namespace tb::render

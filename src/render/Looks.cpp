/*
 * Derives a wrestler's drawn appearance from the roster, finds the wrestler a picture name stands
 * for, and offers two small helpers for matching words in names. Build and costume colours come
 * from the roster, while skin and hair are picked from fixed palettes by number.
 */
#include "render/Looks.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tb::render {
namespace {

constexpr std::array<glm::vec3, 5> kSkins{glm::vec3(0.93f, 0.76f, 0.62f), glm::vec3(0.80f, 0.58f, 0.42f),
                                          glm::vec3(0.62f, 0.42f, 0.28f), glm::vec3(0.45f, 0.30f, 0.20f),
                                          glm::vec3(0.87f, 0.68f, 0.52f)};
constexpr std::array<glm::vec3, 4> kHair{glm::vec3(0.10f, 0.08f, 0.06f), glm::vec3(0.36f, 0.22f, 0.10f),
                                         glm::vec3(0.78f, 0.62f, 0.32f), glm::vec3(0.55f, 0.55f, 0.56f)};
constexpr std::string_view kPicturePrefix = "wrestler_";

glm::vec3 rgb(roster::Colour c) { return {c.r, c.g, c.b}; }

} // namespace

WrestlerLook lookOf(const roster::Wrestler& w, int costume)
{
    WrestlerLook look;
    const auto n = static_cast<std::size_t>(w.number);
    const roster::Looks worn = roster::looksIn(w, costume);
    // The costume plays no part here, so a wrestler keeps skin and hair in each outfit. Number 4
    // gets skin 12 % 5 = 2 and hair 29 % 4 = 1.
    look.skin = kSkins[(n * 3) % kSkins.size()];
    look.hair = kHair[(n * 7 + 1) % kHair.size()];
    look.costume = rgb(worn.costume);
    look.trim = rgb(worn.trim);
    look.height = worn.height;
    look.width = worn.width;
    return look;
}

const roster::Wrestler* wrestlerOfPicture(std::string_view picture)
{
    if (const roster::Wrestler* w = roster::opponent(picture))
        return w;
    if (!picture.starts_with(kPicturePrefix))
        return nullptr;
    const std::string_view rest = picture.substr(kPicturePrefix.size());
    int number = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    // An empty, non-numeric or overflowing rest yields null, as does a number not in the roster.
    // Parsing stops at the first non-digit, so text after the number is ignored.
    if (ec != std::errc() || end == rest.data() || !roster::isWrestler(number))
        return nullptr;
    return &roster::wrestler(number);
}

std::string lower(std::string_view name)
{
    std::string out(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The word must be in lower case too, or it can't match.
bool has(const std::string& lowerName, std::string_view word) { return lowerName.find(word) != std::string::npos; }

} // namespace tb::render

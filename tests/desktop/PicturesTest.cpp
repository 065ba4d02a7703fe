// The pictures drawn from their names: every name the scenes and the roster give draws art
// (not one flat rectangle), inside its rectangle at any size and aspect; a wrestler's picture
// is in that wrestler's colours, head and shoulders when squarish and standing when tall.

#ifdef TB_HAVE_RENDER

#include "content/Build.hpp"
#include "content/LevelCards.hpp"
#include "content/Roster.hpp"
#include "platform/World.hpp"
#include "platform/ui/Image.hpp"
#include "render/Pictures.hpp"
#include "state/SceneNames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using tb::Rect;
using tb::render::FlatBatch;

// Every picture name the game can show: those on the scenes' images as built, the ones the
// level cards and the roster hand out at run time.
std::set<std::string> pictureNames()
{
    std::set<std::string> names;
    for (std::string_view scene : tb::scenes::BuildOrder) {
        tb::World world;
        tb::addBuild(world);
        world.loadSceneNow(scene);
        for (const tb::Image* image : world.scene().findComponents<tb::Image>(true))
            if (!image->picture.empty())
                names.insert(image->picture);
    }
    for (int mode = 1; mode <= 3; ++mode)
        for (const auto& card : tb::levelcards::cardsOf(mode))
            for (const std::string& name : {tb::levelcards::firstPortrait(card), tb::levelcards::secondPortrait(card)})
                if (!name.empty())
                    names.insert(name);
    for (const tb::roster::Wrestler& w : tb::roster::all()) {
        names.insert(tb::roster::portraitPicture(w.number));
        names.insert(tb::roster::opponentName(w.number));
    }
    return names;
}

const Rect kShapes[] = {
    {{0.0f, 0.0f}, {120.0f, 120.0f}},  // a HUD portrait
    {{300.0f, 40.0f}, {384.0f, 124.0f}}, // a partner's, elsewhere on the canvas
    {{10.0f, 10.0f}, {210.0f, 510.0f}}, // the wrestler screen's stage
    {{0.0f, 0.0f}, {600.0f, 90.0f}},    // a strip
    {{5.0f, 5.0f}, {13.0f, 13.0f}},     // tiny
};

bool inside(glm::vec3 p, const Rect& r)
{
    constexpr float kSlack = 1e-3f;
    return p.x >= r.min.x - kSlack && p.x <= r.max.x + kSlack && p.y >= r.min.y - kSlack && p.y <= r.max.y + kSlack;
}

TEST(Pictures, EveryNameTheGameUsesDrawsArtInsideItsRectangle)
{
    const std::set<std::string> names = pictureNames();
    ASSERT_TRUE(names.count("coin") && names.count("Lock")) << "the scenes were not built";
    for (const std::string& name : names)
        for (const Rect& r : kShapes) {
            FlatBatch batch;
            tb::render::drawPicture(batch, name, r, glm::vec4(1.0f));
            // Art is more than one plain rectangle (six corners of the plain look); a round or
            // patterned look of the flat shader counts as art.
            const bool flat = batch.vertices.size() <= 6u &&
                              std::all_of(batch.vertices.begin(), batch.vertices.end(),
                                          [](const auto& v) { return static_cast<int>(v.kind) == tb::render::Plain; });
            EXPECT_FALSE(flat) << "'" << name << "' draws a flat rectangle";
            const auto out = std::find_if(batch.vertices.begin(), batch.vertices.end(),
                                          [&](const auto& v) { return !inside(v.position, r); });
            if (out != batch.vertices.end())
                ADD_FAILURE() << "'" << name << "' spills out of " << r.size().x << "x" << r.size().y << " at "
                              << out->position.x << "," << out->position.y;
        }
}

// The colours a picture uses, and whether it covers its rectangle's top corners (a backdrop,
// as behind head and shoulders) or leaves them clear (a standing figure).
struct Drawn {
    std::set<std::string> colours;
    bool coversTop = false;
};

Drawn draw(const std::string& name, const Rect& r, glm::vec4 tint = glm::vec4(1.0f))
{
    FlatBatch batch;
    tb::render::drawPicture(batch, name, r, tint);
    Drawn d;
    for (const auto& v : batch.vertices) {
        const glm::ivec3 c = glm::ivec3(glm::round(glm::vec3(v.colour) * 100.0f));
        d.colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        if (v.position.y >= r.max.y - 1e-3f && (v.position.x <= r.min.x + 1e-3f || v.position.x >= r.max.x - 1e-3f))
            d.coversTop = true;
    }
    return d;
}

std::string key(glm::vec3 c)
{
    const glm::ivec3 k = glm::ivec3(glm::round(c * 100.0f));
    return std::to_string(k.r) + "," + std::to_string(k.g) + "," + std::to_string(k.b);
}

TEST(Pictures, AWrestlersPictureIsInTheirCostumeAndFitsItsShape)
{
    struct Case {
        std::string name;
        int wrestler;
        Rect rect;
        bool standing;
    };
    const Rect square{{0.0f, 0.0f}, {120.0f, 120.0f}};
    const Rect tall{{0.0f, 0.0f}, {180.0f, 420.0f}};
    const Case cases[] = {
        {"wrestler_3_portrait", 3, square, false},
        {"E7", 7, square, false},
        {"wrestler_3_portrait", 3, tall, true},
        {"E9", 9, tall, true},
        {"E9", 9, {{0.0f, 0.0f}, {300.0f, 200.0f}}, false},
    };
    for (const Case& c : cases) {
        const tb::roster::Looks& looks = tb::roster::wrestler(c.wrestler).looks;
        const Drawn d = draw(c.name, c.rect);
        EXPECT_TRUE(d.colours.count(key({looks.costume.r, looks.costume.g, looks.costume.b})))
            << c.name << " does not wear wrestler " << c.wrestler << "'s costume";
        EXPECT_TRUE(d.colours.count(key({looks.trim.r, looks.trim.g, looks.trim.b}))) << c.name << " has no trim";
        EXPECT_EQ(d.coversTop, !c.standing) << c.name << " in " << c.rect.size().x << "x" << c.rect.size().y;
    }
    // Different wrestlers do not look the same, and a tint fades a wrestler without recolouring.
    EXPECT_NE(draw("wrestler_1_portrait", square).colours, draw("wrestler_2_portrait", square).colours);
    EXPECT_EQ(draw("E4", square, {0.2f, 0.4f, 0.9f, 1.0f}).colours, draw("E4", square).colours);
}

TEST(Pictures, IconsTakeTheirTint)
{
    const Rect r{{0.0f, 0.0f}, {90.0f, 90.0f}};
    for (const char* name : {"padlock", "Lock", "coin", "loading_circle"}) {
        const Drawn white = draw(name, r);
        const Drawn red = draw(name, r, {1.0f, 0.0f, 0.0f, 1.0f});
        EXPECT_NE(white.colours, red.colours) << name;
        for (const std::string& c : red.colours)
            EXPECT_EQ(c.substr(c.find(',')), ",0,0") << name << " shows " << c << " under a red tint";
    }
}

} // namespace

#endif

// Who is who in the fight scene: the wrestlers a player sees, where they stand and what they
// wear, in built scenes played from the line-up.

#include "content/RingFixture.hpp"
#include "support/CameraView.hpp"

#include "combo/ComboManager.hpp"
#include "content/MirrorCostume.hpp"
#include "content/Look.hpp"
#include "content/PlayerMark.hpp"
#include "content/Roster.hpp"
#include "content/UiKit.hpp"
#include "content/gameplay/Stage.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Image.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tb::test {
namespace {

constexpr float kRopes = 3.0f;     // metres from the ring's middle to the ropes
constexpr float kAtThePost = 0.6f; // metres from a waiting partner to its corner post

class WhoIsWho : public RingFixture {
protected:
    // The one waiting figure a side shows.
    Object& waitingOf(const std::vector<Ref<Object>>& side)
    {
        Object* shown = nullptr;
        for (const Ref<Object>& w : side)
            if (w && w->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "two waiting figures on one side";
                shown = w.get();
            }
        EXPECT_NE(shown, nullptr) << "no waiting figure";
        return shown ? *shown : must("GamePlay");
    }

    // Every figure shown in the fight's part of the scene that stands for a wrestler.
    std::vector<Object*> wrestlersInView()
    {
        std::vector<Object*> seen;
        Object& fight = must("GamePlay");
        for (const auto& o : world.scene().objects()) {
            if (o->destroyed() || !o->activeInHierarchy() || !o->get<Animator>() || !under(*o, fight))
                continue;
            if (standsForAWrestler(o->name()))
                seen.push_back(o.get());
        }
        return seen;
    }

    // The wrestlers the line-up shows.
    std::vector<Object*> lineUpFigures()
    {
        std::vector<Object*> shown;
        Object& stage = must("LineUp");
        for (const auto& o : world.scene().objects())
            if (!o->destroyed() && o->activeInHierarchy() && o->get<Animator>() && under(*o, stage) && standsForAWrestler(o->name()))
                shown.push_back(o.get());
        return shown;
    }

    static bool under(const Object& o, const Object& root)
    {
        for (const Object* p = &o; p; p = p->transform().parent())
            if (p == &root)
                return true;
        return false;
    }
    static bool standsForAWrestler(const std::string& name)
    {
        if (roster::opponent(name.substr(0, name.find(' '))))
            return true;
        for (const roster::Wrestler& w : roster::all())
            if (name.starts_with(w.name))
                return true;
        return false;
    }
};

// The costume a figure wears: an opponent's says so, the player's side wears its own.
int costumeOf(const Object& figure)
{
    const MirrorCostume* worn = figure.get<MirrorCostume>();
    return worn ? worn->costume() : roster::kOwnCostume;
}

// The picture of the portrait somewhere under `holder`; "" when it carries none.
std::string portraitOf(const Object& holder)
{
    for (const Object* child : holder.transform().children()) {
        if (child->name() == "Portrait")
            return child->get<Image>()->picture;
        if (std::string found = portraitOf(*child); !found.empty())
            return found;
    }
    return "";
}

bool sameColour(roster::Colour a, roster::Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(SecondCostume, DiffersFromTheOwnForEveryWrestler)
{
    for (const roster::Wrestler& w : roster::all()) {
        SCOPED_TRACE(std::string(w.name));
        const roster::Looks own = roster::looksIn(w, roster::kOwnCostume);
        const roster::Looks second = roster::looksIn(w, roster::kSecondCostume);
        EXPECT_TRUE(sameColour(own.costume, w.looks.costume));
        EXPECT_FALSE(sameColour(second.costume, own.costume));
        EXPECT_FALSE(sameColour(second.trim, own.trim) && sameColour(second.costume, own.costume));
        EXPECT_EQ(second.height, own.height) << "the build stays the wrestler's";
        EXPECT_EQ(roster::costumeOfPicture(roster::portraitPicture(w.number, roster::kSecondCostume)), roster::kSecondCostume);
        EXPECT_EQ(roster::costumeOfPicture(roster::portraitPicture(w.number)), roster::kOwnCostume);
        EXPECT_EQ(roster::costumeOfPicture(roster::portraitPicture(w.number, roster::kCornerCostume)), roster::kCornerCostume);
    }
}

struct Dressing {
    Match match;
    bool mirrored; // the opponent in play is the player's own wrestler
};

class EveryDressing : public WhoIsWho, public ::testing::WithParamInterface<Dressing> {};

// Easy level 1 is the default wrestler against itself: the opponent's figure, its double and
// its portrait wear the second costume, the line-up's too; any other opponent wears its own.
TEST_P(EveryDressing, TheOpponentWearsTheSecondCostumeOnlyInAMirrorMatch)
{
    const Dressing& d = GetParam();
    const int expected = d.mirrored ? roster::kSecondCostume : roster::kOwnCostume;
    const Match& m = d.match;
    openLineUp(m);
    Object* lineUpOpponent = nullptr;
    for (Object* o : lineUpFigures())
        if (o->name() == m.enemy1)
            lineUpOpponent = o;
    ASSERT_NE(lineUpOpponent, nullptr) << "the line-up shows no opponent";
    EXPECT_EQ(costumeOf(*lineUpOpponent), expected) << "in the line-up";

    enterTheRing(m);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(costumeOf(player()), roster::kOwnCostume);
    EXPECT_EQ(costumeOf(opponent()), expected) << "in the ring";
    // The double as an exchange brings it on.
    Object& opponentDouble = *LevelManager::at(roster().comboEnemy, roster().enemyRand_1);
    opponentDouble.setActive(true);
    EXPECT_EQ(costumeOf(opponentDouble), expected) << "the double";
    opponentDouble.setActive(false);

    const roster::Wrestler& mine = roster::wrestler(m.playerId + 1);
    const roster::Wrestler& theirs = *roster::opponent(m.enemy1);
    const bool sameLook = sameColour(roster::looksIn(mine, costumeOf(player())).costume,
                                     roster::looksIn(theirs, costumeOf(opponent())).costume);
    EXPECT_FALSE(sameLook) << "the two figures wear the same colours";

    // The portraits at the top corners, carried by the companions of the two in play.
    EXPECT_EQ(portraitOf(*LevelManager::at(roster().enemySelector, roster().enemyRand_1)),
              roster::portraitPicture(theirs.number, expected));
    EXPECT_EQ(portraitOf(*LevelManager::at(roster().playerSelector, roster().playerRand)), roster::portraitPicture(mine.number));
}

// In a tag match the player's partner wears the player's corner colour, in the line-up, at the
// corner, in the ring once tagged in, as the double and in the TAG portrait; the player's own
// wrestler keeps its costume; and no opponent wears the partner's colours.
TEST_F(WhoIsWho, TheTagPartnerWearsThePlayersCornerColour)
{
    const Match m{"tag match", keys::TagMatch, 0, "E4", "E3"};
    openLineUp(m);
    const int partner = prefs().getInt(keys::S_Player) + 1;
    for (Object* o : lineUpFigures()) {
        if (roster::opponent(o->name()))
            continue;
        SCOPED_TRACE("the line-up's " + o->name());
        const bool isPartner = o->get<MirrorCostume>()->wrestler == partner;
        EXPECT_EQ(costumeOf(*o), isPartner ? roster::kCornerCostume : roster::kOwnCostume);
    }

    enterTheRing(m);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(roster().s_playerRand + 1, partner);
    EXPECT_EQ(costumeOf(player()), roster::kOwnCostume) << "the player's own wrestler";
    EXPECT_EQ(costumeOf(waitingOf(roster().s_Player)), roster::kCornerCostume) << "at the corner";
    Object& partnerInRing = *LevelManager::at(roster().players, roster().s_playerRand);
    Object& partnerDouble = *LevelManager::at(roster().comboPlayers, roster().s_playerRand);
    for (Object* o : {&partnerInRing, &partnerDouble}) {
        o->setActive(true);
        EXPECT_EQ(costumeOf(*o), roster::kCornerCostume) << o->name();
        o->setActive(false);
    }
    EXPECT_EQ(portraitOf(*LevelManager::at(roster().s_Player, roster().s_playerRand)),
              roster::portraitPicture(partner, roster::kCornerCostume));
    EXPECT_TRUE(sameColour(roster::looksIn(roster::wrestler(partner), roster::kCornerCostume).costume, roster::kPlayerCorner));
    for (const char* name : {m.enemy1, m.enemy2}) {
        const roster::Wrestler& theirs = *roster::opponent(name);
        EXPECT_FALSE(sameColour(roster::looksIn(theirs, roster::kOwnCostume).costume, roster::kPlayerCorner)) << name;
    }
}

// Whoever the line-up draws as the player's partner, no opponent in a tag match dresses like
// the player's side: an opponent in its second costume (its wrestler fights on the player's
// side too) must not take the colours of the player's own wrestler or of the partner.
TEST_F(WhoIsWho, NoOpponentDressesLikeThePlayersSide)
{
    struct Case {
        Match match;
        int partner; // the wrestler the line-up draws as the partner, 1..11
    };
    const Case cases[] = {
        {{"the partner's wrestler across the ring", keys::TagMatch, 1, "E1", "E3"}, 1},
        {{"the player's wrestler across the ring", keys::TagMatch, 0, "E1", "E2"}, 3},
        {{"both mirrored", keys::TagMatch, 4, "E5", "E6"}, 6},
        {{"no mirror", keys::TagMatch, 3, "E5", "E11"}, 2},
    };
    constexpr float kApart = 0.1f; // squared colour distance two costumes keep at least
    const auto apart = [](roster::Colour a, roster::Colour b) {
        return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
    };
    const auto worn = [](const Object& figure) {
        const MirrorCostume& c = *figure.get<MirrorCostume>();
        return roster::looksIn(roster::wrestler(c.wrestler), c.costume()).costume;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match.name);
        bool drawn = false;
        for (std::uint64_t seed = 1; seed < 400 && !drawn; ++seed) {
            world.random().reseed(seed);
            openLineUp(c.match);
            drawn = prefs().getInt(keys::S_Player) + 1 == c.partner;
        }
        ASSERT_TRUE(drawn) << "the line-up never drew the partner";
        skipToTheFight();
        if (HasFatalFailure())
            return;
        const Object* ours[] = {&player(), &waitingOf(roster().s_Player)};
        const Object* theirs[] = {&opponent(), &waitingOf(roster().s_Enemy)};
        for (const Object* t : theirs)
            for (const Object* o : ours)
                EXPECT_GT(apart(worn(*t), worn(*o)), kApart) << t->name() << " dresses like " << o->name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    GamePlay, EveryDressing,
    ::testing::Values(Dressing{{"mirror", keys::OneAgainstOne, 0, "E1", "No_Enemy"}, true},
                      Dressing{{"plain", keys::OneAgainstOne, 3, "E5", "No_Enemy"}, false},
                      Dressing{{"mirror_in_a_tag_match", keys::TagMatch, 4, "E5", "E11"}, true}),
    [](const auto& info) { return std::string(info.param.match.name); });

// Only the two fighters stand for wrestlers in a one-against-one fight; a tag match adds each
// side's waiting partner, outside the ropes at its own corner post, before and after a call.
TEST_F(WhoIsWho, OnlyTheFightersStandInAOneAgainstOneFight)
{
    enterTheRing({"one against one", keys::OneAgainstOne, 0, "E1", "No_Enemy"});
    if (HasFatalFailure())
        return;
    const std::vector<Object*> seen = wrestlersInView();
    EXPECT_EQ(seen, (std::vector<Object*>{&player(), &opponent()}));
}

TEST_F(WhoIsWho, TagPartnersWaitOutsideTheRopesAtTheirCorners)
{
    enterTheRing({"tag match", keys::TagMatch, 10, "E1", "E11"});
    if (HasFatalFailure())
        return;
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        Object& playerPartner = waitingOf(roster().s_Player);
        Object& enemyPartner = waitingOf(roster().s_Enemy);
        const std::vector<Object*> seen = wrestlersInView();
        EXPECT_EQ(seen.size(), 4u);
        for (Object* o : {&player(), &opponent(), &playerPartner, &enemyPartner})
            EXPECT_NE(std::find(seen.begin(), seen.end(), o), seen.end()) << o->name() << " is not shown";
        struct Waiting {
            Object& figure;
            glm::vec2 post;
        };
        for (const Waiting& w : {Waiting{playerPartner, {-kRopes, -kRopes}}, Waiting{enemyPartner, {kRopes, kRopes}}}) {
            const glm::vec3 at = w.figure.transform().position();
            EXPECT_TRUE(std::abs(at.x) > kRopes || std::abs(at.z) > kRopes) << w.figure.name() << " waits inside the ropes";
            EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), w.post), kAtThePost) << w.figure.name() << " waits away from its corner";
        }
    };
    check("before any call");
    const int first = roster().enemyRand_1;
    ComboManager::cm_Instance->SecondEnemyCall();
    ASSERT_TRUE(runUntil([&] { return roster().enemyRand_1 != first && opponent().activeSelf() && roster().doubles.free(); }, 20.0))
        << "the partner never came in";
    check("after the opponent's call");
}

// Every light under a figure shown now (not those under the props by the ring).
std::vector<const PlayerMark*> marksShown(World& world)
{
    std::vector<const PlayerMark*> shown;
    for (const auto& o : world.scene().objects())
        if (!o->destroyed() && o->activeInHierarchy())
            if (const PlayerMark* mark = o->get<PlayerMark>()) {
                const Object* under = o->transform().parent();
                const Look* look = under ? under->get<Look>() : nullptr;
                if (look && look->kind == Look::Kind::Figure)
                    shown.push_back(mark);
            }
    return shown;
}

// The player's fighter stands in a ring of light in its corner's colour, the colour of its
// portrait's edge (the opponent's corner shows another); the light goes with the fighter
// and is gone while the doubles stand in.
TEST_F(WhoIsWho, TheLightUnderThePlayerIsInItsCornerColourAndFollowsIt)
{
    enterTheRing({"mirror", keys::OneAgainstOne, 0, "E1", "No_Enemy"});
    if (HasFatalFailure())
        return;
    const auto frameOf = [&](const Object& companion) {
        for (const Object* child : companion.transform().children())
            for (const Object* frame : child->transform().children())
                if (frame->name() == "PortraitFrame")
                    return frame->get<Image>()->colour;
        ADD_FAILURE() << "no portrait on " << companion.name();
        return glm::vec4(0.0f);
    };
    const glm::vec4 mine = frameOf(*LevelManager::at(roster().playerSelector, roster().playerRand));
    const glm::vec4 theirs = frameOf(*LevelManager::at(roster().enemySelector, roster().enemyRand_1));
    EXPECT_NE(mine, theirs) << "both corners look alike";

    std::vector<const PlayerMark*> marks = marksShown(world);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->colour, mine);
    EXPECT_EQ(marks[0]->object().transform().parent(), &player()) << "the light is not the player's";

    world.input().pressKey(Key::Right);
    advance(1.0);
    world.input().releaseKey(Key::Right);
    const glm::vec3 at = player().transform().position();
    EXPECT_LT(glm::distance(marks[0]->object().transform().position(), at), 1e-4f) << "the light stayed behind";

    ComboManager::cm_Instance->RoundEnd("Player");
    frames(1);
    EXPECT_FALSE(roster().doubles.free());
    EXPECT_TRUE(marksShown(world).empty()) << "a light under the round end's doubles";
}

class EveryVersusShot : public WhoIsWho, public ::testing::WithParamInterface<Match> {};

// The versus screen before the entry: each side's names on its own half, as the fight's
// corners show them, and its wrestlers standing on that half of the picture.
TEST_P(EveryVersusShot, NamesEachSideOnTheHalfOfItsCorner)
{
    const Match& m = GetParam();
    const bool tag = m.players == keys::TagMatch;
    openLineUp(m);
    ASSERT_TRUE(tap("DoneButton"));
    ASSERT_TRUE(shown("Versus"));

    const std::string player(roster::wrestler(m.playerId + 1).name);
    const std::string opponent(roster::opponent(m.enemy1)->name);
    const std::string& mine = must("PlayerVersusName").get<Text>()->text;
    const std::string& theirs = must("OpponentVersusName").get<Text>()->text;
    EXPECT_TRUE(mine.starts_with(player)) << mine;
    EXPECT_TRUE(theirs.starts_with(opponent)) << theirs;
    if (tag) {
        EXPECT_NE(theirs.find(roster::opponent(m.enemy2)->name), std::string::npos) << theirs;
        EXPECT_GT(mine.size(), player.size()) << "the partner is not named";
    }
    const float middle = 1920.0f / 2.0f;
    EXPECT_TRUE(shown("PlayerVersusName") && shown("OpponentVersusName"));
    EXPECT_LT(centreOf(must("PlayerVersusName")).x, middle);
    EXPECT_GT(centreOf(must("OpponentVersusName")).x, middle);

    const Camera& camera = *must("LineUpCamera").get<Camera>();
    int left = 0, right = 0;
    for (const Object* figure : lineUpFigures()) {
        const OnScreen seen = onScreen(camera, figure->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(seen.inView()) << figure->name() << " is out of the picture";
        const bool opponentSide = roster::opponent(figure->name()) != nullptr;
        EXPECT_EQ(seen.at.x > 0.0f, opponentSide) << figure->name() << " stands on the other side's half";
        ++(seen.at.x < 0.0f ? left : right);
    }
    EXPECT_EQ(left, tag ? 2 : 1);
    EXPECT_EQ(right, tag ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryVersusShot,
                         ::testing::Values(Match{"one_against_one", keys::OneAgainstOne, 0, "E1", "No_Enemy"},
                                           Match{"tag_match", keys::TagMatch, 10, "E1", "E11"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::test

namespace tb::test {
namespace {

struct Shape {
    const char* name;
    glm::ivec2 screen;
};

struct SideMark {
    Match match;
    Shape shape;
};

void PrintTo(const SideMark& c, std::ostream* os) { *os << c.match.name << "_" << c.shape.name; }

class PlayerSideMark : public WhoIsWho, public ::testing::WithParamInterface<SideMark> {
protected:
    // Where a line of text draws on the canvas: its box's height, and the width of its words
    // from the side it is aligned to.
    static Rect wordsOf(const Object& o)
    {
        const Text& t = *o.get<Text>();
        Rect r = RectTransform::placementOf(o).rect();
        const float width = ui::textWidth(t.text, t.fontSize);
        if (t.alignment == TextAlignment::MiddleLeft)
            r.max.x = r.min.x + width;
        else if (t.alignment == TextAlignment::MiddleRight)
            r.min.x = r.max.x - width;
        else
            r = {{r.center().x - width / 2.0f, r.min.y}, {r.center().x + width / 2.0f, r.max.y}};
        return r;
    }
    static bool overlap(const Rect& a, const Rect& b)
    {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    // "YOU" stands over the player's side: above its wrestlers' heads, between the outermost
    // of them, and never over an opponent.
    void expectYouOverThePlayersSide()
    {
        ASSERT_TRUE(shown("YouCaption"));
        EXPECT_EQ(must("YouCaption").get<Text>()->colour, gameplay::layout::kPlayerCornerColour);
        const glm::vec2 canvas = Canvas::referenceSize(GetParam().shape.screen);
        const glm::vec2 you = centreOf(must("YouCaption"));
        EXPECT_TRUE(you.x > 0.0f && you.x < canvas.x && you.y > 0.0f && you.y < canvas.y) << "off the screen";
        const Camera& camera = *must("LineUpCamera").get<Camera>();
        const auto onCanvas = [&](glm::vec3 p) {
            return (onScreen(camera, p, canvas.x / canvas.y).at * 0.5f + 0.5f) * canvas;
        };
        float left = canvas.x, right = 0.0f;
        for (const Object* figure : lineUpFigures()) {
            const glm::vec3 feet = figure->transform().position();
            const glm::vec2 head = onCanvas(feet + glm::vec3(0.0f, 1.9f, 0.0f));
            if (roster::opponent(figure->name())) {
                EXPECT_GT(std::abs(you.x - head.x), 100.0f) << "over the opponent " << figure->name();
                continue;
            }
            EXPECT_GT(you.y, head.y) << "below " << figure->name() << "'s head";
            left = std::min(left, head.x);
            right = std::max(right, head.x);
        }
        EXPECT_GE(you.x, left - 1.0f);
        EXPECT_LE(you.x, right + 1.0f);
    }
};

TEST_P(PlayerSideMark, TheLineUpAndTheVersusScreenMarkThePlayersSideClearOfBack)
{
    const SideMark& c = GetParam();
    world.input().setScreenSize(c.shape.screen);
    openLineUp(c.match);
    frames(2);
    {
        SCOPED_TRACE("the entry choice");
        expectYouOverThePlayersSide();
    }
    ASSERT_TRUE(tap("DoneButton"));
    frames(2);
    SCOPED_TRACE("the versus screen");
    expectYouOverThePlayersSide();
    const Rect mine = wordsOf(must("PlayerVersusName"));
    const Rect theirs = wordsOf(must("OpponentVersusName"));
    EXPECT_EQ(must("PlayerVersusName").get<Text>()->colour, gameplay::layout::kPlayerCornerColour);
    EXPECT_EQ(must("OpponentVersusName").get<Text>()->colour, gameplay::layout::kEnemyCornerColour);
    EXPECT_FALSE(overlap(mine, RectTransform::placementOf(must("ConfirmBackButton")).rect())) << "BACK covers the name";
    EXPECT_FALSE(overlap(mine, wordsOf(must("Versus")))) << "the VS covers the name";
    EXPECT_FALSE(overlap(theirs, wordsOf(must("Versus")))) << "the VS covers the opponent's name";
    EXPECT_FALSE(overlap(mine, theirs)) << "the names run into each other";
    // Every line of it on the screen.
    const glm::vec2 canvas = Canvas::referenceSize(c.shape.screen);
    for (const Rect& r : {mine, theirs}) {
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_LE(r.max.x, canvas.x);
    }
}

const Shape kShapes[] = {
    {"4by3", {1440, 1080}}, {"16by9", {1920, 1080}}, {"20by9", {2340, 1080}}, {"tall", {1080, 1920}}};
const Match kSides[] = {{"one_against_one", keys::OneAgainstOne, 0, "E1", "No_Enemy"},
                        {"tag_match", keys::TagMatch, 10, "E1", "E11"}};

std::vector<SideMark> sideMarks()
{
    std::vector<SideMark> all;
    for (const Match& m : kSides)
        for (const Shape& s : kShapes)
            all.push_back({m, s});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayerSideMark, ::testing::ValuesIn(sideMarks()),
                         [](const auto& info) { return std::string(info.param.match.name) + "_" + info.param.shape.name; });

} // namespace
} // namespace tb::test

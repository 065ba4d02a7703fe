/*
 * Stages fights in hand-built scenes and checks what the player would see, hear and find stored.
 * Preferences carry the match into a scene, and the first frame runs Fight's start step, which
 * preselects the dance, draws a partner and places the figures. Button operations are then called
 * by name: an entry choice is stored at once, DoneFight leaves the selection, and LetsFight wakes
 * the dispatcher, which reads the stored entry and shows its root until the hand-over to gameplay.
 * The later OnStart tests cover a scene switch that draws its partner on waking. Static instances
 * are shared between worlds, so both fixtures clear them around each test.
 */
#include "support/WorldFixture.hpp"

#include "platform/Random.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/PathFollower.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/Fight.hpp"
#include "presentation/LineUp.hpp"
#include "presentation/OnStart.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <map>
#include <set>

namespace tb::test {
namespace {

bool samePlace(const Object& figure, const Object& place)
{
    const Transform& f = figure.transform();
    const Transform& p = place.transform();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. A dot above 0.9999 allows about 1.6 degrees of difference, far less than the 15
    // degrees between the closest two places.
    return glm::distance(f.position(), p.position()) < 1e-4f && std::abs(glm::dot(f.rotation(), p.rotation())) > 0.9999f;
}

// These references are static and so outlive a single world; without the reset, one test's
// instance could still be registered when the next begins.
void resetInstances()
{
    AllCutSceneManager::all_Instance.reset();
    OnStart::_Start.reset();
    LevelManager::level_Manager.reset();
}

// The fight scene's line-up: display figures "P0".. for the player's side and "E1".. for the
// opponents, the four places, every screen element, music and sound, and the dispatcher with
// three empty entry roots and the fight's root.
struct Stage {
    World& world;
    // Plain pointers to objects that the scene owns, so they must not be used once the scene is
    // replaced or the world is gone.
    std::vector<Object*> players;
    std::vector<Object*> enemies;
    // Finds objects by name. Making a second object with the same name replaces the first one
    // here, though both stay in the scene.
    std::map<std::string, Object*> named;
    Fight* fight = nullptr;
    Object* dispatcherObject = nullptr;
    AllCutSceneManager* dispatcher = nullptr;

    // Only builds the scene. The start step waits for the first frame, so a test may still change
    // preferences or clear a reference after constructing a Stage and before ticking.
    explicit Stage(World& w, int wrestlers = 6, int opponents = 4) : world(w)
    {
        Object& holder = make("Staging");
        fight = &holder.add<Fight>();
        // Numbered from zero, so the name "P3" belongs to index 3, the same number that is stored
        // as the player's ID.
        for (int i = 0; i < wrestlers; ++i) {
            players.push_back(&make("P" + std::to_string(i)));
            fight->Player.emplace_back(*players.back());
        }
        // Opponents are numbered from one and are chosen by object name: the stored strings "E1"
        // to "E4" must match these names.
        for (int j = 1; j <= opponents; ++j) {
            enemies.push_back(&make("E" + std::to_string(j)));
            fight->Enemy.emplace_back(*enemies.back());
        }
        // The player stands at PP2 and a partner at PP1; the first opponent stands at EP2 and the
        // second at EP1. Each place has its own position and yaw, so a figure put in the wrong one
        // cannot pass samePlace.
        fight->PP1 = spot("PP1", {-2, 0, 1}, 30);
        fight->PP2 = spot("PP2", {-1, 0, 0}, 45);
        fight->EP1 = spot("EP1", {2, 0, 1}, -150);
        fight->EP2 = spot("EP2", {1, 0, 0}, -135);
        // Pairs each field's address with its own name, so one loop can create the object, fill
        // the reference and let the tests look it up by that name.
        const std::pair<const char*, Ref<Object>*> screen[] = {
            {"camera", &fight->camera},           {"cutSelection", &fight->cutSelection},
            {"letsFightObj", &fight->letsFightObj}, {"letFightUI", &fight->letFightUI},
            {"letsFightChar", &fight->letsFightChar}, {"playerDance", &fight->playerDance},
            {"playerDanceUI", &fight->playerDanceUI}, {"carDance", &fight->carDance},
            {"carDanceUI", &fight->carDanceUI},   {"victoryDance", &fight->victoryDance},
            {"victoryDanceUI", &fight->victoryDanceUI}, {"player_Dance", &fight->player_Dance},
            {"car_Dance", &fight->car_Dance},     {"victory_Dance", &fight->victory_Dance},
        };
        for (const auto& [name, field] : screen)
            *field = make(name);
        fight->music = audio("Music");
        fight->sound = audio("Sound");

        // The dispatcher wakes when it is shown.
        dispatcherObject = &make("Dispatcher");
        dispatcherObject->setActive(false);
        // Added while its object is hidden, which leaves time to set the references below before
        // it wakes.
        dispatcher = &dispatcherObject->add<AllCutSceneManager>();
        dispatcher->dance_Entry = audio("DanceEntry");
        dispatcher->car_PlayerEntry = audio("CarEntry");
        dispatcher->run_Entry = audio("RunEntry");
        dispatcher->gameplay = make("Gameplay");
        // The entries' own behaviours must not run during the line-up.
        for (const char* hidden : {"DanceEntry", "CarEntry", "RunEntry", "Gameplay"})
            named[hidden]->setActive(false);
        dispatcher->sound = audio("EntrySound");
        // Fight holds the dispatcher's object, not the component, because showing that object is
        // what sets the dispatcher going.
        fight->allCutSceneManager = *dispatcherObject;
    }

    Object& make(const std::string& name, Object* parent = nullptr)
    {
        Object& o = world.scene().create(name, parent);
        named[name] = &o;
        return o;
    }
    Object& spot(const std::string& name, const glm::vec3& at, float yawDegrees)
    {
        Object& o = make(name);
        o.transform().setPositionAndRotation(at, rotation::fromEuler({0, yawDegrees, 0}));
        return o;
    }
    Object& audio(const std::string& name)
    {
        Object& o = make(name);
        o.add<AudioSource>();
        return o;
    }

    // Uses at, so a misspelt name throws instead of adding a null entry to the map.
    Object& operator[](const std::string& name) { return *named.at(name); }
    // Looks through the parents as well: an object under a hidden root counts as not shown, even
    // if it is active itself.
    bool shown(const std::string& name) { return named.at(name)->activeInHierarchy(); }
    // Reads the source's own enabled switch, which is separate from visibility: a hidden root can
    // still count as sounding.
    bool sounding(const std::string& name) { return named.at(name)->get<AudioSource>()->enabled(); }
    std::set<std::string> shownFigures()
    {
        std::set<std::string> out;
        for (const auto* side : {&players, &enemies})
            for (Object* f : *side)
                if (f->activeInHierarchy())
                    out.insert(f->name());
        return out;
    }
    int stored(std::string_view key) { return world.prefs().getInt(key); }
};

class StagingTest : public WorldFixture {
protected:
    // The settings are written before any Stage exists, and the level screen is registered as an
    // empty scene so that Back has somewhere to lead.
    void SetUp() override
    {
        resetInstances();
        settings(world);
        world.addScene(std::string(scenes::LevelSelection), [](Scene&) {});
    }
    // The instances are cleared after the world's own teardown, so whatever is still registered by
    // then does not reach the next test.
    void TearDown() override
    {
        WorldFixture::TearDown();
        resetInstances();
    }

    // Takes the world as a parameter because looping tests build one for each case. The defaults
    // give wrestler 0 against "E1" alone; "No_Enemy" matches no figure. Call it before the first
    // frame, when the line-up reads these values.
    static void settings(World& w, int players = 1, int playerId = 0, const char* enemy1 = "E1",
                         const char* enemy2 = "No_Enemy")
    {
        Preferences& p = w.prefs();
        p.setString(keys::Music, keys::On);
        p.setString(keys::Sound, keys::On);
        p.setInt(keys::Players, players);
        p.setInt(keys::PlayerID, playerId);
        p.setString(keys::Enemy1, enemy1);
        p.setString(keys::Enemy2, enemy2);
    }
};

TEST_F(StagingTest, LineUpPlacesEachSideByTheKindOfMatch)
{
    struct Case {
        const char* name;
        int players;
        int playerId;
        const char* enemy1;
        const char* enemy2;
        std::set<std::string> opponents;
    };
    // The last two cases cover the edges of the name lookup. "E4" named twice is one figure, so
    // only one opponent appears, and "E9" names nobody, so "E2" stands alone without a content
    // error.
    const Case cases[] = {
        {"one against one", 1, 3, "E2", "No_Enemy", {"E2"}},
        {"tag match", 2, 1, "E3", "E1", {"E3", "E1"}},
        {"tag match, one opponent named twice", 2, 5, "E4", "E4", {"E4"}},
        {"tag match, second opponent unknown", 2, 0, "E2", "E9", {"E2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        settings(w, c.players, c.playerId, c.enemy1, c.enemy2);
        // Starts from a different entry, so that reading the dance afterwards proves the start
        // step wrote it.
        w.prefs().setInt(keys::Entry, keys::EntryRun);
        Stage s(w);
        w.tick(kFrame);

        EXPECT_EQ(s.stored(keys::Entry), keys::EntryDance) << "the dance entry is preselected";
        const int partner = s.stored(keys::S_Player);
        EXPECT_EQ(partner, s.fight->drawnPartner());
        EXPECT_NE(partner, c.playerId);
        // For the tag match with player 1 the set is E3, E1, P1 and the drawn partner; for one
        // against one with player 3 it is just E2 and P3.
        std::set<std::string> expected = c.opponents;
        expected.insert("P" + std::to_string(c.playerId));
        if (c.players == 2)
            expected.insert("P" + std::to_string(partner));
        EXPECT_EQ(s.shownFigures(), expected) << "in a one-against-one match the partner is drawn but PP1 stays empty";

        EXPECT_TRUE(samePlace(*s.players[c.playerId], s["PP2"]));
        if (c.players == 2) {
            EXPECT_TRUE(samePlace(*s.players[partner], s["PP1"]));
        }
        // Wrapping one side in std::string compares the text, not the pointers. With "E4" twice,
        // the figure is put at EP2 and then moved to EP1.
        const char* firstPlace = std::string(c.enemy1) == c.enemy2 ? "EP1" : "EP2"; // named twice: the later place wins
        EXPECT_TRUE(samePlace(s[c.enemy1], s[firstPlace]));
        // The second opponent is checked only where it is a separate, existing figure, which here
        // is the plain tag match.
        if (c.players == 2 && std::string(c.enemy1) != c.enemy2 && c.opponents.count(c.enemy2)) {
            EXPECT_TRUE(samePlace(s[c.enemy2], s["EP1"]));
        }

        for (const char* on : {"camera", "cutSelection", "letsFightObj", "playerDance", "playerDanceUI", "player_Dance",
                               "car_Dance", "victory_Dance"})
            EXPECT_TRUE(s.shown(on)) << on;
        for (const char* off : {"letFightUI", "letsFightChar", "Dispatcher", "carDance", "carDanceUI", "victoryDance",
                                "victoryDanceUI", "Gameplay"})
            EXPECT_FALSE(s.shown(off)) << off;
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

TEST_F(StagingTest, AnUnknownKindOfMatchLeavesTheFiguresAlone)
{
    world.prefs().setInt(keys::Players, 0);
    Stage s(world);
    frames(1);
    EXPECT_EQ(s.shownFigures().size(), s.players.size() + s.enemies.size());
    // The player is number 0, so a partner drawn from the other five can never be 0.
    EXPECT_NE(s.stored(keys::S_Player), 0) << "the partner is still drawn";
    EXPECT_TRUE(s.shown("cutSelection"));
}

TEST_F(StagingTest, MusicAndSoundFollowTheirSettings)
{
    struct Case {
        const char* music;
        const char* sound;
    };
    // Only the exact text "On" enables a source; the empty setting in the last case behaves like
    // "Off".
    for (const Case& c : {Case{"On", "On"}, Case{"Off", "On"}, Case{"On", "Off"}, Case{"", ""}}) {
        SCOPED_TRACE(std::string("music ") + c.music + ", sound " + c.sound);
        World w;
        settings(w);
        w.prefs().setString(keys::Music, c.music);
        w.prefs().setString(keys::Sound, c.sound);
        Stage s(w);
        w.tick(kFrame);
        EXPECT_EQ(s.sounding("Music"), std::string(c.music) == "On");
        EXPECT_EQ(s.sounding("Sound"), std::string(c.sound) == "On");
    }
}

TEST_F(StagingTest, ChoosingAnEntryShowsItsPreviewAndStoresItAtOnce)
{
    struct Case {
        const char* button;
        int entry;
        const char* preview;
        const char* highlight;
    };
    // The dance comes last because it is already selected after the first frame; in this order
    // every press has to change the preview.
    const Case cases[] = {
        {"CutSceneManager_CarDance", keys::EntryCar, "carDance", "carDanceUI"},
        {"CutSceneManager_Victory", keys::EntryRun, "victoryDance", "victoryDanceUI"},
        {"CutSceneManager_Dance", keys::EntryDance, "playerDance", "playerDanceUI"},
    };
    Stage s(world);
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(s.fight->call(c.button));
        EXPECT_EQ(s.stored(keys::Entry), c.entry);
        // Goes through all three choices each time, which catches a previous preview or highlight
        // that was left on.
        for (const Case& other : cases) {
            const bool chosen = other.entry == c.entry;
            EXPECT_EQ(s.shown(other.preview), chosen) << other.preview;
            EXPECT_EQ(s.shown(other.highlight), chosen) << other.highlight;
        }
        for (const char* tile : {"player_Dance", "car_Dance", "victory_Dance"})
            EXPECT_TRUE(s.shown(tile)) << tile;
    }
}

TEST_F(StagingTest, ConfirmingStartsTheChosenEntryOnce)
{
    struct Case {
        const char* button;
        const char* root;
        const char* music;
    };
    const Case cases[] = {
        {"CutSceneManager_Dance", "DanceEntry", "On"},
        {"CutSceneManager_CarDance", "CarEntry", "On"},
        {"CutSceneManager_Victory", "RunEntry", "Off"},
    };
    // Runs the whole sequence for each entry: select, DoneFight, LetsFight. The selection must
    // come after the first frame, since the start step would overwrite it with the dance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        World w;
        settings(w);
        w.prefs().setString(keys::Music, c.music);
        Stage s(w);
        w.tick(kFrame);
        s.fight->call(c.button);

        s.fight->call("DoneFight");
        for (const char* on : {"camera", "letFightUI", "letsFightChar"})
            EXPECT_TRUE(s.shown(on)) << on;
        for (const char* off : {"letsFightObj", "cutSelection", "player_Dance", "car_Dance", "victory_Dance", "playerDance",
                                "playerDanceUI", "carDance", "carDanceUI", "victoryDance", "victoryDanceUI", "DanceEntry",
                                "CarEntry", "RunEntry"})
            EXPECT_FALSE(s.shown(off)) << off;

        // Switched on first, so that finding it off below shows the dispatcher silenced it.
        s["EntrySound"].get<AudioSource>()->setEnabled(true);
        s.fight->call("LetsFight");
        for (const char* off : {"camera", "letFightUI", "letsFightChar", "cutSelection", "Dispatcher", "Gameplay"})
            EXPECT_FALSE(s.shown(off)) << off;
        // The dispatcher is hidden again by now, yet it is the registered instance, so it did wake
        // during LetsFight.
        EXPECT_EQ(AllCutSceneManager::all_Instance.get(), s.dispatcher);
        for (const char* root : {"DanceEntry", "CarEntry", "RunEntry"}) {
            EXPECT_EQ(s.shown(root), std::string(root) == c.root) << root;
            // The music setting applies to all three roots, including the two that stay hidden.
            EXPECT_EQ(s.sounding(root), std::string(c.music) == "On") << root;
        }
        EXPECT_FALSE(s.sounding("EntrySound"));

        // The choice was made when the dispatcher woke; showing it again changes nothing.
        w.prefs().setInt(keys::Entry, keys::EntryDance);
        s.fight->call("LetsFight");
        w.tick(kFrame);
        EXPECT_EQ(s.shown("DanceEntry"), std::string(c.root) == "DanceEntry");
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

TEST_F(StagingTest, HandOverShowsTheFightAndHidesItsEntryEvenWhenRepeated)
{
    struct Case {
        const char* operation;
        std::set<std::string> hidden;
    };
    const Case cases[] = {
        {"GamePlay_CarCut", {"CarEntry"}},
        {"GamePlay_DanceCut", {"DanceEntry"}},
        {"GamePlay_RunCut", {"RunEntry"}},
        {"OnSkip", {"DanceEntry", "CarEntry", "RunEntry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        World w;
        settings(w);
        Stage s(w);
        w.tick(kFrame);
        // Wakes the dispatcher, as in play, before its hand-over operations are called.
        s.fight->LetsFight();
        // Every root on screen, to see which ones the hand-over hides.
        for (const char* root : {"DanceEntry", "CarEntry", "RunEntry"})
            s[root].setActive(true);
        // The second round repeats the call with gameplay already shown and the entry already
        // hidden. Only the sound is switched back on, so each round has to silence it anew.
        for (int time = 0; time < 2; ++time) {
            s["EntrySound"].get<AudioSource>()->setEnabled(true);
            ASSERT_TRUE(s.dispatcher->call(c.operation));
            EXPECT_TRUE(s.shown("Gameplay"));
            for (const char* root : {"DanceEntry", "CarEntry", "RunEntry"})
                EXPECT_EQ(s.shown(root), c.hidden.count(root) == 0) << root;
            EXPECT_FALSE(s.sounding("EntrySound"));
        }
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

TEST_F(StagingTest, EntryOutsideTheThreeShowsNoneUntilSkipped)
{
    Stage s(world);
    frames(1);
    // Written after the first frame, because the start step would replace it with the dance. The
    // dispatcher reads it only when LetsFight wakes it.
    world.prefs().setInt(keys::Entry, 4);
    s.fight->LetsFight();
    // Lets a second pass so that a root appearing late would be noticed too.
    advance(1.0);
    for (const char* root : {"DanceEntry", "CarEntry", "RunEntry", "Gameplay"})
        EXPECT_FALSE(s.shown(root)) << root;
    // Skipping does not depend on which entry was chosen, so it still leads to gameplay from here.
    s.dispatcher->OnSkip();
    EXPECT_TRUE(s.shown("Gameplay"));
}

TEST_F(StagingTest, DanceEntryHandsOverThroughItsOwnEvent)
{
    Stage s(world);
    // The dance ends by an event at the end of its own path, sent to the dispatcher.
    Object& floor = s.make("DanceFloor", &s["DanceEntry"]);
    PathFollower& dance = floor.add<PathFollower>();
    // The second point is reached four seconds after the path starts. The floor sits under the
    // hidden entry root, so that time begins when LetsFight shows the root, not in the first
    // frame.
    dance.points = {PathPoint{{0, 0, 0}, {}, 0}, PathPoint{{0, 0, 3}, {}, 4.0f}};
    // Point 1 is the last one, counting from zero. The event has to reach the dispatcher although
    // its object is hidden again once LetsFight is done.
    dance.addEventAtPoint(1, "GamePlay_DanceCut", {}, s.dispatcherObject);
    dance.setEnabled(true);
    frames(1);

    // No entry button is pressed, so this runs on the preselected dance.
    s.fight->call("DoneFight");
    s.fight->call("LetsFight");
    EXPECT_TRUE(s.shown("DanceEntry"));
    // At 3.5 seconds the path is still under way; one more second takes it past the event at 4.
    advance(3.5);
    EXPECT_FALSE(s.shown("Gameplay"));
    advance(1.0);
    EXPECT_TRUE(s.shown("Gameplay"));
    EXPECT_FALSE(s.shown("DanceEntry"));
}

TEST_F(StagingTest, BackLeadsToTheLevelScreenKeepingTheLastChoice)
{
    {
        // Scoped to this block because Back replaces the scene, after which the Stage's pointers
        // would lead to objects of the old one.
        Stage s(world);
        frames(1);
        s.fight->call("CutSceneManager_CarDance");
        s.fight->call("CutSceneManager_Victory");
        ASSERT_TRUE(s.fight->call("Back"));
        // The scene change needs a frame to take effect.
        frames(1);
    }
    EXPECT_EQ(world.scene().name(), scenes::LevelSelection);
    EXPECT_EQ(world.prefs().getInt(keys::Entry), keys::EntryRun);

    // Builds a second line-up in the scene that Back led to, with the run entry still stored.
    Stage next(world);
    frames(1);
    EXPECT_EQ(world.prefs().getInt(keys::Entry), keys::EntryDance) << "the next staging preselects the dance";
}

TEST_F(StagingTest, PartnerDrawNeverPicksThePlayerAndReachesEveryOther)
{
    struct Case {
        int wrestlers;
        int playerId;
    };
    // Covers the edges of the draw: two wrestlers, where a single partner is possible, and the
    // player as first, middle and last of the line-up.
    for (const Case& c : {Case{2, 0}, Case{2, 1}, Case{5, 2}, Case{11, 0}, Case{11, 10}}) {
        SCOPED_TRACE(testing::Message() << c.wrestlers << " wrestlers, player " << c.playerId);
        std::set<int> drawn;
        // With eleven wrestlers there are ten possible partners, and the chance that 120 even
        // draws miss one of them is about 3 in 100,000. The seeds are fixed, so the outcome is the
        // same on each run.
        for (std::uint64_t seed = 1; seed <= 120; ++seed) {
            World w;
            // Must come before the tick, because the partner is drawn in the first frame.
            w.random().reseed(seed);
            settings(w, 2, c.playerId);
            Stage s(w, c.wrestlers);
            w.tick(kFrame);
            const int partner = w.prefs().getInt(keys::S_Player);
            ASSERT_NE(partner, c.playerId);
            ASSERT_GE(partner, 0);
            ASSERT_LT(partner, c.wrestlers);
            drawn.insert(partner);
        }
        // No draw was the player or out of range, so reaching this count means each other wrestler
        // came up at least once.
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(c.wrestlers - 1));
    }
}

TEST_F(StagingTest, TheFightsRosterTakesTheDrawnPartner)
{
    settings(world, 2, 2, "E1", "E2");
    world.prefs().setInt(keys::S_Player, 0); // a previous match's partner
    // If the roster read the stored partner before the line-up drew a new one, it would keep the
    // old match's 0.
    Object& holder = make("Roster"); // made before the line-up, so it would start first
    LevelManager& roster = holder.add<LevelManager>();
    for (int i = 0; i < 6; ++i)
        roster.playerSelector.emplace_back(make("Companion" + std::to_string(i)));
    world.random().reseed(3);
    Stage s(world);
    frames(1);
    // A draw of 0 would equal the old value and make the next check meaningless, so the seed has
    // to give another number.
    ASSERT_NE(s.fight->drawnPartner(), 0);
    EXPECT_EQ(roster.s_playerRand, s.fight->drawnPartner());
}

// Each of the ten others should come up about 2200 times in 22000 draws. The standard deviation is
// near 45, so a margin of 200 leaves room for chance, yet a draw that gave the player's share to a
// neighbour would reach about 4400 and fail.
TEST(PartnerDraw, IsUniformOverTheOtherWrestlers)
{
    Random random(7);
    constexpr int kWrestlers = 11;
    constexpr int kDraws = 22000;
    for (int player : {0, 4, 10}) {
        SCOPED_TRACE(player);
        std::vector<int> hits(kWrestlers, 0);
        for (int i = 0; i < kDraws; ++i)
            ++hits[static_cast<std::size_t>(lineup::drawPartner(random, kWrestlers, player))];
        EXPECT_EQ(hits[static_cast<std::size_t>(player)], 0);
        for (int i = 0; i < kWrestlers; ++i)
            if (i != player) {
                EXPECT_NEAR(hits[static_cast<std::size_t>(i)], kDraws / (kWrestlers - 1), 200) << "wrestler " << i;
            }
    }
}

TEST_F(StagingTest, OneWrestlerLineUpFinishesWithoutAPartner)
{
    settings(world, 2, 0, "E1", "E2");
    // A recognisable old value: still finding 7 later shows that nothing was written.
    world.prefs().setInt(keys::S_Player, 7);
    Stage s(world, 1);
    frames(1);
    // -1 stands for no partner drawn. The line-up goes on regardless, and the player and both
    // opponents still take the stage.
    EXPECT_EQ(s.fight->drawnPartner(), -1);
    EXPECT_EQ(world.prefs().getInt(keys::S_Player), 7) << "left as it was";
    EXPECT_TRUE(world.log().contains("No partner to draw from a line-up of 1; \"S_Player\" left as it was"));
    EXPECT_EQ(s.shownFigures(), (std::set<std::string>{"P0", "E1", "E2"}));
    EXPECT_TRUE(samePlace(*s.players[0], s["PP2"]));
}

TEST_F(StagingTest, StoredPlayerOutsideTheLineUpFallsBackToTheFirstWrestler)
{
    // One value beyond each end of the valid range, which is 0 to 3 for four wrestlers.
    for (int stored : {42, -1}) {
        SCOPED_TRACE(stored);
        World w;
        settings(w, 2, stored, "E1", "E2");
        Stage s(w, 4);
        w.tick(kFrame);
        // The message counts wrestlers from one, so "wrestler 1" is index 0, the figure "P0"
        // checked below.
        EXPECT_TRUE(w.log().contains("Stored \"PlayerID\" " + std::to_string(stored) +
                                     " is outside the line-up of 4; using wrestler 1"));
        EXPECT_TRUE(samePlace(*s.players[0], s["PP2"]));
        const int partner = w.prefs().getInt(keys::S_Player);
        // The draw leaves out the wrestler actually used, index 0, and not the invalid stored
        // number, so 1 to 3 remain.
        EXPECT_TRUE(partner >= 1 && partner <= 3) << partner;
        EXPECT_TRUE(s.shown("P" + std::to_string(partner)));
    }
}

TEST_F(StagingTest, AMissingReferenceEndsTheStartStepWhereItIsUsed)
{
    Stage s(world);
    // 9 lies outside the six wrestlers, so any draw would visibly replace it.
    world.prefs().setInt(keys::S_Player, 9);
    // Cleared after building but before the first frame, so the start step meets the null when it
    // gets to the music. What it did before stays done, and the draw and line-up that follow are
    // skipped.
    s.fight->music = nullptr;
    frames(1);
    EXPECT_EQ(world.prefs().getInt(keys::Entry), keys::EntryDance);
    EXPECT_TRUE(s.shown("victory_Dance")) << "steps before the music are done";
    EXPECT_EQ(world.prefs().getInt(keys::S_Player), 9) << "no partner drawn after the missing music";
    EXPECT_EQ(s.shownFigures().size(), s.players.size() + s.enemies.size()) << "no line-up";
}

// OnStart's scene: a cut scene, the fight and the cut scene's camera, on screen as loaded.
class OnStartTest : public WorldFixture {
protected:
    // Holds references only; the scene owns the objects. A temporary Cut is therefore enough to
    // pass them to add.
    struct Cut {
        Object& cutScene;
        Object& gameplay;
        Object& camera;
        explicit Cut(Scene& s) : cutScene(s.create("CutScene")), gameplay(s.create("Gameplay")), camera(s.create("CutCamera")) {}
    };
    // Created while the fixture is constructed, before SetUp runs. It must be declared before the
    // three references below, which are bound to its members.
    Cut cut{scene()};
    Object& cutScene = cut.cutScene;
    Object& gameplay = cut.gameplay;
    Object& camera = cut.camera;

    void SetUp() override { resetInstances(); }
    void TearDown() override
    {
        WorldFixture::TearDown();
        resetInstances();
    }

    // Wakes once its references are set, as a scene builder would have it.
    static OnStart& add(Scene& s, const Cut& c)
    {
        Object& holder = s.create("Switch");
        holder.setActive(false);
        OnStart& o = holder.add<OnStart>();
        o.cutScene = c.cutScene;
        o.gameplay = c.gameplay;
        o.camera = c.camera;
        // OnStart wakes inside this call, so the cut scene is hidden and the partner drawn by the
        // time add returns, without a frame.
        holder.setActive(true);
        return o;
    }
    OnStart& add() { return add(scene(), cut); }
};

TEST_F(OnStartTest, KeepsTheCutSceneHiddenShowsTheFightAndOffersTheSkip)
{
    OnStart& first = add();
    EXPECT_FALSE(cutScene.activeInHierarchy()) << "on waking";
    EXPECT_FALSE(gameplay.activeInHierarchy());
    // A second instance must not take over: the one that woke first stays registered.
    OnStart& second = add();
    frames(1);
    EXPECT_EQ(OnStart::_Start.get(), &first);
    EXPECT_NE(OnStart::_Start.get(), &second);
    // Showing the fight and hiding the camera belong to the first frame; waking alone left
    // gameplay hidden.
    EXPECT_TRUE(gameplay.activeInHierarchy());
    EXPECT_FALSE(camera.activeInHierarchy());

    // Reverses both states, so the skip has to change each of them.
    cutScene.setActive(true);
    gameplay.setActive(false);
    ASSERT_TRUE(first.call("OnSkip"));
    EXPECT_FALSE(cutScene.activeInHierarchy());
    EXPECT_TRUE(gameplay.activeInHierarchy());
}

TEST_F(OnStartTest, PartnerDrawIsBoundByTheRoster)
{
    struct Case {
        const char* name;
        int roster; // wrestlers in the scene's roster; 0 for no roster
        bool rosterAwake;
        int playerId;
        std::set<int> allowed;
    };
    // The number of wrestlers comes from the roster's list, even while the roster is hidden.
    // Without a roster, eleven are assumed, so player 10 leaves 0 to 9. Player 42 is not in a
    // roster of three and falls back to wrestler 0, which leaves 1 and 2.
    const Case cases[] = {
        {"roster of three, not yet awake", 3, false, 1, {0, 2}},
        {"roster of three, awake", 3, true, 2, {0, 1}},
        {"no roster: the whole game", 0, false, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"player outside the roster", 3, false, 42, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> drawn;
        for (std::uint64_t seed = 1; seed <= 80; ++seed) {
            World w;
            w.random().reseed(seed);
            w.prefs().setInt(keys::PlayerID, c.playerId);
            if (c.roster > 0) {
                Object& holder = w.scene().create("Roster");
                holder.setActive(c.rosterAwake);
                // An awake roster wakes here with an empty list, which is filled before OnStart is
                // added and counts it.
                LevelManager& roster = holder.add<LevelManager>();
                for (int i = 0; i < c.roster; ++i)
                    roster.playerSelector.emplace_back(w.scene().create("Companion" + std::to_string(i)));
            }
            OnStart& s = add(w.scene(), Cut(w.scene()));
            drawn.insert(w.prefs().getInt(keys::S_Player));
            EXPECT_EQ(s.drawnPartner(), w.prefs().getInt(keys::S_Player));
        }
        // Compares whole sets: each allowed partner has to turn up within the 80 seeds, and no
        // other may.
        EXPECT_EQ(drawn, c.allowed);
    }
}

TEST_F(OnStartTest, OneWrestlerRosterFinishesWithoutAPartner)
{
    world.prefs().setInt(keys::S_Player, 4);
    LevelManager& roster = make("Roster").add<LevelManager>();
    // The only wrestler is the player, so nobody is left to draw; the stored 4 and the result of
    // -1 show that the draw was skipped.
    roster.playerSelector = {Ref<Object>(make("Companion"))};
    OnStart& s = add();
    EXPECT_EQ(s.drawnPartner(), -1);
    EXPECT_EQ(world.prefs().getInt(keys::S_Player), 4);
    EXPECT_TRUE(world.log().contains("No partner to draw from a roster of 1; \"S_Player\" left as it was"));
}

} // namespace
} // namespace tb::test

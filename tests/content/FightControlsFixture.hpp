#pragma once

#include "ContentFixture.hpp"

#include "fight/FKManage.hpp"
#include "fight/TouchLayout.hpp"
#include "fight/User_Stats.hpp"
#include "state/ControlLayout.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tb::test {

// A fresh store set for Easy level 1 against one opponent, on a touch screen, and the way
// from the fight scene's line-up to the bell; the fight's controls by name.
// The screens the fight's and the CONTROLS screen's layouts must survive: 4:3 to 21:9 and a
// tall window, each bare and with 130 pixels taken at both sides (a notch and rounded corners).
inline constexpr glm::ivec2 kScreenShapes[] = {{1440, 1080}, {1920, 1080}, {2340, 1080}, {2400, 1080},
                                               {2560, 1080}, {3440, 1440}, {1080, 1920}};
inline constexpr float kSideInset = 130.0f;

inline bool meet(const Rect& a, const Rect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
// Inside `area`, but for half a unit of rounding.
inline bool within(const Rect& r, const Rect& area)
{
    return r.min.x >= area.min.x - 0.5f && r.max.x <= area.max.x + 0.5f && r.min.y >= area.min.y - 0.5f &&
           r.max.y <= area.max.y + 0.5f;
}

class FightControlsFixture : public ContentFixture {
protected:
    static constexpr double kLongestEntry = 40.0; // game seconds from the line-up to the fight

    void SetUp() override
    {
        world.random().reseed(5);
        world.input().setScreenSize({1920, 1080});
        world.input().setTouchScreen(true);
        setUpMatch(prefs());
    }

    static void setUpMatch(Preferences& store)
    {
        store.setInt(keys::Players, keys::OneAgainstOne);
        store.setInt(keys::PlayerID, 0);
        store.setString(keys::Enemy1, "E2");
        store.setString(keys::Enemy2, keys::NoEnemy);
        store.setInt(keys::Mode, modes::Easy);
        store.setInt(keys::E_LevelNumber, 0);
        store.setInt(keys::E_UnlockLevel, 1);
    }

    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        const double until = world.time().time() + seconds;
        while (!done() && world.time().time() < until)
            frames(1);
        return done();
    }

    // From the line-up to the bell, the controls on screen: the touch ones, or the keys' hints
    // without a touch screen.
    void intoTheFight()
    {
        open(scenes::GamePlay);
        ASSERT_TRUE(tap("DoneButton"));
        ASSERT_TRUE(tap("LetsFightButton"));
        FKManage& match = *must("GameSettings").get<FKManage>();
        ASSERT_TRUE(runUntil([&] { return match.RoundStarted; }, kLongestEntry)) << "the round never started";
        ASSERT_TRUE(shown(world.input().hasTouchScreen() ? "TouchControls" : "KeyboardHints"));
    }

    // Into a fight scene built afresh (for each case of a table), a second after the bell.
    void intoAFreshFight()
    {
        world.loadSceneNow(scenes::MainMenu);
        frames(1);
        intoTheFight();
        if (HasFatalFailure())
            return;
        advance(1.0); // the fighters settle after the bell
    }

    // Into the fight, paused, with the CONTROLS screen open over it.
    void controlsOverThePausedFight()
    {
        intoTheFight();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(tap("PauseButton"));
        advance(2.0);
        ASSERT_EQ(world.time().timeScale(), 0.0f);
        ASSERT_TRUE(tap("ControlsButton"));
    }

    TouchLayout& layout() { return *must("FightControls").get<TouchLayout>(); }
    glm::vec2 canvas() { return Canvas::referenceSize(world.input().screenSize()); }
    Rect safeArea() { return Canvas::safeRect(world.input().screenSize(), world.input().safeArea()); }
    // Runs `check` on every screen shape, bare and with side notches, after `settle` frames there.
    void onEveryScreen(const std::function<void()>& check, int settle = 1)
    {
        for (const glm::ivec2 shape : kScreenShapes)
            for (const float inset : {0.0f, kSideInset}) {
                SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y << " insets " << inset);
                world.input().setScreenSize(shape);
                world.input().setSafeArea({inset, inset, 0.0f, 0.0f});
                frames(settle);
                check();
            }
    }
    // The named object shown now (the controls screen's copy while it is open, else the fight's).
    Rect rectOf(std::string_view name) { return RectTransform::placementOf(must(name)).rect(); }
    // Where each control shows: a button's face, the joystick's ring.
    static std::string_view faceOf(std::string_view control)
    {
        return control == "JoystickArea" ? std::string_view("JoyStickBackground") : control;
    }
    std::map<std::string, Rect> everyControl()
    {
        std::map<std::string, Rect> rects;
        for (const ControlLayout::Named& c : ControlLayout::kControls)
            rects[std::string(c.name)] = rectOf(faceOf(c.name));
        return rects;
    }
    bool hits(glm::vec2 at, std::string_view name) { return world.events().pressTargetAt(at) == &must(name); }
    User_Stats& player()
    {
        LevelManager& roster = *LevelManager::level_Manager;
        return *LevelManager::at(roster.players, roster.playerRand)->get<User_Stats>();
    }
};

} // namespace tb::test

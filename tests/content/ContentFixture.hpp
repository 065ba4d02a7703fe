#pragma once

#include "content/Build.hpp"
#include "platform/World.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tb::test {

// The game's whole build on a fresh store, with services a test can watch: scripted
// advertisements, recorded links and a network that answers as told. Screens are worked by
// touches routed through the input at the widgets' places on the canvas, as a player's
// finger would. Any content error fails the test.
class ContentFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    World world;
    ScriptedAdvertising& ads = install<ScriptedAdvertising>([&](auto p) { world.setAdvertising(std::move(p)); });
    RecordingLinks& links = install<RecordingLinks>([&](auto p) { world.setLinks(std::move(p)); }, world.log());
    FixedNetwork& network = install<FixedNetwork>([&](auto p) { world.setNetwork(std::move(p)); }, false);

    ContentFixture() { addBuild(world); }

    void TearDown() override
    {
        for (const auto& line : world.log().lines())
            if (line.level == Log::Level::ContentError)
                ADD_FAILURE() << "content error: " << line.text;
    }

    Preferences& prefs() { return world.prefs(); }
    const std::string& sceneName() { return world.scene().name(); }

    // Runs after every frame this fixture ticks (taps included), for a test that watches each one.
    std::function<void()> afterEachFrame;

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            world.tick(kFrame);
            if (afterEachFrame)
                afterEachFrame();
        }
    }
    void advance(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Loads a scene of the build at once and runs its first frame.
    void open(std::string_view scene)
    {
        world.loadSceneNow(scene);
        frames(1);
    }

    // An object of the loaded scene by name: the first one shown, else the first of that name
    // (each entry has a skip button of its own, for instance).
    Object* named(std::string_view name)
    {
        Object* first = nullptr;
        for (const auto& o : world.scene().objects()) {
            if (o->name() != name || o->destroyed())
                continue;
            if (o->activeInHierarchy())
                return o.get();
            if (!first)
                first = o.get();
        }
        return first;
    }
    Object& must(std::string_view name)
    {
        if (Object* o = named(name))
            return *o;
        ADD_FAILURE() << "no object '" << name << "' in '" << sceneName() << "'";
        return world.scene().create(std::string(name));
    }
    bool shown(std::string_view name) { return must(name).activeInHierarchy(); }

    // The middle of an object's rectangle on the canvas, reference units.
    static glm::vec2 centreOf(const Object& o) { return RectTransform::placementOf(o).rect().center(); }
    glm::vec2 pixels(glm::vec2 reference) { return Canvas::toPixels(reference, world.input().screenSize()); }

    // A finger down and up on the button of that name, a frame each. Fails (and taps nothing)
    // when the button is not shown or something else lies over its middle.
    [[nodiscard]] bool tap(std::string_view name)
    {
        Object* o = named(name);
        if (!o || !o->get<Button>()) {
            ADD_FAILURE() << "no button '" << name << "' in '" << sceneName() << "'";
            return false;
        }
        if (!o->activeInHierarchy()) {
            ADD_FAILURE() << "button '" << name << "' is not shown";
            return false;
        }
        const glm::vec2 at = centreOf(*o);
        if (Object* target = world.events().pressTargetAt(at); target != o) {
            ADD_FAILURE() << "a tap on '" << name << "' lands on '" << (target ? target->name() : "nothing") << "'";
            return false;
        }
        const glm::vec2 px = pixels(at);
        world.input().touchDown(kFinger, px);
        frames(1);
        world.input().touchUp(kFinger, px);
        frames(1);
        return true;
    }

    // Something else lies over the middle of the named object, so a tap there misses it.
    bool covered(std::string_view name)
    {
        Object& o = must(name);
        return world.events().pressTargetAt(centreOf(o)) != &o;
    }

    // Drags the named scroll bar to `value` with a finger and lifts it.
    void dragScrollbar(std::string_view name, float value)
    {
        Object& o = must(name);
        const auto* bar = o.get<Scrollbar>();
        ASSERT_NE(bar, nullptr) << name;
        const Rect r = RectTransform::placementOf(o).rect();
        const float handle = r.size().x * bar->size();
        const glm::vec2 at{r.min.x + handle * 0.5f + value * (r.size().x - handle), r.center().y};
        ASSERT_EQ(world.events().pressTargetAt(at), &o) << "the scroll bar '" << name << "' is covered";
        world.input().touchDown(kFinger, pixels(at));
        frames(1);
        world.input().touchUp(kFinger, pixels(at));
        frames(1);
    }

private:
    static constexpr int kFinger = 0;

    template <class T, class Set, class... Args>
    static T& install(Set set, Args&&... args)
    {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& kept = *service;
        set(std::move(service));
        return kept;
    }
};

} // namespace tb::test

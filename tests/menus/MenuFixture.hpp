#pragma once

#include "platform/audio/AudioSource.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "state/SceneNames.hpp"
#include "support/WorldFixture.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace tb::test {

// A world whose services a menu test can watch: scripted advertisements, recorded links, a
// network that answers as told. Every scene of the game is in the build (empty unless the
// test added its own first), so a load shows as the scene's name after the frame.
class MenuFixture : public WorldFixture {
protected:
    ScriptedAdvertising& ads = install<ScriptedAdvertising>([&](auto p) { world.setAdvertising(std::move(p)); });
    RecordingLinks& links = install<RecordingLinks>([&](auto p) { world.setLinks(std::move(p)); }, world.log());
    FixedNetwork& network = install<FixedNetwork>([&](auto p) { world.setNetwork(std::move(p)); }, false);

    Preferences& prefs() { return world.prefs(); }

    // Empty builds for every scene the test did not add itself.
    void addRemainingScenes()
    {
        for (std::string_view name : scenes::BuildOrder)
            world.addScene(std::string(name), [](Scene&) {});
    }

    const std::string& sceneName() { return world.scene().name(); }

    // Any object of the loaded scene by name, active or not.
    Object* named(std::string_view name)
    {
        for (const auto& o : world.scene().objects())
            if (o->name() == name)
                return o.get();
        return nullptr;
    }
    // One that must exist; a missing one fails the test, which goes on with a stand-in.
    Object& must(std::string_view name)
    {
        if (Object* o = named(name))
            return *o;
        ADD_FAILURE() << "no object '" << name << "'";
        return world.scene().create(std::string(name));
    }

    static Object& audioHolder(Scene& s, std::string name)
    {
        Object& o = s.create(std::move(name));
        o.add<AudioSource>();
        return o;
    }
    static bool audioOn(const Object& holder) { return holder.get<AudioSource>()->enabled(); }

    static Image& image(Scene& s, std::string name, Object* parent = nullptr, std::string picture = "")
    {
        Image& i = s.create(std::move(name), parent).add<Image>();
        i.picture = std::move(picture);
        return i;
    }
    static Text& text(Scene& s, std::string name) { return s.create(std::move(name)).add<Text>(); }

private:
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

/*
 * Loads four menu screens in turn with different stored music and sound settings, and checks which
 * audio sources stay enabled. One scene named "Audio" serves them all: its builder calls whichever
 * screen the current pointer names, so the pointer must be set before the load. The settings are
 * written before the load as well, because the screens read them when they start.
 */
#include "MenuFixture.hpp"

#include "menus/CharacterSelection.hpp"
#include "menus/MainMenu.hpp"
#include "menus/MainMenus.hpp"
#include "menus/ModeSelection.hpp"
#include "state/Keys.hpp"

#include <functional>

namespace tb::test {
namespace {

using MenuAudioTest = MenuFixture;

// Each screen with the references it needs to reach its audio step; music and sound sources
// start enabled.
struct Screen {
    const char* name;
    // Runs inside the scene's builder, so it may create further objects the screen needs, such as
    // the info panel or the coin text.
    std::function<void(Scene&, Ref<Object> music, Ref<Object> sound)> build;
};

// Sound is on exactly when the stored value reads "On"; anything else, "" included, is silent.
TEST_F(MenuAudioTest, SourcesFollowTheStoredSwitches)
{
    const Screen screens[] = {
        {"mode screen",
         [](Scene& s, Ref<Object> music, Ref<Object> sound) {
             auto& b = s.create("Screen").add<ModeSelection>();
             b.music = music;
             b.sound = sound;
         }},
        {"wrestler screen",
         [](Scene& s, Ref<Object> music, Ref<Object> sound) {
             auto& b = s.create("Screen").add<CharacterSelection>();
             b.infoPanel = Ref<Object>(s.create("Info Panel"));
             b.music = music;
             b.sound = sound;
         }},
        {"main menu",
         [](Scene& s, Ref<Object> music, Ref<Object> sound) {
             auto& b = s.create("Screen").add<MainMenus>();
             b.coin = Ref<Text>(text(s, "Coin Text"));
             b.music = music;
             b.sound = sound;
         }},
        {"loading",
         [](Scene& s, Ref<Object> music, Ref<Object> sound) {
             auto& b = s.create("Screen").add<MainMenu>();
             b.music = music;
             b.sound = sound;
         }},
    };
    struct Setting {
        const char* music;
        const char* sound;
    };
    // The mixed pairs catch a screen that applies one switch to both sources. The last pair shows
    // that the comparison is case-sensitive: "on" is silent.
    const Setting settings[] = {{"On", "On"}, {"Off", "On"}, {"On", "Off"}, {"", ""}, {"on", "OFF"}};
    const Screen* current = nullptr;
    // The builder captures current by reference and reads it at load time, so one registration is
    // enough for the whole loop.
    world.addScene("Audio", [&](Scene& s) {
        current->build(s, Ref<Object>(audioHolder(s, "Music")), Ref<Object>(audioHolder(s, "Sound")));
    });
    for (const Screen& screen : screens) {
        current = &screen;
        for (const Setting& setting : settings) {
            SCOPED_TRACE(testing::Message() << screen.name << ", Music '" << setting.music << "', Sound '"
                                            << setting.sound << "'");
            // With this marker at 0 the main menu would store "On" for both switches at its start
            // and overwrite the case's settings. The lower-case key is separate from keys::Music.
            prefs().setInt(keys::music, 1); // the main menu leaves the switches alone
            prefs().setString(keys::Music, setting.music);
            prefs().setString(keys::Sound, setting.sound);
            world.loadSceneNow("Audio");
            frames(1);
            // The setting is wrapped in a string because comparing two character pointers would
            // compare addresses, not text.
            EXPECT_EQ(audioOn(must("Music")), std::string(setting.music) == "On");
            EXPECT_EQ(audioOn(must("Sound")), std::string(setting.sound) == "On");
        }
    }
}

} // namespace
} // namespace tb::test

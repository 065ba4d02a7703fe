/*
 * Builds the loading screen's picture and hands its moving parts to the MainMenu component on the
 * root. Nothing here advances the bar or starts the fight: the component has to do that through
 * the references set at the end, so a widget it drives must be both built and assigned here.
 */
#include "content/LoadingScene.hpp"

#include "content/UiKit.hpp"
#include "menus/MainMenu.hpp"

namespace tb {
namespace {

// Bar and texts are stacked round the screen's middle: the bar spans -65 to -15, between the
// caption's foot at 60 and the tip's top at -120.
const glm::vec2 kBarSize{1100.0f, 50.0f};
const glm::vec2 kSignSize{140.0f, 140.0f};

constexpr const char* kBackNote = "The fight is starting: back cannot stop it now.";
constexpr const char* kTip = "Tip: blocking costs stamina, but a blocked blow costs you no health.";

} // namespace

void buildLoading(Scene& scene)
{
    using namespace ui;
    Kit kit(scene);

    Object& root = scene.create("Loading Root");
    auto& loading = root.add<MainMenu>();
    const MenuAudio audio = menuAudio(scene);

    Object& canvas = kit.canvas("Loading Canvas");
    kit.panel(canvas, "Backdrop", fill(), colour::Night);
    kit.picture(canvas, "Arena", fill(), "loading_arena", glm::vec4(1.0f, 1.0f, 1.0f, 0.3f));
    Text& caption = kit.text(canvas, "Loading Text", centred({0.0f, 120.0f}, {900.0f, 120.0f}), "LOADING",
                             font::Title, TextAlignment::MiddleCenter, colour::Gold);
    Image& sign = kit.picture(canvas, "Loading Sign", at(anchor::BottomRight, {-40.0f, 40.0f}, kSignSize),
                              "loading_circle", colour::Gold);
    Image& bar = kit.bar(canvas, "Loading Bar", centred({0.0f, -40.0f}, kBarSize), colour::Rope);
    kit.text(canvas, "Tip", centred({0.0f, -160.0f}, {1400.0f, 80.0f}), kTip, font::Body, TextAlignment::MiddleCenter,
             colour::Mist);

    // The back key cannot stop the fight now: the screen says so, and the load goes on.
    Text& backNote = kit.text(canvas, "Back Note", centred({0.0f, -260.0f}, {1400.0f, 80.0f}), kBackNote, font::Body,
                              TextAlignment::MiddleCenter, colour::Gold);
    // Starts hidden, and the component holds the object rather than the text, so that it can show
    // the whole note.
    backNote.object().setActive(false);
    loading.backNote = Ref<Object>(backNote.object());

    loading.fillImage = Ref<Image>(bar);
    loading.music = Ref<Object>(audio.music);
    loading.sound = Ref<Object>(audio.sound);
    loading.LoadingText = Ref<Object>(caption.object());
    loading.loadingSign = Ref<Object>(sign.object());
}

} // namespace tb

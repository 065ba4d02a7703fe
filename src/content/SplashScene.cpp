/*
 * Builds the opening scene as a tree of objects and wires its behaviours together; nothing here
 * runs the sequence itself. One root carries the privacy and advertising behaviours, while a
 * canvas holds two hidden branches, the splash and the notice. Pressing Agree calls the privacy
 * behaviour, which holds references to both branches.
 */
#include "content/SplashScene.hpp"

#include "content/UiKit.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "menus/SplashScreen.hpp"
#include "menus/VantorAds.hpp"

namespace tb {
namespace {

const glm::vec2 kNoticeSize{1200.0f, 720.0f};
const glm::vec2 kAgreeSize{420.0f, 120.0f};
const glm::vec2 kBarSize{1000.0f, 44.0f};

constexpr const char* kNoticeWords =
    "Turnbuckle keeps your progress, coins and settings on this device. Advertisements may be "
    "shown between fights; the advertising service decides what it collects. "
    "Play counts stay on this device. The full policy opens from PRIVACY in the main menu.";

} // namespace

void buildSplash(Scene& scene)
{
    using namespace ui;
    Kit kit(scene);

    Object& root = scene.create("Splash Root");
    // Kept on the root, outside the canvas, so hiding the notice or the splash does not switch it
    // off. It is made first because the Agree button needs it as its target.
    auto& privacy = root.add<PrivacyPolicy>();
    root.add<VantorAds>();

    Object& canvas = kit.canvas("Splash Canvas");
    kit.panel(canvas, "Backdrop", fill(), colour::Night);

    // The splash waits behind the notice: its bar and its wait begin when it is shown, after
    // Agree on the first run and at once on every later one.
    Object& splash = kit.node(canvas, "Splash Screen", fill());
    splash.setActive(false);
    // The logo's size comes to 96 * 1.6 = 153.6, inside its 200-unit-high box.
    kit.text(splash, "Logo", centred({0.0f, 160.0f}, {1400.0f, 200.0f}), "TURNBUCKLE", font::Title * 1.6f,
             TextAlignment::MiddleCenter, colour::Gold);
    kit.text(splash, "Tagline", centred({0.0f, 20.0f}, {1400.0f, 80.0f}), "Ring wrestling in your pocket",
             font::Heading, TextAlignment::MiddleCenter, colour::Mist);
    Image& progress = kit.bar(splash, "Progress", centred({0.0f, -220.0f}, kBarSize), colour::Rope);
    kit.text(splash, "Progress Caption", centred({0.0f, -290.0f}, {800.0f, 60.0f}), "Warming up the crowd...",
             font::Small, TextAlignment::MiddleCenter, colour::Mist);
    // The bar's fill starts empty, and this behaviour gets that image, not the track around it.
    splash.add<SplashScreen>().fillImage = Ref<Image>(progress);

    const Kit::Dialog notice = kit.dialog(canvas, "Privacy Notice", kNoticeSize);
    notice.veil.setActive(false);
    // From the box's middle, the title spans 320 to 230, the text 220 to -160 and the button -190
    // to -310, so longer words need a taller box.
    kit.text(notice.box, "Notice Title", at(anchor::Top, {0.0f, -40.0f}, {1100.0f, 90.0f}), "Your privacy",
             font::Heading, TextAlignment::MiddleCenter, colour::Gold);
    kit.text(notice.box, "Notice Text", centred({0.0f, 30.0f}, {1080.0f, 380.0f}),
             kNoticeWords, font::Body,
             TextAlignment::UpperLeft);
    // The notice is shown once whatever the answer; back closes it as Agree does.
    kit.backKey(kit.button(notice.box, "Agree", at(anchor::Bottom, {0.0f, 50.0f}, kAgreeSize), "AGREE", privacy,
                           "onclickAgree", {}, colour::Green));

    // Set last, since both objects must exist before they can be referred to.
    privacy.privacyPolicy = Ref<Object>(notice.veil);
    privacy.splashScreen = Ref<Object>(splash);
}

} // namespace tb

/*
 * Builds one JSON string by appending to it field by field, from the scene and fight state down to
 * the list of pressable buttons. Text passes through one escaping helper and numbers through one
 * formatter, so the pieces can be joined as they are. Whatever cannot be found is written as null
 * or an empty string, which keeps the same keys in the object in a menu as in a fight.
 */
#include "autoplay/PageHook.hpp"

#include "autoplay/GameView.hpp"
#include "fight/LeftAndroidController.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"

#include <cstdio>
#include <optional>

namespace tb::autoplay {
namespace {

std::string jsonText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string number(double v)
{
    char text[32];
    // Four significant digits: 0.123456 gives 0.1235, and 250 stays 250.
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// A canvas point (reference units) as CSS pixels from the page's top-left corner.
std::string cssPoint(World& world, glm::vec2 reference, float cssPerPixel)
{
    const glm::ivec2 screen = world.input().screenSize();
    const glm::vec2 p = Canvas::toPixels(reference, screen);
    // Pixels count up from the bottom and CSS down from the top, so y is flipped before scaling:
    // on a screen 1080 high, y 1000 at a factor of 0.5 gives 40.
    return "[" + number(p.x * cssPerPixel) + "," + number((static_cast<float>(screen.y) - p.y) * cssPerPixel) + "]";
}

std::string fighter(Object* body, User_Stats* stats)
{
    // No fighter makes the whole entry null; a fighter without stats loses only its health, and
    // one without an animator gets an empty state.
    if (!body)
        return "null";
    const Animator* animator = body->get<Animator>();
    const glm::vec3 at = body->transform().position();
    return "{\"state\":" + jsonText(animator ? animator->currentState().name : "") + ",\"position\":[" + number(at.x) + "," +
           number(at.y) + "," + number(at.z) + "],\"health\":" + (stats ? number(stats->Health) : "null") + "}";
}

} // namespace

std::string pageHookJson(World& world, float cssPerPixel)
{
    std::string json = "{\"scene\":" + jsonText(world.scene().name()) + ",\"timeScale\":" +
                       number(world.time().timeScale()) + ",\"coins\":" + number(world.prefs().getInt(keys::Coin));
    const FightView v = viewFight(world);
    json += ",\"player\":" + fighter(v.player, v.playerStats) + ",\"enemy\":" + fighter(v.enemy, v.enemyStats);
    json += ",\"won\":" + std::string(v.winShown() ? "true" : "false") + ",\"lost\":" + (v.failShown() ? "true" : "false");
    std::string joystick = "null";
    std::string stick = "null";
    // Without an enabled pad both values stay null. With one, the stick is reported even if no
    // point of the pad can be pressed.
    if (LeftAndroidController* pad = LeftAndroidController::LeftController.get(); pad && pad->isActiveAndEnabled()) {
        if (const std::optional<glm::vec2> p = pressPoint(world, pad->object()))
            joystick = cssPoint(world, *p, cssPerPixel);
        // Where the stick pushes the fighter now: x to the side, y forward, each -1..1.
        stick = "[" + number(pad->FinalDirection.x) + "," + number(pad->FinalDirection.y) + "]";
    }
    // The coach's prompt and the cue line, as the screen shows them ("" when hidden).
    const auto shownWords = [&](std::string_view name) {
        const Ref<Object> o = world.scene().find(name);
        const Text* words = o ? o->get<Text>() : nullptr;
        return jsonText(words && o->activeInHierarchy() ? words->text : std::string());
    };
    json += ",\"coach\":" + shownWords("CoachPrompt") + ",\"cue\":" + shownWords("CueLine");
    json += ",\"joystick\":" + joystick + ",\"stick\":" + stick + ",\"buttons\":[";
    bool first = true;
    for (Button* button : world.scene().findComponents<Button>()) {
        const std::optional<glm::vec2> p = pressPoint(world, button->object());
        if (!p)
            continue;
        // A button bound to two operations gives two entries at the same point; one with none adds
        // nothing.
        for (const BoundCall& call : boundCalls(*button)) {
            json += std::string(first ? "" : ",") + "{\"call\":" + jsonText(call.operation) + ",\"int\":" +
                    number(call.intArg) + ",\"string\":" + jsonText(call.stringArg) + ",\"at\":" + cssPoint(world, *p, cssPerPixel) + "}";
            // Cleared here rather than per button, so a button without calls cannot leave a stray
            // comma.
            first = false;
        }
    }
    return json + "]}";
}

} // namespace tb::autoplay

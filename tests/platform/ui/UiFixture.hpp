/*
 * Gives the UI tests a world with one canvas, helpers that place touchable widgets on it, and two
 * recorders that turn what reaches them into lines of text. A test feeds touches in through down,
 * move and up; these run a frame, so the event system has dispatched the touch before the test
 * looks. The recorders append to journals held by shared pointer, so pointer events and button
 * calls can share one list and be checked for their order.
 */
#pragma once

#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/WorldFixture.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tb::test {

// Records what a relay hands it: "<label> down|drag|up px(x,y) ref(x,y) from(x,y)".
class PointerProbe : public Behaviour, public PointerHandler {
public:
    using Journal = std::vector<std::string>;

    PointerProbe() = default;
    PointerProbe(std::shared_ptr<Journal> journal, std::string label)
        : journal_(std::move(journal)), label_(std::move(label))
    {
    }

    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }

private:
    void note(const char* what, const PointerEvent& e)
    {
        char line[160];
        // %g drops trailing zeros, so 450.0f is written as "450", which is the form the expected
        // journals use. snprintf cuts a line that would overrun the buffer.
        std::snprintf(line, sizeof line, "%s %s px(%g,%g) ref(%g,%g) from(%g,%g)", label_.c_str(), what,
                      e.screenPosition.x, e.screenPosition.y, e.position.x, e.position.y, e.pressPosition.x,
                      e.pressPosition.y);
        // A default-constructed probe has no journal, and its events are then dropped.
        if (journal_)
            journal_->push_back(line);
    }

    std::shared_ptr<Journal> journal_;
    std::string label_;
};

// Named operations for buttons to call; records each call as "<Operation> <argument>".
class Receiver : public Behaviour {
public:
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();

    static void declare(Operations& ops)
    {
        ops.on("Ping", &Receiver::Ping);
        ops.on("PunchFunc", &Receiver::PunchFunc);
        ops.on("PlayerHealth", &Receiver::PlayerHealth);
        ops.on("Load", &Receiver::Load);
    }
    void Ping() { journal->push_back("Ping"); }
    void PunchFunc(int value) { journal->push_back("PunchFunc " + std::to_string(value)); }
    void PlayerHealth(float health)
    {
        char line[48];
        std::snprintf(line, sizeof line, "PlayerHealth %g", health);
        journal->push_back(line);
    }
    void Load(const std::string& scene) { journal->push_back("Load " + scene); }
};

// A world with one canvas on the reference screen; widgets are placed by their lower-left
// corner and size in reference units. Pointer helpers report an event and run one frame.
class UiFixture : public WorldFixture {
protected:
    // Must stay declared before canvas, whose initialiser uses it.
    Object& canvasObject = make("Canvas");
    Canvas& canvas = canvasObject.add<Canvas>();

    EventSystem& events() { return world.events(); }

    // An object with an image that accepts touches.
    Object& widget(std::string name, glm::vec2 min, glm::vec2 size, Object* parent = nullptr)
    {
        Object& o = make(std::move(name), parent ? parent : &canvasObject);
        auto& r = o.add<RectTransform>();
        // With both anchors and the pivot at zero, anchoredPosition is the offset of the
        // lower-left corner from the parent's, and sizeDelta is the full size.
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = min;
        r.sizeDelta = size;
        o.add<Image>();
        return o;
    }

    std::string heldName(int pointerId)
    {
        Object* o = events().heldBy(pointerId);
        return o ? o->name() : "";
    }

    // Takes screen pixels, while widget() takes reference units; the two agree on a 1920 x 1080
    // screen.
    void down(int id, glm::vec2 px)
    {
        world.input().touchDown(id, px);
        frames(1);
    }
    void move(int id, glm::vec2 px)
    {
        world.input().touchMove(id, px);
        frames(1);
    }
    void up(int id, glm::vec2 px)
    {
        world.input().touchUp(id, px);
        frames(1);
    }
    void tap(int id, glm::vec2 px)
    {
        down(id, px);
        up(id, px);
    }
};

} // namespace tb::test

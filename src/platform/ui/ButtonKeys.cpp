#include "platform/ui/ButtonKeys.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/ui/RectTransform.hpp"

namespace tb {

bool ButtonKeys::reachable(const Button& button) const
{
    if (!button.isActiveAndEnabled() || !button.interactable)
        return false;
    const glm::vec2 middle = RectTransform::placementOf(button.object()).rect().center();
    return world().events().pressTargetAt(middle) == &button.object();
}

void ButtonKeys::update()
{
    held_.resize(bindings.size());
    const Input& input = world().input();
    if (!input.anyButtonDownOrUp())
        return; // no key went down or up: every binding stays as it is
    // A click may close what carries these keys (a dialog's back), which lets go of them all.
    const auto lettingGo = [&] { return !isActiveAndEnabled() || held_.size() != bindings.size(); };
    for (std::size_t i = 0; i < bindings.size() && !lettingGo(); ++i) {
        const Binding& b = bindings[i];
        if (held_[i] && input.getButtonUp(b.input)) {
            const Ref<Button> button = held_[i];
            held_[i] = {};
            if (Button* pressed = button.get())
                pressed->releaseByKey(true);
            if (lettingGo())
                return;
        }
        if (!held_[i] && input.getButtonDown(b.input) && b.button && reachable(*b.button)) {
            held_[i] = b.button;
            b.button->pressByKey();
        }
    }
    // A key none of whose buttons could act is not lost: its buttons say why they cannot.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        if (!b.button || !input.getButtonDown(b.input) || actedOn(b.input))
            continue;
        b.button->refuseByKey();
    }
}

bool ButtonKeys::actedOn(const std::string& name) const
{
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (held_[i] && bindings[i].input == name)
            return true;
    return false;
}

void ButtonKeys::onDisable()
{
    // Every press is followed by its release, as with a finger lifted off a hidden button.
    std::vector<Ref<Button>> pressed;
    pressed.swap(held_);
    for (const Ref<Button>& b : pressed)
        if (Button* button = b.get())
            button->releaseByKey(false);
}

} // namespace tb

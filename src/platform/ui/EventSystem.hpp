#pragma once

#include "platform/Object.hpp"
#include "platform/Ref.hpp"

namespace tb {

class Input;
class Scene;

// The user-interface event system of the loaded scene: which element is selected (for
// controller navigation) and which one is selected first.
class EventSystem {
public:
    Ref<Object> selected() const { return selected_; }
    void setSelected(Ref<Object> element) { selected_ = element; }
    Ref<Object> firstSelected() const { return firstSelected_; }
    void setFirstSelected(Ref<Object> element) { firstSelected_ = element; }

    // The frame's pointer routing (touches and clicks to widgets).
    void route(Input& input, Scene& scene);
    // A new scene starts with no selection.
    void reset();

private:
    Ref<Object> selected_;
    Ref<Object> firstSelected_;
};

} // namespace tb

#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Text.hpp"

#include <string>
#include <vector>

namespace tb {

// Props a player can find: the hammer, chair, table and stair by the ring glow while the
// player's side can take them now, and while the nearest of them is off the screen an arrow at
// the screen's edge points the way to it. The props' own buttons (HAMMER, THROW) still appear
// only at the prop, as the exchanges decide.
class PropFinder : public Behaviour {
public:
    struct Prop {
        Ref<Object> thing; // the prop on the ground
        Ref<Object> glow;  // its ring of light, shown while it can be taken
        std::string name;  // what the arrow calls it
    };
    std::vector<Prop> props;
    Ref<Text> leftArrow;
    Ref<Text> rightArrow;

    // The nearest prop that can be taken now, or null.
    const Prop* nearest() const { return pointed_; }

protected:
    void lateUpdate() override;

private:
    bool takable(const Prop& prop) const;
    void point(const Prop* nearest);

    const Prop* pointed_ = nullptr; // the prop the arrows were last written for
    int side_ = 0;                  // -1 left, +1 right, 0 no arrow
};

} // namespace tb

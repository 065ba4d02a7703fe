#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// On a combo double: where thrown objects aim and where the fight camera turns while this
// wrestler is the victim of a chair, table or stair attack; reports the end of that attack.
class ChairTarget : public Behaviour {
public:
    Ref<Object> chairTarget;
    Ref<Object> cameraTarget;

    static void declare(Operations& ops);

    void AnimationComplete();
};

} // namespace tb

#pragma once

#include "platform/Component.hpp"

namespace tb {

// A collision volume on an object.
class Collider : public Component {
public:
    bool isTrigger = false;
};

} // namespace tb

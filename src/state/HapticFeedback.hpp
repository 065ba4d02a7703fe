#pragma once

namespace tb {

class World;

// What the player feels in the hand, at the strength the "Haptics" setting asks for (nothing
// when it is Off): a tick for a button press, a short pulse for a landed blow, a long one for
// a knock-out.
class HapticFeedback {
public:
    enum class Feel { Tick, Blow, KnockOut };

    static void feel(World& world, Feel feel);
    // The setting's strength, 0 to 1: Off 0, Light, Strong; anything else reads as Light.
    static float strength(World& world);
};

} // namespace tb

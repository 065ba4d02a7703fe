#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// On a ring entry point (a solid object whose first child marks where a fighter stands after
// entering): puts any fighter that walks into it at that mark, and holds the scripted entry
// walk in which one combo double walks to `target` until the two doubles meet.
class Entery : public Behaviour {
public:
    Ref<Object> target;
    bool enemyCenterTarget = true;
    bool playerCenterTarget = true;

    static void declare(Operations& ops);

    void EntryForPlayer();
    void EntryForEnemy();
    void TargetFinder();
    void DelayForHammerRegain();

protected:
    void start() override;
    void onCollisionEnter(Object& other) override;

private:
    void beginWalk(bool playerEnters);
};

} // namespace tb

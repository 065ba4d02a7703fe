#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// Start-up switch of a scene that holds a cut scene and the fight: the cut scene stays hidden,
// the fight is shown, a tag partner is drawn into "S_Player", and the skip is offered.
class OnStart : public Behaviour {
public:
    static inline Ref<OnStart> _Start;

    Ref<Object> cutScene;
    Ref<Object> gameplay;
    Ref<Object> camera;

    static void declare(Operations& ops);

    void OnSkip();

    // The partner drawn on waking; -1 when the roster holds no other wrestler.
    int drawnPartner() const { return rand; }

protected:
    void awake() override;
    void start() override;

private:
    int rand = -1;
};

} // namespace tb

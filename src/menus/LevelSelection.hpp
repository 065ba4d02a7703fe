#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// Sets up the fight scene's on-screen controls and arena when the fight starts.
class LevelSelection : public Behaviour {
public:
    static inline Ref<LevelSelection> levelSelection_Instance;

    Ref<Object> mobileController;      // the on-screen fight controls
    Ref<Object> mobileControllerDummy; // hidden whenever the controls are shown

protected:
    void onEnable() override;
};

} // namespace tb

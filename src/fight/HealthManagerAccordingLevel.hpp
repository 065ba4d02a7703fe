#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// The difficulty and reward of the fight, looked up once by mode and level when it starts.
class HealthManagerAccordingLevel : public Behaviour {
public:
    static inline Ref<HealthManagerAccordingLevel> h_Instance;

    float delayTime = 1.0f;       // seconds between the opponent's strikes
    float comboPowerLess = 5.0f;  // health points per combo hit
    float hammerPowerLess = 5.0f; // health points of the heavy hammer hit
    float chairPowerLess = 5.0f;  // health points of a chair, table or stair hit
    int coins = 100;              // paid for winning the level

protected:
    void start() override;
};

} // namespace tb

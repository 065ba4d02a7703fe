#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// The splash scene's privacy notice, shown on the first run only, whether or not the player
// agrees.
class PrivacyPolicy : public Behaviour {
public:
    Ref<Object> privacyPolicy; // the notice, with its Agree button
    Ref<Object> splashScreen;

    static void declare(Operations& ops);
    void onclickAgree();

protected:
    void start() override;
};

} // namespace tb

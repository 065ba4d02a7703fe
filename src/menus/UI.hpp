#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// The fight scene's panels: pause, win, fail and the rating prompt.
class UI : public Behaviour {
public:
    static inline Ref<UI> ui_Intance;

    Ref<Object> pausePanel;
    Ref<Object> winPanel;
    Ref<Object> failPanel;
    Ref<Object> ratePanel;
    Ref<Object> music; // carries the background music's audio source

    void onFail();
    void onLevelComplete();

protected:
    void start() override;
};

} // namespace tb

#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Routine.hpp"
#include "platform/ui/Image.hpp"

namespace tb {

// The splash's progress bar, then the banner and the main menu.
class SplashScreen : public Behaviour {
public:
    Ref<Image> fillImage; // the progress bar, fill 0..1

protected:
    void start() override;
    void update() override;

private:
    Routine toMainMenu();
};

} // namespace tb

#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Image.hpp"

namespace tb {

// The "Loading" scene (despite the name): a bar for four seconds, then the fight.
class MainMenu : public Behaviour {
public:
    Ref<Image> fillImage; // the loading bar, fill 0..1
    Ref<Object> music;    // carries the music's audio source
    Ref<Object> sound;    // carries the sound effects' audio source
    // Shown when the back key is pressed: the fight is on its way and back does not stop it.
    Ref<Object> backNote;
    // Scene dressing the code does not touch.
    Ref<Object> LoadingText;
    Ref<Object> loadingSign;

    static void declare(Operations& ops);
    void LoadNext();

protected:
    void start() override;
    void update() override;
};

} // namespace tb

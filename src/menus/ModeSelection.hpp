#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <vector>

namespace tb {

// The mode screen "Modes Selection": Easy, Medium or Hard, then on to the level screen.
class ModeSelection : public Behaviour {
public:
    std::vector<Ref<Object>> selector; // marks the chosen mode, index "Mode" - 1
    Ref<Object> music;                 // carries the music's audio source
    Ref<Object> sound;                 // carries the sound effects' audio source

    static void declare(Operations& ops);
    void Easy();
    void Medium();
    void Hard();
    void Back();
    void Training(); // the training room, against a dummy of the first wrestler

protected:
    void start() override;

private:
    void choose(int mode);
};

} // namespace tb

#pragma once

#include <SDL.h>

#include <vector>

namespace tb {
class Mixer;
}

namespace tb::desktop {

// The sound: the engine's mixer is mixed on the game's thread and queued to the audio
// device a little ahead, every frame. Without a device the game plays on silent.
class AudioOut {
public:
    AudioOut() = default;
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Opens the device and lets it pull `mixer`; a warning and silence when there is none.
    void open(Mixer& mixer);
    // Tops the device's queue up; call once a frame.
    void pump();

private:
    Mixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    std::vector<float> mixBuffer_;
};

} // namespace tb::desktop

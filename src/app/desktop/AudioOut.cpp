/*
 * Opens a stereo float device without a callback and keeps about 60 ms of mixed sound queued on
 * it. pump does nothing until open has succeeded, since only then are device_ and mixer_ both set.
 * The mixer is borrowed and has to outlive the pumping.
 */
#include "app/desktop/AudioOut.hpp"

#include "platform/audio/Mixer.hpp"

#include <cstdio>

namespace tb::desktop {
namespace {

constexpr int kSampleRate = 48000; // Hz
constexpr int kChannels = 2;
constexpr Uint16 kDeviceFrames = 1024;
constexpr double kQueueSeconds = 0.06; // sound kept queued ahead of the device

} // namespace

AudioOut::~AudioOut()
{
    if (device_)
        SDL_CloseAudioDevice(device_);
}

void AudioOut::open(Mixer& mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "turnbuckle-desktop: warning: no sound (%s)\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kDeviceFrames;
    want.callback = nullptr; // queued from the main thread
    SDL_AudioSpec have{};
    // The last 0 allows no changes to the format, so SDL converts where the hardware differs and
    // pump can rely on these constants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        std::fprintf(stderr, "turnbuckle-desktop: warning: no sound (%s)\n", SDL_GetError());
        return;
    }
    mixer_ = &mixer;
    mixer.setPulledByOutput(true);
    // SDL opens a device paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device_, 0);
}

void AudioOut::pump()
{
    if (!device_ || !mixer_)
        return;
    const int frameBytes = static_cast<int>(sizeof(float)) * kChannels;
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / frameBytes;
    const int target = static_cast<int>(kQueueSeconds * kSampleRate);
    if (queued >= target)
        return;
    // The target is 2880 frames: with 1880 still queued, 1000 more are mixed, which is 2000 floats
    // or 8000 bytes.
    const int frames = target - queued;
    mixBuffer_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    mixer_->mix(mixBuffer_.data(), frames, kSampleRate, kChannels);
    SDL_QueueAudio(device_, mixBuffer_.data(), static_cast<Uint32>(mixBuffer_.size() * sizeof(float)));
}

} // namespace tb::desktop

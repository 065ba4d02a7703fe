#pragma once

#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/MasterLimiter.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class AudioSource;

// Mixes every sound that plays; the desktop and web backends output it, headless runs keep it
// silent but observable through `voices()` and `history()`.
//
// Sound runs in real time, whatever the game's time scale (a pause stops music only by
// switching its source off). A voice moves on in one of two ways, never both:
//   - a backend pulls samples with `mix` (from the main thread, e.g. queueing audio each frame)
//     after `setPulledByOutput(true)`: voices move by exactly the samples mixed;
//   - otherwise `advance` moves them by the frame's real seconds, so headless runs see clips end.
// `advance` also tells the mixer the frame's game time, which stamps the history.
class Mixer {
public:
    // One sound playing now.
    struct Voice {
        ClipRef clip;
        Ref<AudioSource> source;  // empty for a sound at a point
        std::string sourceName;   // the source's object name; "" at a point
        glm::vec3 position{0.0f}; // the point, or the source's position when it started
        float volumeScale = 1.0f; // a source's voice sounds at this times the source's volume
        bool fromSource = false;
        bool ownClip = false;     // the source's own clip (`play`): loops when the source does
        double cursor = 0.0;      // clip frames already played
    };

    // One sound that started, as it started.
    struct Played {
        std::string clip;
        std::string source;       // the source's object name; "" at a point
        glm::vec3 position{0.0f};
        float volume = 1.0f;
        double time = 0.0;        // game time of the frame it started in
        bool atPoint = false;
    };

    // A one-shot at a point in the world, not bound to any source or to the sound switches.
    void playClipAtPoint(const ClipRef& clip, const glm::vec3& position, float volume = 1.0f);

    const std::vector<Voice>& voices() const { return voices_; }
    // The volume a voice sounds at now.
    float volumeOf(const Voice& voice) const;
    bool isPlaying(std::string_view clipName) const;

    const std::vector<Played>& history() const { return history_; }
    std::size_t timesPlayed(std::string_view clipName) const;
    void clearHistory() { history_.clear(); }
    // The oldest records are dropped beyond this many.
    void setHistoryCapacity(std::size_t records);

    // Writes `frames` frames of `channels` interleaved samples (mono 1, stereo 2) at
    // `sampleRate`, resampling each clip linearly, through the master limiter: with headroom,
    // the peaks bent under -1 dBFS, the output a few milliseconds behind the voices. Voices
    // move on by what was mixed; a voice ends with its clip unless it loops.
    void mix(float* out, int frames, int sampleRate, int channels = 1);
    // Once per frame: voices move on by `realSeconds` (unless a backend pulls samples), and
    // sounds started from now on are stamped with `gameTime`.
    void advance(float realSeconds, double gameTime);
    void setPulledByOutput(bool pulled) { pulledByOutput_ = pulled; }
    bool pulledByOutput() const { return pulledByOutput_; }

    void stopAll() { voices_.clear(); }
    // A scene is being replaced: everything playing stops; the history stays.
    void reset();

private:
    friend class AudioSource;

    void start(AudioSource& source, const ClipRef& clip, float volumeScale, bool ownClip, double gameTime);
    void stop(const AudioSource& source, bool ownClipOnly);
    bool playing(const AudioSource& source) const;
    void record(Played played);
    // Whether the voice is still going after moving `frames` clip frames on.
    bool moveOn(Voice& voice, double frames) const;
    bool loops(const Voice& voice) const;
    bool orphaned(const Voice& voice) const;

    std::vector<Voice> voices_;
    std::vector<Played> history_;
    std::vector<float> scratch_;
    MasterLimiter limiter_;
    std::size_t historyCapacity_ = 4096;
    double gameTime_ = 0.0;
    bool pulledByOutput_ = false;
};

} // namespace tb

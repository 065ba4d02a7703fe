/*
 * Keeps a list of sounding voices and a log of started sounds, and moves the voices on by one of
 * two routes. Starting a sound logs it first and then adds a voice, so the log also covers clips
 * too short to be heard. From there either `mix` reads samples and steps the cursors, or `advance`
 * steps them by elapsed time when no backend pulls. Both drop a voice that has run out or lost its
 * source, and both keep a surviving cursor inside its clip, which the sample lookup in `mix`
 * relies on.
 */
#include "platform/audio/Mixer.hpp"

#include "platform/Object.hpp"
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
void Mixer::playClipAtPoint(const ClipRef& clip, const glm::vec3& position, float volume)
{
    if (!clip)
        return;
    Voice v;
    v.clip = clip;
    v.position = position;
    v.volumeScale = volume;
    // Stamped with the time from the last `advance`, whereas `start` is handed its time by the
    // caller.
    record(Played{clip->name(), "", position, volume, gameTime_, true});
    // An empty clip is logged but gets no voice: `mix` would index samples that don't exist, and
    // wrapping a cursor takes a remainder by the clip's length.
    if (clip->frames() > 0)
        voices_.push_back(std::move(v));
}

void Mixer::start(AudioSource& source, const ClipRef& clip, float volumeScale, bool ownClip, double gameTime)
{
    Voice v;
    v.clip = clip;
    v.source = Ref<AudioSource>(source);
    v.sourceName = source.object().name();
    v.position = source.transform().position();
    v.volumeScale = volumeScale;
    v.fromSource = true;
    v.ownClip = ownClip;
    record(Played{clip->name(), v.sourceName, v.position, volumeScale * source.volume, gameTime, false});
    if (clip->frames() > 0)
        voices_.push_back(std::move(v));
}

void Mixer::stop(const AudioSource& source, bool ownClipOnly)
{
    // With `ownClipOnly`, one-shots started from the same source keep sounding.
    std::erase_if(voices_, [&](const Voice& v) {
        return v.fromSource && v.source.get() == &source && (v.ownClip || !ownClipOnly);
    });
}

bool Mixer::playing(const AudioSource& source) const
{
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source.get() == &source; });
}

// A voice at a point never had a source, so an empty reference alone doesn't end it; `fromSource`
// tells the two cases apart.
bool Mixer::orphaned(const Voice& voice) const { return voice.fromSource && !voice.source; }

bool Mixer::loops(const Voice& voice) const
{
    const AudioSource* s = voice.ownClip ? voice.source.get() : nullptr;
    return s && s->loop;
}

float Mixer::volumeOf(const Voice& voice) const
{
    if (const AudioSource* s = voice.source.get())
        return voice.volumeScale * s->volume;
    return voice.volumeScale;
}

bool Mixer::isPlaying(std::string_view clipName) const
{
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip->name() == clipName; });
}

std::size_t Mixer::timesPlayed(std::string_view clipName) const
{
    return static_cast<std::size_t>(
        std::count_if(history_.begin(), history_.end(), [&](const Played& p) { return p.clip == clipName; }));
}

void Mixer::setHistoryCapacity(std::size_t records)
{
    historyCapacity_ = records;
    // The oldest records are at the front: with 5 records and a new capacity of 3, the first 2 go.
    if (history_.size() > historyCapacity_)
        history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(historyCapacity_));
}

void Mixer::record(Played played)
{
    if (historyCapacity_ == 0)
        return;
    if (history_.size() >= historyCapacity_)
        history_.erase(history_.begin());
    history_.push_back(std::move(played));
}

bool Mixer::moveOn(Voice& voice, double frames) const
{
    const auto length = static_cast<double>(voice.clip->frames());
    voice.cursor += frames;
    if (voice.cursor < length)
        return true;
    // Reads the source's loop switch at the moment the end is reached, so turning it off lets the
    // current pass finish.
    if (!loops(voice))
        return false;
    // Keeps the overshoot so a loop stays in time: at cursor 90 of 100, moving 30 frames gives
    // 120, which wraps to 20.
    voice.cursor = std::fmod(voice.cursor, length);
    return true;
}

void Mixer::advance(float realSeconds, double gameTime)
{
    gameTime_ = gameTime;
    if (pulledByOutput_)
        return;
    std::erase_if(voices_, [&](Voice& v) {
        return orphaned(v) || !moveOn(v, static_cast<double>(realSeconds) * v.clip->sampleRate());
    });
}

void Mixer::mix(float* out, int frames, int sampleRate, int channels)
{
    if (frames <= 0 || channels <= 0)
        return;
    const auto count = static_cast<std::size_t>(frames);
    scratch_.assign(count, 0.0f);
    std::erase_if(voices_, [&](Voice& v) {
        if (orphaned(v))
            return true;
        const std::vector<float>& s = v.clip->samples();
        const std::size_t n = s.size();
        const auto length = static_cast<double>(n);
        // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output steps by 0.5, so every
        // second output frame falls halfway between two samples.
        const double step = static_cast<double>(v.clip->sampleRate()) / std::max(sampleRate, 1);
        const float gain = volumeOf(v);
        const bool loop = loops(v);
        for (std::size_t f = 0; f < count; ++f) {
            const auto i0 = static_cast<std::size_t>(v.cursor);
            // The last sample blends toward the first when looping, which joins the ends;
            // otherwise it blends with itself, so nothing past the end is read.
            const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : n - 1);
            const auto frac = static_cast<float>(v.cursor - static_cast<double>(i0));
            scratch_[f] += (s[i0] + (s[i1] - s[i0]) * frac) * gain;
            v.cursor += step;
            if (v.cursor >= length) {
                if (!loop)
                    return true;
                v.cursor = std::fmod(v.cursor, length);
            }
        }
        return false;
    });
    // Limits the mono sum of the voices before it is copied to the channels, so the channels stay
    // identical.
    limiter_.process(scratch_.data(), count, sampleRate);
    for (std::size_t f = 0; f < count; ++f) {
        for (int c = 0; c < channels; ++c)
            out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = scratch_[f];
    }
}

void Mixer::reset() { voices_.clear(); }

} // namespace tb

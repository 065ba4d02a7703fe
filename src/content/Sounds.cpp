#include "content/Sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace tb::sounds {
namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kPeak = 0.9f;          // every clip is scaled to this peak
constexpr float kMusicPeak = 0.75f;    // music sits under the effects
constexpr float kLoopBlendSeconds = 0.25f;

using Samples = std::vector<float>;

// A small fixed-seed generator: the same noise on every run and every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // -1..1
    float next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }
    // 0..1
    float unit() { return (next() + 1.0f) * 0.5f; }

private:
    std::uint32_t state_;
};

// One-pole low-pass: follows its input with a corner at `hertz`.
class LowPass {
public:
    explicit LowPass(float hertz) { setCorner(hertz); }
    void setCorner(float hertz) { a_ = 1.0f - std::exp(-kTwoPi * hertz / static_cast<float>(kSampleRate)); }
    float operator()(float x)
    {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Two-pole resonator: rings at `hertz`; `sharpness` just below 1 makes it narrow.
class Resonator {
public:
    Resonator(float hertz, float sharpness)
        : c1_(2.0f * sharpness * std::cos(kTwoPi * hertz / static_cast<float>(kSampleRate))),
          c2_(-sharpness * sharpness), gain_(1.0f - sharpness)
    {
    }
    float operator()(float x)
    {
        const float y = gain_ * x + c1_ * y1_ + c2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float c1_;
    float c2_;
    float gain_;
    float y1_ = 0.0f;
    float y2_ = 0.0f;
};

std::size_t frames(float seconds) { return static_cast<std::size_t>(std::lround(seconds * static_cast<float>(kSampleRate))); }

float timeOf(std::size_t i) { return static_cast<float>(i) / static_cast<float>(kSampleRate); }

float midiHertz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Rises over `attack` seconds, then dies away with time constant `decay`.
float strike(float t, float attack, float decay)
{
    if (t < 0.0f)
        return 0.0f;
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

void normalise(Samples& s, float peak)
{
    float top = 0.0f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    if (top <= 0.0f)
        return;
    for (float& v : s)
        v *= peak / top;
}

ClipRef make(std::string name, Samples samples, float peak = kPeak)
{
    normalise(samples, peak);
    return std::make_shared<const AudioClip>(std::move(name), kSampleRate, std::move(samples));
}

// Makes `length` samples of a sound that loops: the sound is made a little longer and its
// overhang is blended into its opening, so the end runs straight into the start. `sample(i)`
// is inlined into the loop: it runs once per sample.
template <class Sample>
Samples seamless(float seconds, Sample&& sample)
{
    const std::size_t n = frames(seconds);
    const std::size_t blend = frames(kLoopBlendSeconds);
    Samples longer(n + blend);
    for (std::size_t i = 0; i < longer.size(); ++i)
        longer[i] = sample(i);
    Samples out(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < blend; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(blend);
        out[i] = out[i] * w + longer[n + i] * (1.0f - w);
    }
    return out;
}

// --- effects --------------------------------------------------------------------------

constexpr float kBellSeconds = 2.4f;
constexpr float kBellStrikeGap = 0.32f; // "ding, ding, ding"
constexpr int kBellStrikes = 3;
constexpr float kBellHertz = 740.0f;
constexpr std::array<float, 4> kBellPartials{1.0f, 2.32f, 4.25f, 6.63f}; // a bell's uneven overtones
constexpr std::array<float, 4> kBellLevels{1.0f, 0.6f, 0.35f, 0.2f};
constexpr std::array<float, 4> kBellDecays{1.1f, 0.7f, 0.45f, 0.25f}; // seconds

struct ImpactShape {
    const char* name;
    float seconds;
    float startHertz; // the thump's pitch falls from here...
    float endHertz;   // ...to here
    float decay;      // seconds
    float slap;       // level of the skin-on-skin crack
};
constexpr std::array<ImpactShape, kImpacts> kImpactShapes{{
    {"impact_light", 0.30f, 210.0f, 80.0f, 0.06f, 0.9f},
    {"impact_medium", 0.40f, 180.0f, 62.0f, 0.09f, 0.7f},
    {"impact_heavy", 0.55f, 150.0f, 45.0f, 0.14f, 0.55f},
}};

struct SwishShape {
    const char* name;
    float seconds;
    float lowHertz;
    float highHertz;
};
constexpr std::array<SwishShape, kSwishes> kSwishShapes{{
    {"swish_short", 0.22f, 700.0f, 3200.0f},
    {"swish_long", 0.34f, 500.0f, 2600.0f},
}};

struct Voice {
    const char* name;
    float seconds;
    float pitch;        // Hz at the start; it sags by a third
    float firstFormant; // Hz, the vowel
    float secondFormant;
};
constexpr std::array<Voice, kPains> kVoices{{
    {"pain_1", 0.38f, 150.0f, 650.0f, 1100.0f},
    {"pain_2", 0.45f, 115.0f, 560.0f, 950.0f},
    {"pain_3", 0.34f, 190.0f, 750.0f, 1250.0f},
}};

ClipRef makeBell()
{
    Samples s(frames(kBellSeconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        float v = 0.0f;
        for (int k = 0; k < kBellStrikes; ++k) {
            const float since = t - static_cast<float>(k) * kBellStrikeGap;
            if (since < 0.0f)
                continue;
            for (std::size_t p = 0; p < kBellPartials.size(); ++p)
                v += kBellLevels[p] * strike(since, 0.002f, kBellDecays[p]) *
                     std::sin(kTwoPi * kBellHertz * kBellPartials[p] * since);
        }
        s[i] = v;
    }
    return make("bell", std::move(s));
}

ClipRef makeImpact(const ImpactShape& shape, std::uint32_t seed)
{
    Noise noise(seed);
    LowPass crack(1800.0f);
    Samples s(frames(shape.seconds));
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float hertz = shape.endHertz + (shape.startHertz - shape.endHertz) * std::exp(-t / 0.04f);
        phase += kTwoPi * hertz / static_cast<float>(kSampleRate);
        const float thump = std::sin(phase) * strike(t, 0.003f, shape.decay);
        const float slap = crack(noise.next()) * strike(t, 0.001f, 0.018f) * shape.slap * 3.0f;
        s[i] = thump + slap;
    }
    return make(shape.name, std::move(s));
}

ClipRef makeBlock()
{
    constexpr float kSeconds = 0.25f;
    Noise noise(0xB10C);
    LowPass dull(900.0f);
    Samples s(frames(kSeconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        s[i] = dull(noise.next()) * strike(t, 0.001f, 0.03f) * 2.5f +
               0.6f * std::sin(kTwoPi * 230.0f * t) * strike(t, 0.002f, 0.05f);
    }
    return make("block", std::move(s));
}

ClipRef makeSwish(const SwishShape& shape, std::uint32_t seed)
{
    Noise noise(seed);
    LowPass upper(shape.lowHertz);
    LowPass lower(shape.lowHertz * 0.5f);
    Samples s(frames(shape.seconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size()); // 0..1 through the swing
        const float sweep = std::sin(3.14159265f * u);
        upper.setCorner(shape.lowHertz + (shape.highHertz - shape.lowHertz) * sweep);
        lower.setCorner((shape.lowHertz + (shape.highHertz - shape.lowHertz) * sweep) * 0.5f);
        const float x = noise.next();
        s[i] = (upper(x) - lower(x)) * sweep * sweep; // a band that rises and falls with the swing
    }
    return make(shape.name, std::move(s));
}

ClipRef makePain(const Voice& voice)
{
    Resonator vowel(voice.firstFormant, 0.985f);
    Resonator colour(voice.secondFormant, 0.98f);
    Noise breath(0xA11);
    Samples s(frames(voice.seconds));
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float u = t / voice.seconds;
        phase += voice.pitch * (1.0f - u / 3.0f) / static_cast<float>(kSampleRate);
        phase -= std::floor(phase);
        const float glottis = 2.0f * phase - 1.0f + 0.15f * breath.next();
        const float envelope = std::min(t / 0.02f, 1.0f) * (1.0f - u) * (1.0f - u);
        s[i] = (vowel(glottis) + 0.6f * colour(glottis)) * envelope;
    }
    return make(voice.name, std::move(s));
}

ClipRef makeCrowdMurmur()
{
    constexpr float kSeconds = 3.0f;
    Noise noise(0xC40D);
    LowPass body(700.0f);
    Resonator talk(480.0f, 0.96f);
    // Swells with whole cycles per loop, so the loop's ends agree.
    const auto sample = [&](std::size_t i) {
        const float t = timeOf(i);
        const float swell = 0.75f + 0.15f * std::sin(kTwoPi * t / kSeconds) + 0.1f * std::sin(kTwoPi * 4.0f * t / kSeconds);
        const float x = noise.next();
        return (body(x) + 0.8f * talk(x)) * swell;
    };
    return make("crowd_murmur", seamless(kSeconds, sample));
}

ClipRef makeCrowdCheer()
{
    constexpr float kSeconds = 2.5f;
    constexpr float kClapsPerSecond = 30.0f;
    Noise noise(0xC4EE);
    Noise claps(0xC1A9);
    Resonator low(600.0f, 0.95f);
    Resonator high(1400.0f, 0.95f);
    LowPass clapBody(3000.0f);
    Samples s(frames(kSeconds));
    float clap = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float swell = std::min(t / 0.4f, 1.0f) * std::min((kSeconds - t) / 0.8f, 1.0f);
        const float x = noise.next();
        if (claps.unit() < kClapsPerSecond / static_cast<float>(kSampleRate))
            clap = 1.0f;
        clap *= 0.996f;
        s[i] = (low(x) + high(x)) * swell + clapBody(claps.next()) * clap * 0.6f * swell;
    }
    return make("crowd_cheer", std::move(s));
}

ClipRef makeClick()
{
    constexpr float kSeconds = 0.05f;
    Samples s(frames(kSeconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        s[i] = std::sin(kTwoPi * 1800.0f * t) * strike(t, 0.0005f, 0.006f) +
               0.4f * std::sin(kTwoPi * 900.0f * t) * strike(t, 0.0005f, 0.01f);
    }
    return make("click", std::move(s));
}

// --- music ----------------------------------------------------------------------------

constexpr int kSteps = 16; // eighth notes: two bars of four beats
constexpr int kRest = 0;

struct Track {
    const char* name;
    float beatsPerMinute;
    std::array<int, kSteps> bass; // MIDI notes, kRest for none
    std::array<int, kSteps> lead;
    std::array<bool, kSteps> kick;
};

constexpr bool X = true;
constexpr bool o = false;

constexpr std::array<Track, kMusicTracks> kTracks{{
    {"music_1", 124.0f,
     {45, 45, 48, 45, 43, 43, 40, 43, 45, 45, 48, 50, 52, 50, 48, 43},
     {69, kRest, 72, kRest, 76, 74, 72, kRest, 67, kRest, 71, kRest, 74, 72, 71, kRest},
     {X, o, o, o, X, o, o, o, X, o, o, o, X, o, o, o}},
    {"music_2", 100.0f,
     {36, kRest, 43, kRest, 41, kRest, 43, kRest, 36, kRest, 43, kRest, 45, kRest, 43, kRest},
     {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 71},
     {X, o, o, o, o, o, o, o, X, o, o, o, o, o, o, o}},
    {"music_3", 140.0f,
     {40, 40, 52, 40, 40, 40, 50, 40, 38, 38, 50, 38, 43, 43, 47, 50},
     {64, kRest, 67, 69, kRest, 71, kRest, 69, 67, kRest, 64, kRest, 62, 64, kRest, kRest},
     {X, o, X, o, X, o, X, o, X, o, X, o, X, o, X, o}},
}};

// Adds a sound into a loop at `start`; what runs past the loop's end wraps to its opening.
// `sound(t)` is inlined into the loop, which runs in two straight stretches (to the loop's end,
// then from its opening).
template <class Sound>
void addWrapped(Samples& loop, std::size_t start, std::size_t length, Sound&& sound)
{
    const std::size_t beforeEnd = std::min(length, loop.size() - start);
    for (std::size_t k = 0; k < beforeEnd; ++k)
        loop[start + k] += sound(timeOf(k));
    for (std::size_t k = beforeEnd; k < length; ++k)
        loop[(start + k) % loop.size()] += sound(timeOf(k));
}

ClipRef makeMusic(const Track& track)
{
    const float eighth = 30.0f / track.beatsPerMinute; // seconds
    Samples loop(frames(eighth * static_cast<float>(kSteps)));
    const std::size_t step = loop.size() / kSteps;
    Noise noise(0x3A5E);

    for (int i = 0; i < kSteps; ++i) {
        const std::size_t at = step * static_cast<std::size_t>(i);
        if (const int note = track.bass[static_cast<std::size_t>(i)]; note != kRest) {
            const float hz = midiHertz(note);
            addWrapped(loop, at, step * 2, [hz, eighth](float t) {
                // Odd harmonics: a soft square.
                const float w = kTwoPi * hz * t;
                return 0.5f * (std::sin(w) + std::sin(3.0f * w) / 3.0f + std::sin(5.0f * w) / 5.0f) *
                       strike(t, 0.005f, eighth * 0.6f);
            });
        }
        if (const int note = track.lead[static_cast<std::size_t>(i)]; note != kRest) {
            const float hz = midiHertz(note);
            addWrapped(loop, at, step * 2, [hz, eighth](float t) {
                const float vibrato = 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t);
                float phase = hz * vibrato * t;
                phase -= std::floor(phase);
                const float triangle = 4.0f * std::abs(phase - 0.5f) - 1.0f;
                return 0.3f * triangle * strike(t, 0.01f, eighth * 0.8f);
            });
        }
        if (track.kick[static_cast<std::size_t>(i)])
            addWrapped(loop, at, step * 2, [](float t) {
                const float hz = 45.0f + 75.0f * std::exp(-t / 0.03f);
                return 0.9f * std::sin(kTwoPi * hz * t) * strike(t, 0.002f, 0.12f);
            });
        if (i % 4 == 2) // the snare on beats two and four
            addWrapped(loop, at, step, [&noise](float t) {
                return (0.35f * noise.next() + 0.3f * std::sin(kTwoPi * 190.0f * t)) * strike(t, 0.001f, 0.07f);
            });
        // The hi-hat on every eighth: noise with its low end taken off.
        LowPass low(4000.0f);
        for (std::size_t k = 0; k < step / 4; ++k) {
            const float x = noise.next();
            loop[(at + k) % loop.size()] += 0.12f * (x - low(x)) * strike(timeOf(k), 0.0005f, 0.015f);
        }
    }
    return make(track.name, std::move(loop), kMusicPeak);
}

std::size_t variantIndex(int variant, int count) { return static_cast<std::size_t>(std::clamp(variant, 0, count - 1)); }

// A clip is the same samples on every call, so each is made once and shared: making the
// music takes longer than a frame, and every scene load asks for it again.
template <class Make>
ClipRef once(Make make)
{
    static const ClipRef clip = make();
    return clip;
}

template <std::size_t N, class Make>
ClipRef variantOnce(int variant, Make make)
{
    static const std::array<ClipRef, N> clips = [&] {
        std::array<ClipRef, N> made;
        for (std::size_t i = 0; i < N; ++i)
            made[i] = make(i);
        return made;
    }();
    return clips[variantIndex(variant, static_cast<int>(N))];
}

} // namespace

ClipRef bell() { return once([] { return makeBell(); }); }

ClipRef impact(int variant)
{
    return variantOnce<kImpacts>(variant, [](std::size_t i) {
        return makeImpact(kImpactShapes[i], 0x1A9u + static_cast<std::uint32_t>(i));
    });
}

ClipRef block() { return once([] { return makeBlock(); }); }

ClipRef swish(int variant)
{
    return variantOnce<kSwishes>(variant, [](std::size_t i) {
        return makeSwish(kSwishShapes[i], 0x5715u + static_cast<std::uint32_t>(i));
    });
}

ClipRef pain(int variant)
{
    return variantOnce<kPains>(variant, [](std::size_t i) { return makePain(kVoices[i]); });
}

ClipRef crowdMurmur() { return once([] { return makeCrowdMurmur(); }); }

ClipRef crowdCheer() { return once([] { return makeCrowdCheer(); }); }

ClipRef click() { return once([] { return makeClick(); }); }

ClipRef music(int track)
{
    return variantOnce<kMusicTracks>(track, [](std::size_t i) { return makeMusic(kTracks[i]); });
}

std::vector<ClipRef> musicList()
{
    std::vector<ClipRef> list;
    for (int t = 0; t < kMusicTracks; ++t)
        list.push_back(music(t));
    return list;
}

std::vector<ClipRef> everyClip()
{
    std::vector<ClipRef> clips{bell(), block(), crowdMurmur(), crowdCheer(), click()};
    for (int v = 0; v < kImpacts; ++v)
        clips.push_back(impact(v));
    for (int v = 0; v < kSwishes; ++v)
        clips.push_back(swish(v));
    for (int v = 0; v < kPains; ++v)
        clips.push_back(pain(v));
    for (const ClipRef& m : musicList())
        clips.push_back(m);
    return clips;
}

} // namespace tb::sounds

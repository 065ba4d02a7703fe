#include "content/Sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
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

constexpr float kSecondsPerSample = 1.0f / static_cast<float>(kSampleRate);

float timeOf(std::size_t i) { return static_cast<float>(i) * kSecondsPerSample; }

float midiHertz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// sin(2 pi f t) at a steady pitch from t = 0, one sample after another: a unit phasor turned by
// the same angle each sample, so a whole clip costs two sines, not one a sample.
class Sine {
public:
    explicit Sine(double hertz)
        : cos_(std::cos(2.0 * std::numbers::pi * hertz / kSampleRate)), sin_(std::sin(2.0 * std::numbers::pi * hertz / kSampleRate))
    {
    }
    float next()
    {
        const double value = y_;
        const double x = x_ * cos_ - y_ * sin_;
        y_ = x_ * sin_ + y_ * cos_;
        x_ = x;
        return static_cast<float>(value);
    }

private:
    double cos_;
    double sin_;
    double x_ = 1.0;
    double y_ = 0.0;
};

// The part of `x` (>= 0) after its whole turns: a truncation, cheaper than a floor.
float fraction(float x) { return x - static_cast<float>(static_cast<std::int64_t>(x)); }

// sin(2 pi x), x >= 0, read from a table, for the waves whose pitch moves (a thump that falls, a kick);
// a steady pitch turns a `Sine` instead.
float sineOfTurns(float turns)
{
    constexpr std::size_t kTableSize = 1024; // the error stays below 1e-5 of full scale
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (std::size_t i = 0; i <= kTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kTableSize));
        return t;
    }();
    const float at = fraction(turns) * static_cast<float>(kTableSize);
    const auto i = std::min(static_cast<std::size_t>(at), kTableSize - 1);
    const float frac = at - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// An exponential fall from 1, one sample after another: exp(-t / seconds) by one product a sample.
class Fall {
public:
    explicit Fall(float seconds) : factor_(std::exp(-1.0 / (static_cast<double>(seconds) * kSampleRate))) {}
    float next()
    {
        const double value = level_;
        level_ *= factor_;
        return static_cast<float>(value);
    }

private:
    double factor_;
    double level_ = 1.0;
};

// A struck sound's envelope from t = 0, one sample after another: a straight rise over `attack`
// seconds, then a fall with time constant `decay` from where the rise ended.
class Strike {
public:
    Strike(float attack, float decay)
        : rising_(static_cast<std::size_t>(std::ceil(attack * static_cast<float>(kSampleRate)))),
          rise_(kSecondsPerSample / attack), fall_(decay)
    {
        // The fall starts at the first sample past the rise, as far below 1 as it is past it.
        const float over = static_cast<float>(rising_) * kSecondsPerSample - attack;
        start_ = std::exp(-over / decay);
    }
    float next()
    {
        if (n_ < rising_)
            return static_cast<float>(n_++) * rise_;
        return start_ * fall_.next();
    }

private:
    std::size_t rising_;
    float rise_;
    Fall fall_;
    float start_ = 1.0f;
    std::size_t n_ = 0;
};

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

// A clip whose samples `render` makes, scaled to `peak`, when the clip is first heard.
template <class Render>
ClipRef onDemand(std::string name, std::size_t length, Render render, float peak = kPeak)
{
    return std::make_shared<const AudioClip>(std::move(name), kSampleRate, length, [render, peak] {
        Samples samples = render();
        normalise(samples, peak);
        return samples;
    });
}

// Makes `length` samples of a sound that loops: the sound is made a little longer and its
// overhang is blended into its opening, so the end runs straight into the start. `sample()`
// gives the sound's next sample.
template <class Sample>
Samples seamless(std::size_t n, Sample&& sample)
{
    const std::size_t blend = frames(kLoopBlendSeconds);
    Samples longer(n + blend);
    for (float& v : longer)
        v = sample();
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
    return onDemand("bell", frames(kBellSeconds), [] {
        // One strike, then the three of them laid over one another a gap apart.
        Samples one(frames(kBellSeconds));
        for (std::size_t p = 0; p < kBellPartials.size(); ++p) {
            Sine partial(kBellHertz * kBellPartials[p]);
            Strike envelope(0.002f, kBellDecays[p]);
            for (float& v : one)
                v += kBellLevels[p] * envelope.next() * partial.next();
        }
        Samples s(one.size());
        const std::size_t gap = frames(kBellStrikeGap);
        for (std::size_t k = 0; k < kBellStrikes; ++k)
            for (std::size_t i = k * gap; i < s.size(); ++i)
                s[i] += one[i - k * gap];
        return s;
    });
}

ClipRef makeImpact(const ImpactShape& shape, std::uint32_t seed)
{
    return onDemand(shape.name, frames(shape.seconds), [shape, seed] {
        Noise noise(seed);
        LowPass crack(1800.0f);
        Fall drop(0.04f); // of the pitch
        Strike body(0.003f, shape.decay);
        Strike slapping(0.001f, 0.018f);
        Samples s(frames(shape.seconds));
        float turns = 0.0f;
        for (float& v : s) {
            const float hertz = shape.endHertz + (shape.startHertz - shape.endHertz) * drop.next();
            turns += hertz * kSecondsPerSample;
            turns = fraction(turns);
            const float thump = sineOfTurns(turns) * body.next();
            const float slap = crack(noise.next()) * slapping.next() * shape.slap * 3.0f;
            v = thump + slap;
        }
        return s;
    });
}

ClipRef makeBlock()
{
    constexpr float kSeconds = 0.25f;
    return onDemand("block", frames(kSeconds), [] {
        Noise noise(0xB10C);
        LowPass dull(900.0f);
        Strike thud(0.001f, 0.03f);
        Sine tone(230.0);
        Strike ring(0.002f, 0.05f);
        Samples s(frames(kSeconds));
        for (float& v : s)
            v = dull(noise.next()) * thud.next() * 2.5f + 0.6f * tone.next() * ring.next();
        return s;
    });
}

ClipRef makeSwish(const SwishShape& shape, std::uint32_t seed)
{
    return onDemand(shape.name, frames(shape.seconds), [shape, seed] {
        Noise noise(seed);
        LowPass upper(shape.lowHertz);
        LowPass lower(shape.lowHertz * 0.5f);
        Samples s(frames(shape.seconds));
        Sine swing(static_cast<double>(kSampleRate) / (2.0 * static_cast<double>(s.size()))); // half a turn through the swing
        for (float& v : s) {
            const float sweep = swing.next();
            upper.setCorner(shape.lowHertz + (shape.highHertz - shape.lowHertz) * sweep);
            lower.setCorner((shape.lowHertz + (shape.highHertz - shape.lowHertz) * sweep) * 0.5f);
            const float x = noise.next();
            v = (upper(x) - lower(x)) * sweep * sweep; // a band that rises and falls with the swing
        }
        return s;
    });
}

ClipRef makePain(const Voice& voice)
{
    return onDemand(voice.name, frames(voice.seconds), [voice] {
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
        return s;
    });
}

ClipRef makeCrowdMurmur()
{
    constexpr float kSeconds = 3.0f;
    return onDemand("crowd_murmur", frames(kSeconds), [] {
        Noise noise(0xC40D);
        LowPass body(700.0f);
        Resonator talk(480.0f, 0.96f);
        // Swells with whole cycles per loop, so the loop's ends agree.
        Sine slow(1.0 / kSeconds);
        Sine quick(4.0 / kSeconds);
        return seamless(frames(kSeconds), [&] {
            const float swell = 0.75f + 0.15f * slow.next() + 0.1f * quick.next();
            const float x = noise.next();
            return (body(x) + 0.8f * talk(x)) * swell;
        });
    });
}

ClipRef makeCrowdCheer()
{
    constexpr float kSeconds = 2.5f;
    return onDemand("crowd_cheer", frames(kSeconds), [] {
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
        return s;
    });
}

ClipRef makeClick()
{
    constexpr float kSeconds = 0.05f;
    return onDemand("click", frames(kSeconds), [] {
        Sine high(1800.0);
        Strike tick(0.0005f, 0.006f);
        Sine low(900.0);
        Strike knock(0.0005f, 0.01f);
        Samples s(frames(kSeconds));
        for (float& v : s)
            v = high.next() * tick.next() + 0.4f * low.next() * knock.next();
        return s;
    });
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
// `sound()` gives the sound's next sample; the loop runs in two straight stretches (to the
// loop's end, then from its opening).
template <class Sound>
void addWrapped(Samples& loop, std::size_t start, std::size_t length, Sound&& sound)
{
    const std::size_t beforeEnd = std::min(length, loop.size() - start);
    for (std::size_t k = 0; k < beforeEnd; ++k)
        loop[start + k] += sound();
    for (std::size_t k = beforeEnd; k < length; ++k)
        loop[(start + k) % loop.size()] += sound();
}

// A note's time from its start, one sample after another.
class Clock {
public:
    float next() { return timeOf(n_++); }

private:
    std::size_t n_ = 0;
};

Samples playMusic(const Track& track, std::size_t length)
{
    const float eighth = 30.0f / track.beatsPerMinute; // seconds
    Samples loop(length);
    const std::size_t step = loop.size() / kSteps;
    Noise noise(0x3A5E);

    for (int i = 0; i < kSteps; ++i) {
        const std::size_t at = step * static_cast<std::size_t>(i);
        if (const int note = track.bass[static_cast<std::size_t>(i)]; note != kRest) {
            const double hz = midiHertz(note);
            // Odd harmonics, sin w + sin 3w / 3 + sin 5w / 5: a soft square. The third and fifth
            // come from sin w by their multiple-angle polynomials.
            Sine first(hz);
            Strike envelope(0.005f, eighth * 0.6f);
            addWrapped(loop, at, step * 2, [&] {
                const float s = first.next();
                const float s2 = s * s;
                const float third = s * (3.0f - 4.0f * s2);
                const float fifth = s * (5.0f - s2 * (20.0f - 16.0f * s2));
                return 0.5f * (s + third / 3.0f + fifth / 5.0f) * envelope.next();
            });
        }
        if (const int note = track.lead[static_cast<std::size_t>(i)]; note != kRest) {
            const float hz = midiHertz(note);
            Sine wobble(5.5);
            Strike envelope(0.01f, eighth * 0.8f);
            Clock clock;
            addWrapped(loop, at, step * 2, [&] {
                const float vibrato = 1.0f + 0.004f * wobble.next();
                float phase = hz * vibrato * clock.next();
                phase = fraction(phase);
                const float triangle = 4.0f * std::abs(phase - 0.5f) - 1.0f;
                return 0.3f * triangle * envelope.next();
            });
        }
        if (track.kick[static_cast<std::size_t>(i)]) {
            Fall drop(0.03f); // of the pitch
            Strike envelope(0.002f, 0.12f);
            Clock clock;
            addWrapped(loop, at, step * 2, [&] {
                const float hz = 45.0f + 75.0f * drop.next();
                return 0.9f * sineOfTurns(hz * clock.next()) * envelope.next();
            });
        }
        if (i % 4 == 2) { // the snare on beats two and four
            Sine body(190.0);
            Strike envelope(0.001f, 0.07f);
            addWrapped(loop, at, step, [&] { return (0.35f * noise.next() + 0.3f * body.next()) * envelope.next(); });
        }
        // The hi-hat on every eighth: noise with its low end taken off.
        LowPass low(4000.0f);
        Strike envelope(0.0005f, 0.015f);
        for (std::size_t k = 0; k < step / 4; ++k) {
            const float x = noise.next();
            loop[(at + k) % loop.size()] += 0.12f * (x - low(x)) * envelope.next();
        }
    }
    return loop;
}

ClipRef makeMusic(const Track& track)
{
    const float eighth = 30.0f / track.beatsPerMinute; // seconds
    const std::size_t length = frames(eighth * static_cast<float>(kSteps));
    return onDemand(track.name, length, [track, length] { return playMusic(track, length); }, kMusicPeak);
}

std::size_t variantIndex(int variant, int count) { return static_cast<std::size_t>(std::clamp(variant, 0, count - 1)); }

// Where each kind of sound starts in the list `makeEvery` makes.
constexpr std::size_t kFirstImpact = 5;
constexpr std::size_t kFirstSwish = kFirstImpact + kImpacts;
constexpr std::size_t kFirstPain = kFirstSwish + kSwishes;
constexpr std::size_t kFirstMusic = kFirstPain + kPains;

// Every sound, each variant once: the bell, block, murmur, cheer and click, then the impacts,
// swishes, pains and music by variant. Cheap: each clip makes its samples when first heard.
std::vector<ClipRef> makeEvery()
{
    std::vector<ClipRef> clips{makeBell(), makeBlock(), makeCrowdMurmur(), makeCrowdCheer(), makeClick()};
    for (std::uint32_t v = 0; v < kImpacts; ++v)
        clips.push_back(makeImpact(kImpactShapes[v], 0x1A9u + v));
    for (std::uint32_t v = 0; v < kSwishes; ++v)
        clips.push_back(makeSwish(kSwishShapes[v], 0x5715u + v));
    for (const Voice& voice : kVoices)
        clips.push_back(makePain(voice));
    for (const Track& track : kTracks)
        clips.push_back(makeMusic(track));
    return clips;
}

// A sound is the same samples whoever asks, so the process shares one of each: it is made once,
// when first heard, however many scenes hold it.
const std::vector<ClipRef>& shared()
{
    static const std::vector<ClipRef> clips = makeEvery();
    return clips;
}

ClipRef variant(std::size_t first, int variant, int count) { return shared()[first + variantIndex(variant, count)]; }

} // namespace

ClipRef bell() { return shared()[0]; }
ClipRef block() { return shared()[1]; }
ClipRef crowdMurmur() { return shared()[2]; }
ClipRef crowdCheer() { return shared()[3]; }
ClipRef click() { return shared()[4]; }
ClipRef impact(int v) { return variant(kFirstImpact, v, kImpacts); }
ClipRef swish(int v) { return variant(kFirstSwish, v, kSwishes); }
ClipRef pain(int v) { return variant(kFirstPain, v, kPains); }
ClipRef music(int track) { return variant(kFirstMusic, track, kMusicTracks); }

std::vector<ClipRef> musicList()
{
    const auto first = shared().begin() + static_cast<std::ptrdiff_t>(kFirstMusic);
    return {first, first + kMusicTracks};
}

std::vector<ClipRef> everyClip() { return shared(); }

std::vector<ClipRef> freshClips() { return makeEvery(); }

} // namespace tb::sounds

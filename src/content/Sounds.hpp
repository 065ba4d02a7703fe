#pragma once

#include "platform/audio/AudioClip.hpp"

#include <vector>

// The game's sounds, synthesized in code: mono, 22050 Hz, a few seconds at most, always the
// same samples, so sounds never depend on the run. The process holds one clip of each, which
// makes its samples the first time it is heard (see `AudioClip`): asking for a sound costs
// nothing, so a scene load never waits for one.
namespace tb::sounds {

inline constexpr int kSampleRate = 22050;
inline constexpr int kImpacts = 3;     // light, medium, heavy
inline constexpr int kSwishes = 2;     // short, long
inline constexpr int kPains = 3;       // three voices
inline constexpr int kMusicTracks = 3;

ClipRef bell();               // the ring bell: three strikes
ClipRef impact(int variant);  // a blow landing, 0 light .. 2 heavy
ClipRef block();              // a blow caught on the forearms
ClipRef swish(int variant);   // a swing through the air, 0 short, 1 long
ClipRef pain(int variant);    // a grunt of pain, one of three voices
ClipRef crowdMurmur();        // the crowd waiting; loops without a seam
ClipRef crowdCheer();         // the crowd on its feet
ClipRef click();              // a button press
ClipRef music(int track);     // a music loop, 0 .. kMusicTracks - 1; loops without a seam

std::vector<ClipRef> musicList();
// Every sound above, each variant once.
std::vector<ClipRef> everyClip();
// The same sounds as new clips of their own, not the process's: each makes its samples again
// when read (to check that a sound comes out the same, and to measure what making it costs).
std::vector<ClipRef> freshClips();

} // namespace tb::sounds

#pragma once

#include "platform/audio/AudioClip.hpp"

#include <vector>

// The game's sounds, synthesized in code: mono, 22050 Hz, a few seconds at most. Each call
// makes the clip afresh and always the same samples, so sounds never depend on the run.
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

} // namespace tb::sounds

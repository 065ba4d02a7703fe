#pragma once

#include "content/gameplay/Stage.hpp"

#include <string>

namespace tb::gameplay {

// Wrestler index 0..10 ("PlayerID"): its ring name, and the name of its opponent figures.
std::string ringName(int index);
std::string opponentName(int index);
int wrestlerCount();

// Every wrestler on both sides of the roster: the fighter (tagged "Player" or "Enemy"), its
// combo double (same tag), its corner companion and its waiting figure; the opponents'
// companions and waiting figures are named "E1".."E11". Needs the arena and the cameras;
// fills the roster's arrays.
void buildWrestlers(Stage& stage);

} // namespace tb::gameplay

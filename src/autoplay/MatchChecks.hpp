#pragma once

#include <string>

namespace tb {
class World;
}

namespace tb::autoplay {

// The exchange flags that must be down once a match is over, by name ("" when all are down).
std::string flagsLeftSet();
// Each side during the round: its fighter (or its double, while an exchange holds them), and
// in a tag match its partner (one in the ring, one at the apron); never two of any of them,
// never none. What is wrong, "" when nothing is.
std::string sidesNotStandingOnce(bool tag);
// The entry sequence and the match type ("Entry", "Players") the last fight played.
int entryPlayed(World& world);
int playersPlayed(World& world);

} // namespace tb::autoplay

#pragma once

#include "platform/Object.hpp"
#include "platform/Ref.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace tb {

class Behaviour;
class FovTweener;
class PositionTweener;
class Random;
class RotationTweener;
class World;

// What the line-up and the three entry sequences share: showing, hiding and placing display
// figures, and reading the wrestler indices from the store. Every helper that takes a
// reference returns false when it is missing, so the caller ends its step there.
namespace lineup {

bool show(const Ref<Object>& object, bool shown);
// Every figure of the list; stops at the first missing one.
bool hideAll(const std::vector<Ref<Object>>& figures);
// `figure` takes `place`'s world rotation, then its world position.
bool place(const Ref<Object>& figure, const Ref<Object>& place);
// `figure` takes `place`'s world position only.
bool moveTo(const Ref<Object>& figure, const Ref<Object>& place);
// Enables or disables the audio source that `holder` carries.
bool enableAudio(const Ref<Object>& holder, bool on);

// One fade of an entry: the fade is shown and hidden again by the entry's "Wait" after 3 s;
// the second fade closes the entry, whose "WaitForPlay" hands over to the fight
// `handOverSeconds` later.
void fade(Behaviour& entry, int& count, const Ref<Object>& fadeObject, float handOverSeconds);

// The end values of the position, rotation and field-of-view tweeners on `camera`: where an
// entry's camera path starts from. False when the camera or one of its tweeners is missing.
bool readCameraTweens(const Ref<Object>& camera, glm::vec3& position, glm::vec3& rotation, float& fieldOfView);

// The start of an entry camera's next move: fresh rotation and position tweeners of `seconds`
// on `camera` (kept in `rot` and `pos`), and the scene's field-of-view tweener (kept in `fov`)
// given the same duration. Null when the camera has no field-of-view tweener.
FovTweener* startCameraMove(Object& camera, float seconds, Ref<RotationTweener>& rot, Ref<PositionTweener>& pos,
                            Ref<FovTweener>& fov);

// Entry `index` of a figure list; empty outside the list.
Ref<Object> figure(const std::vector<Ref<Object>>& figures, int index);

// The stored "PlayerID" when it names one of `count` figures, else wrestler 1 (index 0),
// with a line in the log: a stale or hand-edited store must not leave the player out.
int playerIndex(World& world, std::size_t count);
// The stored "S_Player" when it names one of `count` figures other than `player`, else -1
// (no partner shown), with a line in the log.
int partnerIndex(World& world, std::size_t count, int player);
// A partner drawn uniformly from the indices of [0, count) other than `player` (one of them,
// as playerIndex gives it); -1 when there is no other wrestler.
int drawPartner(Random& random, int count, int player);

// The player's side: every figure hidden, then the player's wrestler at `playerPlace` and,
// when `partner` names a figure, the partner at `partnerPlace` (rotation and position).
bool showPlayers(const std::vector<Ref<Object>>& figures, int player, int partner, const Ref<Object>& playerPlace,
                 const Ref<Object>& partnerPlace);
// The opponents: each figure hidden; the one named `first` placed at `firstPlace` and shown,
// and, when `second` is given, the one named `second` at `secondPlace`.
bool showOpponents(const std::vector<Ref<Object>>& figures, const std::string& first, const Ref<Object>& firstPlace,
                   const std::string* second, const Ref<Object>& secondPlace);

} // namespace lineup
} // namespace tb

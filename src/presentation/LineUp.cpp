/*
 * Turns stored indices and names into figures shown at their places, and runs the fades and camera
 * moves of the entries. A false from `show` or `place` passes up through `hideAll`, `showPlayers`
 * and `showOpponents`, and steps already taken are not undone. An index is meaningful only for the
 * list whose size was passed as the count, with -1 standing for no partner. The functions keep no
 * state: fade counts, camera values and tweener references belong to the caller.
 */
#include "presentation/LineUp.hpp"

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/tween/FovTweener.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb::lineup {
namespace {

constexpr float kFadeSeconds = 3.0f; // a fade stays on screen
constexpr int kClosingFade = 2;      // the fade that closes an entry

// The sign is tested before the cast, so only a non-negative index is compared as unsigned. With a
// count of 0 no index passes.
bool names(const std::size_t count, const int index) { return index >= 0 && static_cast<std::size_t>(index) < count; }

std::string stored(std::string_view key, int value)
{
    return "Stored \"" + std::string(key) + "\" " + std::to_string(value);
}

} // namespace

bool show(const Ref<Object>& object, bool shown)
{
    if (!object)
        return false;
    object->setActive(shown);
    return true;
}

// An empty list counts as success.
bool hideAll(const std::vector<Ref<Object>>& figures)
{
    for (const Ref<Object>& f : figures)
        if (!show(f, false))
            return false;
    return true;
}

bool place(const Ref<Object>& figure, const Ref<Object>& place)
{
    if (!figure || !place)
        return false;
    figure->transform().setRotation(place->transform().rotation());
    figure->transform().setPosition(place->transform().position());
    return true;
}

bool moveTo(const Ref<Object>& figure, const Ref<Object>& place)
{
    if (!figure || !place)
        return false;
    figure->transform().setPosition(place->transform().position());
    return true;
}

bool enableAudio(const Ref<Object>& holder, bool on)
{
    if (!holder)
        return false;
    // A holder without an audio source fails just like a missing holder.
    AudioSource* source = holder->get<AudioSource>();
    if (!source)
        return false;
    source->setEnabled(on);
    return true;
}

Ref<Object> figure(const std::vector<Ref<Object>>& figures, int index)
{
    // A slot inside the list can itself be empty, so callers still have to test the result,
    // usually through `show`.
    return names(figures.size(), index) ? figures[static_cast<std::size_t>(index)] : Ref<Object>();
}

int playerIndex(World& world, std::size_t count)
{
    const int id = world.prefs().getInt(keys::PlayerID);
    if (names(count, id))
        return id;
    world.log().info(stored(keys::PlayerID, id) + " is outside the line-up of " + std::to_string(count) +
                     "; using wrestler 1");
    // This is 0 even for an empty line-up, where it names no figure; `showPlayers` then gets an
    // empty reference from `figure` and returns false.
    return 0;
}

int partnerIndex(World& world, std::size_t count, int player)
{
    const int id = world.prefs().getInt(keys::S_Player);
    if (!names(count, id)) {
        world.log().info(stored(keys::S_Player, id) + " is outside the line-up of " + std::to_string(count) +
                         "; no partner shown");
        return -1;
    }
    // `player` is the index in use, not the stored one: with a stale "PlayerID" the player falls
    // back to 0, and a stored partner of 0 is refused here.
    if (id == player) {
        world.log().info(stored(keys::S_Player, id) + " is the player's own wrestler; no partner shown");
        return -1;
    }
    return id;
}

int drawPartner(Random& random, int count, int player)
{
    // Also keeps the range below from being empty.
    if (count < 2)
        return -1;
    // One draw over the others: the values from the player's index up shift past it.
    const int drawn = random.range(0, count - 1);
    // With four wrestlers and player 1, the draws 0, 1 and 2 become 0, 2 and 3. This relies on
    // `range` leaving out its upper bound.
    return drawn >= player ? drawn + 1 : drawn;
}

bool showPlayers(const std::vector<Ref<Object>>& figures, int player, int partner, const Ref<Object>& playerPlace,
                 const Ref<Object>& partnerPlace)
{
    if (!hideAll(figures))
        return false;
    const Ref<Object> wrestler = figure(figures, player);
    if (!show(wrestler, true) || !place(wrestler, playerPlace))
        return false;
    // A negative partner is a normal case, not a failure. Any other value must differ from
    // `player`, or the same figure would be moved on to the partner's place.
    if (partner < 0)
        return true;
    const Ref<Object> second = figure(figures, partner);
    return show(second, true) && place(second, partnerPlace);
}

bool showOpponents(const std::vector<Ref<Object>>& figures, const std::string& first, const Ref<Object>& firstPlace,
                   const std::string* second, const Ref<Object>& secondPlace)
{
    for (const Ref<Object>& f : figures) {
        // Hiding comes before the name tests, so a match is shown again in the same pass. A name
        // that matches no figure still returns true, with nobody shown for it.
        if (!show(f, false))
            return false;
        if (f->name() == first && !(place(f, firstPlace) && show(f, true)))
            return false;
        // A figure matching both names is placed twice and ends at `secondPlace`.
        if (second && f->name() == *second && !(place(f, secondPlace) && show(f, true)))
            return false;
    }
    return true;
}

void fade(Behaviour& entry, int& count, const Ref<Object>& fadeObject, float handOverSeconds)
{
    // Counted before the object is checked, so a missing fade object cannot hold up the hand-over.
    // The test is for exactly 2: the first fade schedules only "Wait", and a third would not hand
    // over again.
    ++count;
    if (count == kClosingFade)
        entry.invoke("WaitForPlay", handOverSeconds);
    if (!show(fadeObject, true))
        return;
    entry.invoke("Wait", kFadeSeconds);
}

bool readCameraTweens(const Ref<Object>& camera, glm::vec3& position, glm::vec3& rotation, float& fieldOfView)
{
    if (!camera)
        return false;
    const PositionTweener* p = camera->get<PositionTweener>();
    const RotationTweener* r = camera->get<RotationTweener>();
    const FovTweener* f = camera->get<FovTweener>();
    if (!p || !r || !f)
        return false;
    // Written only once all three tweeners are found, so a failure leaves the caller's values as
    // they were.
    position = p->to();
    rotation = r->to();
    fieldOfView = f->to();
    return true;
}

FovTweener* startCameraMove(Object& camera, float seconds, Ref<RotationTweener>& rot, Ref<PositionTweener>& pos,
                            Ref<FovTweener>& fov)
{
    RotationTweener& r = camera.add<RotationTweener>();
    PositionTweener& p = camera.add<PositionTweener>();
    // Handed out before the field-of-view check, so `rot` and `pos` refer to the new pair even
    // when null is returned.
    rot = r;
    pos = p;
    fov = camera.get<FovTweener>();
    r.duration = seconds;
    p.duration = seconds;
    if (!fov)
        return nullptr;
    fov->duration = seconds;
    return fov.get();
}

} // namespace tb::lineup

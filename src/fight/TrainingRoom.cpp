/*
 * Runs the practice fight: named operations change the dummy's drill or reposition the fighters,
 * and a pass late in each frame does the rest. That pass hands the drill to the dummy's AI, turns
 * control states into presses, then reads damage as missing health and refills both fighters.
 * Presses are taken before damage because a blow on the dummy is labelled with the newest press.
 * Fighters are looked up in the LevelManager roster at each use, so the room keeps no reference to
 * them.
 */
#include "fight/TrainingRoom.hpp"

#include "fight/ExchangeState.hpp"
#include "fight/FightEvents.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/input/Input.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <cmath>

namespace tb {
namespace {

const char* drillCaption(AIControlInput::Drill drill)
{
    switch (drill) {
    case AIControlInput::Drill::Stand:
        return "DUMMY: STAND";
    case AIControlInput::Drill::Guard:
        return "DUMMY: BLOCK";
    case AIControlInput::Drill::Fight:
        return "DUMMY: ATTACK";
    }
    return "";
}

} // namespace

void TrainingRoom::declare(Operations& ops)
{
    ops.on("Dummy", &TrainingRoom::Dummy);
    ops.on("Back", &TrainingRoom::Back);
    ops.on("GoTo", &TrainingRoom::GoTo);
    ops.on("Taunt", &TrainingRoom::Taunt);
}

void TrainingRoom::awake()
{
    claimSingleton(instance, *this);
    showDrill();
}

// Only the stored drill and its caption change here; lateUpdate() passes the drill on to the
// dummy's AI.
void TrainingRoom::Dummy()
{
    using Drill = AIControlInput::Drill;
    drill_ = drill_ == Drill::Stand ? Drill::Guard : drill_ == Drill::Guard ? Drill::Fight : Drill::Stand;
    showDrill();
}

void TrainingRoom::Back() { world().loadScene(scenes::ModesSelection); }

bool TrainingRoom::fightersFree() const
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    const User_Stats* player = fighter(true);
    const User_Stats* dummy = fighter(false);
    return roster && roster->doubles.free() && player && dummy && player->object().activeSelf() &&
           dummy->object().activeSelf();
}

void TrainingRoom::GoTo(const std::string& prop)
{
    if (!fightersFree())
        return;
    User_Stats* player = fighter(true);
    User_Stats* dummy = fighter(false);
    for (const Prop& p : props) {
        // An unknown name, or a prop whose object is missing, moves nobody.
        if (p.name != prop || !p.thing)
            continue;
        p.thing->setActive(true);
        p.thing->transform().setPosition(p.home);
        p.thing->transform().setRotation(p.homeRotation);
        player->transform().setPosition(p.playerAt);
        dummy->transform().setPosition(p.dummyAt);
        return;
    }
}

void TrainingRoom::Taunt()
{
    ExchangeState* exchanges = ExchangeState::instance.get();
    if (!exchanges || !fightersFree())
        return;
    const Transform& me = fighter(true)->transform();
    // With the player at (1, 0, 0) and forward (0, 0, 1), the dummy lands at (1, 0, 2).
    fighter(false)->transform().setPosition(me.position() + me.forward() * kTauntApart);
    exchanges->tauntOfEnemy = true;
}

void TrainingRoom::showDrill()
{
    if (dummyCaption)
        dummyCaption->text = drillCaption(drill_);
}

User_Stats* TrainingRoom::fighter(bool player) const
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return nullptr;
    const Ref<Object> who = player ? LevelManager::at(roster->players, roster->playerRand)
                                   : LevelManager::at(roster->enemy, roster->enemyRand_1);
    return who ? who->get<User_Stats>() : nullptr;
}

void TrainingRoom::press(std::string name)
{
    presses_.push_back(std::move(name));
    while (presses_.size() > kShownPresses)
        presses_.pop_front();
    if (!presses)
        return;
    std::string line;
    for (const std::string& p : presses_)
        line += (line.empty() ? "" : "  ") + p;
    presses->text = line;
}

void TrainingRoom::lateUpdate()
{
    User_Stats* player = fighter(true);
    User_Stats* dummy = fighter(false);
    if (!player || !dummy)
        return;
    if (AIControlInput* ai = dummy->object().get<AIControlInput>())
        ai->drill = drill_;

    const Input& input = world().input();
    for (Control& c : controls) {
        // Screen button and input are merged before the comparison, so pressing the key while the
        // button is already down adds no second press.
        const bool held = (c.button && c.button->isPressed()) || input.getButton(c.input);
        if (held && !c.held)
            press(c.caption);
        c.held = held;
    }

    // Whatever a fighter lost since the last frame is the blow's damage; then both stand
    // refilled, so no blow, combo or weapon ever ends the round.
    User_Stats* const sides[2] = {player, dummy};
    for (int i = 0; i < 2; ++i) {
        User_Stats& s = *sides[i];
        // Zero marks a full health not yet recorded; the first non-zero Health seen becomes the
        // level each refill returns to.
        if (fullHealth_[i] == 0.0f)
            fullHealth_[i] = s.Health;
        // With a full health of 100 and 92.6 left, lost is 7.4: lastDamage_ keeps 7.4 and the text
        // rounds it to 7. Health above the full level gives a negative loss, so no blow is
        // counted.
        const float lost = fullHealth_[i] - s.Health;
        if (lost > 0.0f) {
            lastDamage_ = lost;
            ++blowsLanded_;
            lastBlow_ = i == 1 ? (presses_.empty() ? std::string("BLOW") : presses_.back()) : std::string("DUMMY");
            if (damage)
                damage->text = lastBlow_ + ": " + std::to_string(static_cast<int>(std::lround(lost))) + " DAMAGE";
        }
        // Restoring the full level makes the next frame's difference hold new damage only. Stamina
        // takes the same figure as health.
        s.Health = fullHealth_[i];
        s.Stamina = fullHealth_[i];
        s.Alive = true;
    }
}

} // namespace tb

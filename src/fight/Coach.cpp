#include "fight/Coach.hpp"

#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Preferences.hpp"
#include "state/KeyBindings.hpp"
#include "state/Keys.hpp"

#include <glm/glm.hpp>

namespace tb {
namespace {

using Lesson = Coach::Lesson;
using Kind = FightEvents::Kind;
using Side = FightEvents::Side;
using Action = KeyBindings::Action;

constexpr double kSwingSeconds = 1.5;   // "he swings" stays up this long after his swing starts
constexpr double kTooFarSeconds = 3.0;  // "step in" stays up this long after a blow fell short
constexpr float kStrikeDistance = 1.3f; // metres: near enough to be told to strike
constexpr float kBreathedStamina = 30.0f; // stamina back above this: the player has breathed
constexpr float kHurtForTag = 75.0f;    // health below which the partner is worth calling

// The order lessons are offered in when several are due: what went wrong first, then the
// answers to what he does, then the new things to try, then the first steps.
constexpr Lesson kPriority[] = {Lesson::TooTired, Lesson::TooFar, Lesson::Block, Lesson::Dodge, Lesson::Combo,
                                Lesson::Tag,      Lesson::Hammer, Lesson::Walk,  Lesson::Strike};

int bit(Lesson lesson) { return 1 << static_cast<int>(lesson); }

bool shownNow(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

std::string keyOf(const KeyBindings& b, Action action, bool pad)
{
    if (pad)
        if (const std::optional<Key> k = b.key(action, KeyBindings::kPadSlot))
            return std::string(keyLabel(*k));
    for (std::size_t slot = 0; slot < KeyBindings::kKeySlots; ++slot)
        if (const std::optional<Key> k = b.key(action, slot))
            return std::string(keyLabel(*k));
    return {};
}

} // namespace

bool Coach::on(const Preferences& prefs) { return prefs.getString(keys::Coach) != keys::Off; }

bool Coach::learned(const Preferences& prefs, Lesson lesson) { return (prefs.getInt(keys::CoachLearned) & bit(lesson)) != 0; }

void Coach::learn(Preferences& prefs, Lesson lesson)
{
    if (!learned(prefs, lesson))
        prefs.setInt(keys::CoachLearned, prefs.getInt(keys::CoachLearned) | bit(lesson));
}

void Coach::forgetAll(Preferences& prefs) { prefs.setInt(keys::CoachLearned, 0); }

const std::string& Coach::prompt() const
{
    static const std::string none;
    return line && shown_ != Lesson::Count ? line->text : none;
}

void Coach::start()
{
    if (board)
        board->setActive(false);
}

void Coach::lateUpdate()
{
    const double now = world().time().time();
    noticeDevice();
    if (const FightEvents* events = FightEvents::instance.get())
        for (const FightEvents::Event& e : events->thisFrame())
            read(e, now);
    watchCommands(now);
    const Lesson next = on(world().prefs()) && fighting() ? due(now) : Lesson::Count;
    // A prompt up is worded anew when the store moved (a key chosen over the paused fight) or
    // the player took up another device, so it never names a key that no longer does it.
    const bool reworded = world().prefs().changes() != wordedAt_ || pad_ != wordedForPad_;
    if (next != shown_ || (shown_ != Lesson::Count && reworded))
        show(next);
}

void Coach::noticeDevice()
{
    const Input& input = world().input();
    if (!input.anyButtonDownOrUp())
        return;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        if (input.getKeyDown(key))
            pad_ = isGamepadButton(key);
    }
}

void Coach::read(const FightEvents::Event& e, double now)
{
    const bool player = e.side == Side::Player;
    switch (e.kind) {
    case Kind::Thrown:
        if (player)
            done(Lesson::Strike);
        else
            swingAt_ = now;
        break;
    case Kind::Blocked:
        if (!player)
            done(Lesson::Block); // his blow met the player's guard
        break;
    case Kind::OutOfReach:
        if (player)
            tooFarUntil_ = now + kTooFarSeconds;
        break;
    case Kind::Landed:
        if (player && tooFarUntil_ > now) {
            tooFarUntil_ = -1.0e9;
            done(Lesson::TooFar);
        }
        break;
    case Kind::Tired:
        if (player)
            tired_ = true;
        break;
    case Kind::Exchange:
        if (player && e.reason == "Combo")
            done(Lesson::Combo);
        else if (player && e.reason == "Hammer")
            done(Lesson::Hammer);
        else if (player && e.reason == "Tag")
            done(Lesson::Tag);
        break;
    case Kind::Refused:
        break;
    }
}

// What the player does with the fighter: its own commands, and the stamina bar it watches.
void Coach::watchCommands(double now)
{
    const FKManage* m = match.get();
    const User_Stats* self = m && m->LocalPlayer ? m->LocalPlayer->get<User_Stats>() : nullptr;
    if (!self || !fighting())
        return;
    if (self->Speed != 0.0f || self->Dir != 0.0f)
        done(Lesson::Walk);
    if (self->Block && now - swingAt_ < kSwingSeconds)
        done(Lesson::Block);
    if (self->Dodge)
        done(Lesson::Dodge);
    if (tired_ && self->Stamina > kBreathedStamina) {
        tired_ = false;
        done(Lesson::TooTired);
    }
}

bool Coach::fighting() const
{
    const FKManage* m = match.get();
    return m && m->RoundStarted && !m->MatchEnded && m->LocalPlayer && m->Enemy && m->LocalPlayer->activeSelf() &&
           m->Enemy->activeSelf();
}

bool Coach::knows(Lesson lesson) const { return learned(world().prefs(), lesson); }

void Coach::done(Lesson lesson) { learn(world().prefs(), lesson); }

Lesson Coach::due(double now) const
{
    const FKManage& m = *match;
    const float apart = glm::distance(m.LocalPlayer->transform().position(), m.Enemy->transform().position());
    const User_Stats* self = m.LocalPlayer->get<User_Stats>();
    const bool swinging = now - swingAt_ < kSwingSeconds;
    const bool tagMatch = world().prefs().getInt(keys::Players) == keys::TagMatch;
    for (const Lesson lesson : kPriority) {
        if (knows(lesson))
            continue;
        bool wanted = false;
        switch (lesson) {
        case Lesson::TooTired: wanted = tired_; break;
        case Lesson::TooFar: wanted = tooFarUntil_ > now; break;
        case Lesson::Block: wanted = swinging && knows(Lesson::Strike); break;
        case Lesson::Dodge: wanted = swinging && knows(Lesson::Block); break;
        case Lesson::Combo:
            wanted = shownNow(comboReady) && comboButton && comboButton->interactable && knows(Lesson::Strike);
            break;
        case Lesson::Tag:
            wanted = tagMatch && partnerButton && partnerButton->interactable && self && self->Health < kHurtForTag;
            break;
        case Lesson::Hammer: wanted = shownNow(hammerGlow) && !shownNow(hammerButton); break;
        case Lesson::Walk: wanted = true; break;
        case Lesson::Strike: wanted = apart < kStrikeDistance; break;
        case Lesson::Count: break;
        }
        if (wanted)
            return lesson;
    }
    return Lesson::Count;
}

void Coach::show(Lesson lesson)
{
    shown_ = lesson;
    wordedAt_ = world().prefs().changes();
    wordedForPad_ = pad_;
    if (line)
        line->text = lesson == Lesson::Count ? std::string() : words(lesson);
    if (board)
        board->setActive(lesson != Lesson::Count);
}

// The prompt in the words of the player's controls: the on-screen buttons' names, the keys as
// bound, or the pad's buttons.
std::string Coach::words(Lesson lesson) const
{
    const FKManage* m = match.get();
    const bool keys = m && m->ControlScheme == ControlSetUp::Keyboard;
    const KeyBindings b = KeyBindings::load(world().prefs());
    const auto key = [&](Action a) { return keyOf(b, a, pad_); };
    switch (lesson) {
    case Lesson::Walk:
        return !keys ? "Walk to him: drag the stick" : pad_ ? "Walk to him: left stick" : "Walk to him: " + b.walkLabel();
    case Lesson::Strike:
        return keys ? "Press " + key(Action::Punch) + " to punch, " + key(Action::Kick) + " to kick" : "Tap PUNCH or KICK";
    case Lesson::Block: return keys ? "He swings: hold " + key(Action::Block) + " to block" : "He swings: hold BLOCK";
    case Lesson::Dodge: return keys ? "Hold " + key(Action::Dodge) + " to dodge his blows" : "Hold DODGE to dodge his blows";
    case Lesson::Combo: return keys ? "COMBO is ready: press " + key(Action::Combo) : "COMBO is ready: tap it";
    case Lesson::TooFar: return "Too far: step in";
    case Lesson::TooTired: return "Too tired: block and breathe";
    case Lesson::Hammer: return "The hammer: walk to it";
    case Lesson::Tag:
        return keys ? "TAG your partner: press " + key(Action::Partner) : "TAG your partner: tap his portrait";
    case Lesson::Count: break;
    }
    return {};
}

} // namespace tb

#pragma once

#include "fight/FightEvents.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace tb {

class FKManage;
class Preferences;

// Short prompts in the fight for a new player, each at the moment it helps and until the
// player has done it once: walk to him, strike, block his swing, dodge, the combo, stepping
// in when blows fall short, breathing when too tired to strike, the hammer, the tag. What the
// player has done is kept in the store ("CoachLearned"); "Coach" Off keeps it quiet. The
// prompt sits on its board above the ring, clear of the controls and the fighters, and never
// stops play. It learns what happened from the fight's events, and reads only what the
// player sees: the fighter's own commands, the stamina bar, the controls and lights shown.
class Coach : public Behaviour {
public:
    enum class Lesson { Walk, Strike, Block, Dodge, Combo, TooFar, TooTired, Hammer, Tag, Count };
    static constexpr std::size_t kLessons = static_cast<std::size_t>(Lesson::Count);

    Ref<FKManage> match;
    Ref<Object> board; // the prompt's backing, shown with a prompt
    Ref<Text> line;
    Ref<Object> comboReady; // the COMBO button's ready glow
    Ref<Button> comboButton;
    Ref<Button> partnerButton; // the partner's portrait, in a tag match
    Ref<Object> hammerGlow;   // the light under the hammer, shown while it can be taken
    Ref<Object> hammerButton; // shown at the hammer

    // The store's switch and lessons, for the settings.
    static bool on(const Preferences& prefs);
    static bool learned(const Preferences& prefs, Lesson lesson);
    static void learn(Preferences& prefs, Lesson lesson);
    static void forgetAll(Preferences& prefs);

    // The prompt on the board now, "" for none.
    const std::string& prompt() const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    void read(const FightEvents::Event& e, double now);
    void watchCommands(double now);
    Lesson due(double now) const;
    bool fighting() const;
    bool knows(Lesson lesson) const;
    void done(Lesson lesson);
    void show(Lesson lesson);
    std::string words(Lesson lesson) const;
    void noticeDevice();

    Lesson shown_ = Lesson::Count;
    double swingAt_ = -1.0e9;    // the opponent's last swing, game seconds
    double tooFarUntil_ = -1.0e9; // a blow fell short: "step in" until then
    bool tired_ = false;          // a blow was refused for stamina, not yet breathed back
    bool pad_ = false;            // the player's last press came from a gamepad
    std::uint64_t wordedAt_ = 0;  // the store's change count when the prompt was worded
    bool wordedForPad_ = false;   // the prompt names the pad's buttons
};

} // namespace tb

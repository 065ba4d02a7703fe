#pragma once

#include "fight/AIControlInput.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <deque>
#include <string>
#include <vector>

namespace tb {

class User_Stats;

// The training room: the fight's ring with a dummy that stands, guards or fights back as the
// switch says. Both fighters are refilled after every blow, so nothing ends the round and
// nothing is won or paid; the player's last eight presses and each blow's damage are shown.
class TrainingRoom : public Behaviour {
public:
    static inline Ref<TrainingRoom> instance;
    static constexpr std::size_t kShownPresses = 8;

    Ref<Text> presses;      // the last presses, oldest first
    Ref<Text> damage;       // the last blow that landed and what it took
    Ref<Text> dummyCaption; // the switch's caption: what the dummy does now
    // Each fight control the input display counts: its caption, the input that works it from
    // the keys and the pad, and its button on screen (the touch controls, and the exchange
    // buttons in every scheme). One press is one going down of either.
    struct Control {
        std::string caption;
        std::string input;
        Ref<Selectable> button;
        bool held = false;
    };
    std::vector<Control> controls;
    // The hammer and the objects, each brought within the player's reach on demand: the prop,
    // where the player's fighter then stands and where the dummy stands, facing it.
    struct Prop {
        std::string name; // the operation's argument: "Hammer", "Chair", "Table", "Stair"
        Ref<Object> thing;
        glm::vec3 home{0.0f}; // where it stands on the ground, upright
        glm::quat homeRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 playerAt{0.0f};
        glm::vec3 dummyAt{0.0f};
    };
    std::vector<Prop> props;

    static void declare(Operations& ops);
    void Dummy(); // the switch: stand, then guard, then fight back, then stand again
    void Back();  // leaves for the mode screen
    // Both fighters to the named prop, the prop back in its place if it was used; nothing
    // while an exchange holds the fight.
    void GoTo(const std::string& prop);
    // The player's taunt, as after a blow taken: the dummy steps back out of reach and the
    // player's fighter taunts; nothing while an exchange holds the fight.
    void Taunt();
    static constexpr float kTauntApart = 2.0f; // metres between the fighters for a taunt

    AIControlInput::Drill drill() const { return drill_; }
    const std::deque<std::string>& lastPresses() const { return presses_; }
    // The last blow that landed on either fighter: what was pressed for it and its damage.
    const std::string& lastBlow() const { return lastBlow_; }
    float lastDamage() const { return lastDamage_; }
    int blowsLanded() const { return blowsLanded_; } // on either fighter, since the room opened

protected:
    void awake() override;
    void lateUpdate() override;

private:
    User_Stats* fighter(bool player) const;
    bool fightersFree() const; // both fighters in the ring, no exchange on
    void press(std::string name);
    void showDrill();

    AIControlInput::Drill drill_ = AIControlInput::Drill::Stand;
    std::deque<std::string> presses_;
    std::string lastBlow_;
    float lastDamage_ = 0.0f;
    int blowsLanded_ = 0;
    float fullHealth_[2] = {0.0f, 0.0f};
};

} // namespace tb

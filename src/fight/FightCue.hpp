#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Text.hpp"

#include <string>
#include <string_view>

namespace tb {

// Why nothing happened, said at once: a blow that struck the air, a press refused for
// stamina, an exchange control that cannot act now each put their reason on the cue line for
// a moment. And the opponent's count towards its combo shows by its portrait, so the player
// sees the combo coming. Whether or not the coach is on.
class FightCue : public Behaviour {
public:
    Ref<Object> board; // the cue's backing, shown with a reason
    Ref<Text> line;
    Ref<Text> opponentCount; // by the opponent's portrait

    // The reason on show, "" for none.
    const std::string& reason() const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    void say(std::string_view reason);

    double until_ = 0.0; // game seconds
    int count_ = -1;     // the opponent's count last written
};

} // namespace tb

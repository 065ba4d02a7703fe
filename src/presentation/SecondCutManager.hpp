#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Text.hpp"

#include <vector>

namespace tb {

// The captioned entry: "You" over the player's side, "Opponent" over the opponents', while
// the carriers at `EP1` and `EP2` follow their paths; the second fade hands over through
// `OnStart`. `EnemyEntry` and `Fade` are called by events authored in the scene.
class SecondCutManager : public Behaviour {
public:
    std::vector<Ref<Object>> Player; // by wrestler index
    std::vector<Ref<Object>> Enemy;  // named "E1".."E11"
    Ref<Object> PP1;
    Ref<Object> PP2;
    Ref<Object> EP1; // carries a path follower
    Ref<Object> EP2; // carries a path follower
    Ref<Object> fade;
    Ref<Text> text;

    static void declare(Operations& ops);

    void YouEntry();
    void EnemyEntry();
    void Fade();
    void WaitingForOn();
    void Wait();
    void WaitForPlay();

protected:
    void start() override;

private:
    bool youEntry();

    int count = 0;
};

} // namespace tb

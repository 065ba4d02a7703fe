#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Image.hpp"

#include <string>
#include <vector>

namespace tb {

// Sets up the fight scene when it starts: the on-screen controls, the arena and the level-start
// report; during the fight it keeps the portraits' touch handling in step with the match.
class LevelSelection : public Behaviour {
public:
    static inline Ref<LevelSelection> levelSelection_Instance;

    std::vector<Ref<Object>> levels;   // the arenas; one is shown
    Ref<Object> mobileController;      // the on-screen fight controls
    Ref<Object> mobileControllerDummy; // hidden whenever the controls are shown
    Ref<Object> fade;
    Ref<Image> p1;
    Ref<Image> p2;
    Ref<Image> E1;
    Ref<Image> E2;
    std::vector<std::string> playerImages;
    std::vector<std::string> enemyImages;
    bool enemyIsCalled = false;
    bool countsStart = true; // the level's start goes to the analytics (not in the training room)

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    bool normalFightOn() const;
};

} // namespace tb

#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Text.hpp"
#include "state/LevelManager.hpp"

#include <string>
#include <vector>

namespace tb {

// The line-up before a match: the wrestlers at their places, the choice of entry (stored in
// "Entry"), the confirmation screen, and the tag partner drawn at random into "S_Player".
class Fight : public Behaviour {
public:
    std::vector<Ref<Object>> Player; // by wrestler index
    std::vector<Ref<Object>> Enemy;  // named "E1".."E11"
    Ref<Object> PP1;                 // partner's place
    Ref<Object> PP2;                 // player's place
    Ref<Object> EP1;                 // second opponent's place
    Ref<Object> EP2;                 // first opponent's place
    Ref<Object> camera;
    Ref<Object> cutSelection;
    Ref<Object> letsFightObj;
    Ref<Object> letFightUI;
    Ref<Object> letsFightChar;
    Ref<Object> playerDance;
    Ref<Object> playerDanceUI;
    Ref<Object> carDance;
    Ref<Object> carDanceUI;
    Ref<Object> victoryDance;
    Ref<Object> victoryDanceUI;
    Ref<Object> player_Dance;
    Ref<Object> car_Dance;
    Ref<Object> victory_Dance;
    Ref<Object> allCutSceneManager;
    Ref<Object> music;
    Ref<Object> sound;
    // The versus screen names each side on its own half, as the fight's corners show them:
    // the ring names by wrestler index, and the two texts they go in.
    std::vector<std::string> ringNames;
    Ref<Text> playerNames;
    Ref<Text> opponentNames;

    // The partner is stored before the roster, should it start in the same frame, reads it.
    int executionOrder() const override { return LevelManager::kExecutionOrder - 1; }

    static void declare(Operations& ops);

    void CutSceneManager_Dance();
    void CutSceneManager_CarDance();
    void CutSceneManager_Victory();
    void DoneFight();
    void LetsFight();
    void Back();

    // The partner drawn when the scene started; -1 when the line-up holds no other wrestler.
    int drawnPartner() const { return rand; }

protected:
    void start() override;

private:
    bool choose(int entry);
    bool hidePreviews();
    void nameSides(int player, int partner, const std::string& first, const std::string* second);

    int rand = -1;
    bool retry_ = false; // a TRY AGAIN: the entry is skipped
};

} // namespace tb

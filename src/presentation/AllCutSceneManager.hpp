#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// Starts the entry sequence that "Entry" names when its object is first shown, and hands over
// to the fight when a sequence ends or is skipped.
class AllCutSceneManager : public Behaviour {
public:
    static inline Ref<AllCutSceneManager> all_Instance;

    Ref<Object> dance_Entry;
    Ref<Object> car_PlayerEntry;
    Ref<Object> run_Entry;
    Ref<Object> gameplay;
    Ref<Object> sound;

    static void declare(Operations& ops);

    void GamePlay_CarCut();
    void GamePlay_DanceCut();
    void GamePlay_RunCut();
    void OnSkip();

protected:
    void awake() override;

private:
    void handOver(const Ref<Object>& entry);
};

} // namespace tb

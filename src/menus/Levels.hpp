#pragma once

#include "platform/Behaviour.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/Object.hpp"

#include <vector>

namespace tb {

// The level screen "Level Selection": ten cards per mode, unlocked as far as the player has
// won, mode tabs, and the match set-up written when an unlocked card is touched.
//
// A level card: child 1 is its lock overlay (active = locked); child 2 an image whose picture
// names the first opponent ("E1".."E11"); child 0 of that image another image, naming the
// second opponent on a tag-match card and anything else on a one-against-one card.
class Levels : public Behaviour {
public:
    std::vector<Ref<Object>> levels_E; // Easy's cards in level order
    std::vector<Ref<Object>> levels_M;
    std::vector<Ref<Object>> levels_H;
    std::vector<Ref<Object>> selector; // marks the current mode tab, index "Mode" - 1
    // Scene dressing the screen's code does not touch.
    Ref<Object> E;
    Ref<Object> M;
    Ref<Object> H;
    Ref<Object> Easy;
    Ref<Object> Medium;
    Ref<Object> Hard;
    Ref<Object> music;
    Ref<Object> sound;
    Ref<Object> _Music;
    Ref<Object> mainSound;
    int unlockLevel = 0;
    // The cards' scroll bar: the list opens on the furthest unlocked card of the mode.
    Ref<Scrollbar> cardScroll;

    static void declare(Operations& ops);
    void EasyMode();
    void MediumMode();
    void HardMode();
    void UpdateUI();
    // The card's number 1..10 in the current mode; only an unlocked card starts.
    void SelectedLevel(int levelNumber);
    void Play();
    void Back();

protected:
    void start() override;

private:
    const std::vector<Ref<Object>>* cardsOf(int mode) const;
    void switchMode(int mode);
    // Scrolls the list to the card numbered `number` (1..) of these.
    void showCard(const std::vector<Ref<Object>>& cards, int number);
};

} // namespace tb

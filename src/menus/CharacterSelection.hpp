#pragma once

#include "menus/ServiceMessage.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Routine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"

#include <array>
#include <vector>

namespace tb {

// The wrestler screen "Character Selection": browse the eleven wrestlers with their stat
// bars, buy one with coins, earn coins with a rewarded video, select one for the next fight.
class CharacterSelection : public Behaviour {
public:
    std::vector<Ref<Object>> Characters; // display figures, wrestler n at index n - 1
    Ref<Object> SelectButton;            // shown for an owned wrestler
    Ref<Object> BuyButton;               // shown for one still to buy
    Ref<Scrollbar> sb_Ring;              // positions the wrestler list
    Ref<Object> infoPanel;               // shown when a buy is refused
    Ref<Object> music;                   // carries the music's audio source
    Ref<Object> sound;                   // carries the sound effects' audio source
    Ref<Image> power;                    // the four stat bars, fill 0..1
    Ref<Image> speed;
    Ref<Image> health;
    Ref<Image> strength;
    Ref<Text> coin;    // the balance
    Ref<Text> buyCoin; // the price, on the buy button
    Ref<ServiceMessage> message; // says so when no video can come
    // The roster strip's marks, wrestler n at index n - 1: each shows while its wrestler is
    // still to buy, with the price.
    std::vector<Ref<Object>> stripLocks;
    std::vector<Ref<Text>> stripPrices;
    // Scene dressing the screen's code does not touch.
    Ref<Object> camera;
    Ref<Object> leftArrow;
    Ref<Object> rightArrow;

    static void declare(Operations& ops);
    void OnClickLeft();
    void OnClickRight();
    // A tap on wrestler `num`'s portrait in the strip shows that wrestler.
    void OnClickWrestler(int num);
    void OnBuyChar();
    void OnSelect();
    void GetCoins();
    void Back();
    // Shows wrestler `num` (1..11): the bars grow again from empty, and for one second the
    // list scrolls to the wrestler.
    Routine SliderSetVal(int num);

protected:
    void start() override;
    void update() override;

private:
    int Counter = 1; // the wrestler on show, 1..11
    float pow = 0.0f; // the bars' target fills
    float spe = 0.0f;
    float heal = 0.0f;
    float stre = 0.0f;
    bool isFilling_Pow = false; // the bar reached its target and stops
    bool isFilling_Spe = false;
    bool isFilling_Hea = false;
    bool isFilling_Stre = false;
    std::array<int, keys::WrestlerCount> stripShown_{}; // the price each strip card shows (-1 from the start: none yet)

    void setTargets(int wrestler);
};

} // namespace tb

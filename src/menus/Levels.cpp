#include "menus/Levels.hpp"

#include "menus/DistanceFinder.hpp"
#include "menus/ModeMarkers.hpp"

#include "platform/World.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Image.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <algorithm>

namespace tb {
namespace {

constexpr float kMenuTimeScale = 1.0f;
// These positions must match the order of children in the scene's cards, since nothing is looked
// up by name.
constexpr std::size_t kLockChild = 1;
constexpr std::size_t kFirstPortraitChild = 2;
constexpr std::size_t kSecondPortraitChild = 0; // of the first portrait

// The child at `index`, null when the card lacks it.
Object* childOf(Object& parent, std::size_t index)
{
    return index < parent.transform().childCount() ? &parent.transform().child(index) : nullptr;
}

} // namespace

void Levels::declare(Operations& ops)
{
    ops.on("EasyMode", &Levels::EasyMode);
    ops.on("MediumMode", &Levels::MediumMode);
    ops.on("HardMode", &Levels::HardMode);
    ops.on("UpdateUI", &Levels::UpdateUI);
    ops.on("SelectedLevel", &Levels::SelectedLevel);
    ops.on("Play", &Levels::Play);
    ops.on("Back", &Levels::Back);
}

// Null for an unknown mode, which SelectedLevel relies on to refuse a touch.
const std::vector<Ref<Object>>* Levels::cardsOf(int mode) const
{
    switch (mode) {
    case modes::Easy: return &levels_E;
    case modes::Medium: return &levels_M;
    case modes::Hard: return &levels_H;
    default: return nullptr;
    }
}

void Levels::start()
{
    Preferences& prefs = world().prefs();
    // Never chosen, or not a mode at all (hand-edited or damaged): Easy.
    if (!modes::keysOf(prefs.getInt(keys::Mode)))
        prefs.setInt(keys::Mode, modes::Easy);
    world().time().setTimeScale(kMenuTimeScale);
    applyAudioSwitch(world(), music, keys::Music);
    applyAudioSwitch(world(), sound, keys::Sound);
    UpdateUI();
    // NEXT on the win panel: the next fight starts at once, as a tap on its card would.
    if (const int next = prefs.getInt(keys::NextFight); next != 0) {
        prefs.setInt(keys::NextFight, 0);
        SelectedLevel(next);
    }
}

void Levels::UpdateUI()
{
    Preferences& prefs = world().prefs();
    const int mode = prefs.getInt(keys::Mode);
    const modes::ModeKeys* modeKeys = modes::keysOf(mode);
    if (!modeKeys)
        return; // the cards and the tab markers stay as the scene shows them

    // Never set reads 0 and becomes 1; winning the tenth level leaves 11 behind and the screen
    // puts it back to 10. A damaged count is held to the same 1 .. 10, so a mode never locks.
    const int stored = prefs.getInt(modeKeys->unlockLevel);
    // A stored 0 becomes 1 and 11 becomes 10; the preference is written only when the value
    // changes.
    if (const int held = std::clamp(stored, 1, keys::LevelsPerMode); held != stored)
        prefs.setInt(modeKeys->unlockLevel, held);

    // A level list shorter than the count shows every card it has, and no more.
    const std::vector<Ref<Object>>& cards = *cardsOf(mode);
    const int unlocked = std::min(prefs.getInt(modeKeys->unlockLevel), static_cast<int>(cards.size()));
    showCard(cards, unlocked);
    // Locks are only ever hidden here, so cards past the count keep the state the scene gave them.
    // With a count of 3, indices 0 to 2 are opened.
    for (int i = 0; i < unlocked; ++i) {
        const Ref<Object>& card = cards[static_cast<std::size_t>(i)];
        if (!card)
            return;
        Object* lock = childOf(*card, kLockChild);
        if (!lock)
            return;
        lock->setActive(false);
    }

    showModeMarker(selector, mode);
}

void Levels::showCard(const std::vector<Ref<Object>>& cards, int number)
{
    if (!cardScroll || number < 1 || number > static_cast<int>(cards.size()))
        return;
    const Ref<Object>& card = cards[static_cast<std::size_t>(number - 1)];
    if (!card)
        return;
    // The scroll value follows the card's tag, not its number: a card tagged "10" scrolls to 1.0,
    // and one with an unknown tag leaves the list where it is.
    if (const auto value = DistanceFinder::snapTarget(card->tag()))
        cardScroll->setValue(*value);
}

void Levels::switchMode(int mode)
{
    // Stored first, because UpdateUI reads the mode back from the preferences.
    world().prefs().setInt(keys::Mode, mode);
    UpdateUI();
}

void Levels::EasyMode() { switchMode(modes::Easy); }

void Levels::MediumMode() { switchMode(modes::Medium); }

void Levels::HardMode() { switchMode(modes::Hard); }

void Levels::SelectedLevel(int levelNumber)
{
    Preferences& prefs = world().prefs();
    const int mode = prefs.getInt(keys::Mode);
    const std::vector<Ref<Object>>* cards = cardsOf(mode);
    if (!cards)
        return;
    const int index = levelNumber - 1;
    if (index < 0 || index >= static_cast<int>(cards->size()))
        return;
    const Ref<Object>& card = (*cards)[static_cast<std::size_t>(index)];
    if (!card)
        return;
    Object* lock = childOf(*card, kLockChild);
    if (!lock)
        return;
    // The overlay itself decides, not the stored count, so a card opens only after UpdateUI has
    // hidden its lock or if the scene left it hidden.
    if (lock->activeSelf())
        return;

    Object* firstPortrait = childOf(*card, kFirstPortraitChild);
    const Image* first = firstPortrait ? firstPortrait->get<Image>() : nullptr;
    if (!first)
        return;
    // The portrait's picture name doubles as the opponent's name, so renaming a picture changes
    // what is stored.
    prefs.setString(keys::Enemy1, first->picture);

    Object* secondPortrait = childOf(*firstPortrait, kSecondPortraitChild);
    const Image* second = secondPortrait ? secondPortrait->get<Image>() : nullptr;
    if (!second)
        return;
    // Both keys are written in either case, so a second opponent from an earlier tag match does
    // not linger.
    if (keys::isOpponentName(second->picture)) {
        prefs.setString(keys::Enemy2, second->picture);
        prefs.setInt(keys::Players, keys::TagMatch);
    } else {
        prefs.setString(keys::Enemy2, keys::NoEnemy);
        prefs.setInt(keys::Players, keys::OneAgainstOne);
    }

    // Stored from zero: card 4 is saved as 3. keysOf needs no check here as long as it knows every
    // mode cardsOf does.
    prefs.setInt(modes::keysOf(mode)->levelNumber, index);
    Play();
}

// Writes no match set-up itself, so that must already be in the preferences.
void Levels::Play()
{
    world().loadScene(scenes::Loading);
    world().ads().showInterstitial();
}

void Levels::Back()
{
    world().ads().showInterstitial();
    world().loadScene(scenes::CharacterSelection);
}

} // namespace tb

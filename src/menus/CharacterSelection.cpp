#include "menus/CharacterSelection.hpp"

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Preferences.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <array>
#include <string>
#include <vector>

namespace tb {
namespace {

constexpr float kMenuTimeScale = 1.0f;
constexpr float kScrollSeconds = 1.0f; // of game time, per routine
// Bar fill per second of game time.
constexpr float kPowerFillPerSecond = 1.0f / 1.3f;
constexpr float kSpeedFillPerSecond = 1.0f / 1.5f;
constexpr float kHealthFillPerSecond = 1.0f / 1.7f;
constexpr float kStrengthFillPerSecond = 0.5f;

// What the screen shows of each wrestler; display only, the fight has its own strengths.
struct WrestlerCard {
    float power;
    float speed;
    float health;
    float strength;
    float scroll; // sb_Ring value that brings the wrestler to the middle
};

constexpr std::array<WrestlerCard, keys::WrestlerCount> kWrestlers{{
    {0.2f, 0.25f, 0.25f, 0.3f, 0.0f},
    {0.25f, 0.4f, 0.3f, 0.35f, 0.0108f},
    {0.3f, 0.35f, 0.55f, 0.4f, 0.0216f},
    {0.6f, 0.45f, 0.45f, 0.5f, 0.0324f},
    {0.45f, 0.2f, 0.5f, 0.55f, 0.0432f},
    {0.5f, 0.6f, 0.4f, 0.65f, 0.054f},
    {0.6f, 0.65f, 0.85f, 0.7f, 0.0648f},
    {0.7f, 0.35f, 0.75f, 0.8f, 0.0756f},
    {0.8f, 0.45f, 0.85f, 0.7f, 0.0864f},
    {0.85f, 0.8f, 0.9f, 0.85f, 0.0972f},
    {0.9f, 0.95f, 0.95f, 1.0f, 0.108f},
}};

bool isWrestler(int n) { return n >= 1 && n <= keys::WrestlerCount; }

const WrestlerCard& cardOf(int wrestler) { return kWrestlers[static_cast<std::size_t>(wrestler - 1)]; }


// One bar's growth this frame; `reached` is set once the fill is at least the target.
void grow(Image& bar, float perSecond, float target, bool& reached, float dt)
{
    if (reached)
        return;
    bar.setFillAmount(bar.fillAmount() + dt * perSecond);
    if (bar.fillAmount() >= target)
        reached = true;
}

} // namespace

void CharacterSelection::declare(Operations& ops)
{
    ops.on("OnClickLeft", &CharacterSelection::OnClickLeft);
    ops.on("OnClickRight", &CharacterSelection::OnClickRight);
    ops.on("OnClickWrestler", &CharacterSelection::OnClickWrestler);
    ops.on("OnBuyChar", &CharacterSelection::OnBuyChar);
    ops.on("OnSelect", &CharacterSelection::OnSelect);
    ops.on("GetCoins", &CharacterSelection::GetCoins);
    ops.on("Back", &CharacterSelection::Back);
}

void CharacterSelection::setTargets(int wrestler)
{
    const WrestlerCard& card = cardOf(wrestler);
    pow = card.power;
    spe = card.speed;
    heal = card.health;
    stre = card.strength;
}

void CharacterSelection::start()
{
    world().time().setTimeScale(kMenuTimeScale);
    stripShown_.fill(-1);
    Preferences& prefs = world().prefs();

    // A hand-edited or stale store may name a wrestler the screen does not have.
    const int stored = prefs.getInt(keys::PlayerID);
    Counter = stored >= 0 && stored < keys::WrestlerCount ? stored + 1 : 0;
    if (!isWrestler(Counter)) {
        world().log().info("Stored \"PlayerID\" " + std::to_string(stored) + " is outside the roster of " +
                           std::to_string(keys::WrestlerCount) + "; showing wrestler 1");
        Counter = 1;
    }

    if (!infoPanel)
        return;
    infoPanel->setActive(false);
    isFilling_Pow = isFilling_Spe = isFilling_Hea = isFilling_Stre = false;
    setTargets(1);

    // The marker and the prices in one write: a store that says the list is written holds
    // every price, or an absent price would read 0 (owned) for good.
    if (prefs.getInt(keys::SettingPrice) == 0) {
        std::vector<Preferences::Entry> list{
            {std::string(keys::SettingPrice), Preferences::Entry::Type::Int, keys::PriceListWritten, {}}};
        for (const keys::WrestlerPrice& p : keys::PriceList)
            list.push_back({std::string(p.key), Preferences::Entry::Type::Int, p.price, {}});
        prefs.setBatch(list);
    }
    // Only an owned wrestler is ever stored; one still on sale (a damaged save) would open the
    // screen on a wrestler the player cannot take, so it opens on wrestler 1, always owned.
    if (keys::soundPrice(Counter, prefs.getInt(keys::priceKey(Counter))) != 0) {
        world().log().info("Stored \"PlayerID\" " + std::to_string(Counter - 1) + " names wrestler " +
                           std::to_string(Counter) + ", not owned; showing wrestler 1");
        Counter = 1;
    }

    if (!applyAudioSwitch(world(), music, keys::Music))
        return;
    if (!applyAudioSwitch(world(), sound, keys::Sound))
        return;

    startRoutine(SliderSetVal(Counter));
}

void CharacterSelection::update()
{
    Preferences& prefs = world().prefs();
    if (!coin)
        return;
    coin->text = " " + std::to_string(keys::soundBalance(prefs.getInt(keys::Coin)));

    if (isWrestler(Counter)) {
        const int price = keys::soundPrice(Counter, prefs.getInt(keys::priceKey(Counter)));
        if (!BuyButton || !SelectButton)
            return;
        if (price != 0) {
            BuyButton->setActive(true);
            SelectButton->setActive(false);
            if (!buyCoin)
                return;
            buyCoin->text = " " + std::to_string(price);
        } else {
            BuyButton->setActive(false);
            SelectButton->setActive(true);
        }
    }

    for (int n = 1; n <= keys::WrestlerCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (i >= stripLocks.size() || i >= stripPrices.size() || !stripLocks[i] || !stripPrices[i])
            break;
        const int price = keys::soundPrice(n, prefs.getInt(keys::priceKey(n)));
        stripLocks[i]->setActive(price != 0);
        if (price != stripShown_[i]) { // words only when the price changes
            stripShown_[i] = price;
            stripPrices[i]->text = " " + std::to_string(price);
        }
    }

    if (!power || !speed || !health || !strength)
        return;
    const float dt = world().time().deltaTime();
    grow(*power, kPowerFillPerSecond, pow, isFilling_Pow, dt);
    grow(*speed, kSpeedFillPerSecond, spe, isFilling_Spe, dt);
    grow(*health, kHealthFillPerSecond, heal, isFilling_Hea, dt);
    grow(*strength, kStrengthFillPerSecond, stre, isFilling_Stre, dt);
}

Routine CharacterSelection::SliderSetVal(int num)
{
    if (!isWrestler(num))
        co_return;
    if (!power || !speed || !health || !strength)
        co_return;
    for (Image* bar : {power.get(), speed.get(), health.get(), strength.get()})
        bar->setFillAmount(0.0f);
    for (const Ref<Object>& figure : Characters) {
        if (!figure)
            co_return;
        figure->setActive(false);
    }
    const auto shown = static_cast<std::size_t>(num - 1);
    if (shown >= Characters.size())
        co_return;
    Characters[shown]->setActive(true);
    isFilling_Pow = isFilling_Spe = isFilling_Hea = isFilling_Stre = false;

    // A routine still running from an earlier press keeps steering too until its second ends.
    float t = 0.0f;
    while (t < kScrollSeconds) {
        if (!sb_Ring)
            co_return;
        sb_Ring->setValue(glm::mix(sb_Ring->value(), cardOf(num).scroll, t));
        setTargets(num);
        t += world().time().deltaTime();
        co_await nextFrame();
    }
}

void CharacterSelection::OnClickLeft()
{
    if (Counter > 1)
        --Counter;
    startRoutine(SliderSetVal(Counter));
}

void CharacterSelection::OnClickRight()
{
    if (Counter < keys::WrestlerCount)
        ++Counter;
    startRoutine(SliderSetVal(Counter));
}

void CharacterSelection::OnClickWrestler(int num)
{
    if (!isWrestler(num))
        return;
    Counter = num;
    startRoutine(SliderSetVal(Counter));
}

void CharacterSelection::OnBuyChar()
{
    if (!isWrestler(Counter))
        return;
    Preferences& prefs = world().prefs();
    const std::string_view key = keys::priceKey(Counter);
    const int price = keys::soundPrice(Counter, prefs.getInt(key));
    const int balance = keys::soundBalance(prefs.getInt(keys::Coin));
    // A balance equal to the price is not enough.
    if (balance <= price || price == 0) {
        if (!infoPanel)
            return;
        infoPanel->setActive(true);
        return;
    }
    // Paid and owned in one write.
    prefs.setBatch({{std::string(keys::Coin), Preferences::Entry::Type::Int, keys::addCoins(balance, -price), {}},
                    {std::string(key), Preferences::Entry::Type::Int, 0, {}}});
}

void CharacterSelection::OnSelect()
{
    // The select button shows only for an owned wrestler; a second finger on an arrow in the
    // same frame clicks nothing (one click a frame), so the wrestler on show is the one seen.
    if (!isWrestler(Counter))
        return;
    world().prefs().setInt(keys::PlayerID, Counter - 1);
    world().loadScene(scenes::LevelSelection);
}

void CharacterSelection::GetCoins() { services::watchVideoForCoins(world(), message.get()); }

void CharacterSelection::Back()
{
    world().ads().hideBanner();
    world().loadScene(scenes::MainMenu);
}

} // namespace tb

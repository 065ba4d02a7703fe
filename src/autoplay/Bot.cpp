#include "autoplay/Bot.hpp"

#include "combo/ComboManager.hpp"
#include "fight/FKManage.hpp"
#include "fight/LeftAndroidController.hpp"
#include "fight/TrainingRoom.hpp"
#include "fight/User_Stats.hpp"
#include "menus/CharacterSelection.hpp"
#include "menus/DistanceFinder.hpp"
#include "menus/Levels.hpp"
#include "menus/MainMenus.hpp"
#include "fight/UI.hpp"
#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tb::autoplay {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A person's pace in the menus: a look at a new screen, then a reach for the next button.
constexpr double kLookMin = 0.8, kLookMax = 1.6;      // seconds after a scene appears
constexpr double kReachMin = 0.45, kReachMax = 1.1;   // seconds between two taps
constexpr double kResultReadMin = 1.0, kResultReadMax = 2.0;

// The fight, world units and seconds.
constexpr float kReach = 1.15f;        // close enough for the opponent's blows to land
constexpr float kApproach = 0.95f;     // the walk goes on to here, so a strike started as the
                                       // opponent backs away still lands
// What a person does not do perfectly: look again only now and then, take a moment to
// strike once in reach, judge the reach (a blow lands within 1.2 m) a little off, and
// strike in short bursts with a breath between.
constexpr double kGlanceMin = 0.10, kGlanceMax = 0.28;
constexpr double kStrikeReactMin = 0.15, kStrikeReactMax = 0.45;
constexpr float kJudgedReachMin = 1.0f, kJudgedReachMax = 1.4f;
constexpr int kBurstMin = 1, kBurstMax = 4;
constexpr double kBreathMin = 0.6, kBreathMax = 1.6;
constexpr float kTooClose = 0.55f;     // step back
constexpr float kAimSlack = 20.0f;     // degrees off the fighter's facing worth a turn ...
constexpr float kTurnRoom = 0.9f;      // ... curving the walk when this far, else a side step
constexpr float kBehind = 90.0f;       // degrees: behind the fighter, always curve round
constexpr double kStrikeHoldMin = 0.05, kStrikeHoldMax = 0.12; // a key press
constexpr double kButtonKeyHold = 0.08; // a fight button's key, pressed and let go
constexpr float kTrainingReach = 1.0f;  // metres: near enough to the dummy to strike it
constexpr double kTrainingWatch = 6.0;  // seconds each try is watched for what it dealt

// What the training run tries, in turn: the control's caption on screen, the input its key
// works ("" for a button of the room's own, with no key), the standard key, and the operation
// its button on screen calls.
struct TrainingTry {
    std::string_view caption;
    std::string_view input;
    Key standard;
    std::string_view operation;
    std::string_view arg;
    double hold;
    std::string_view prop; // the training room brings the fighters to it first ("" for none)
};
constexpr TrainingTry kTrainingTries[] = {
    {"PUNCH", "Punch", Key::J, "PunchFunc", "", 0.1, ""},
    {"KICK", "Kick", Key::K, "KickFunc", "", 0.1, ""},
    {"BLOCK", "Block", Key::L, "BlockFunc", "", 0.6, ""},
    {"DODGE", "Dodge", Key::Space, "DodgeFunc", "", 0.6, ""},
    {"COMBO", "Combo", Key::U, "OnComboClick", "Player", 0.1, ""},
    {"CHAIR", "Throw", Key::O, "ChairTableAttack", "Player", 0.1, "Chair"},
    {"TABLE", "Throw", Key::O, "ChairTableAttack", "Player", 0.1, "Table"},
    {"STAIR", "Throw", Key::O, "ChairTableAttack", "Player", 0.1, "Stair"},
    // The room's own button: no key, no damage, the taunt seen.
    {"TAUNT", "", Key::Escape, "Taunt", "", 0.0, ""},
    // Last: the hammer waits for a combo to have ended, and 8 s after one.
    {"HAMMER", "Hammer", Key::H, "HammerAttack", "Player", 0.1, "Hammer"},
};
constexpr double kStrikeGapMin = 0.30, kStrikeGapMax = 0.85;   // between strikes
constexpr double kButtonGapMin = 0.62, kButtonGapMax = 1.0;    // on-screen strikes (the latch frees after 0.5 s)
constexpr float kKickShare = 0.35f;
constexpr float kRestStamina = 14.0f;  // a tired fighter backs off ...
constexpr double kRestMin = 0.8, kRestMax = 1.6; // ... for this long
constexpr float kBlockChance = 0.3f;   // when the opponent winds up within reach
constexpr double kBlockMin = 0.35, kBlockMax = 0.8;
constexpr double kBlockGap = 1.5;
constexpr double kBlockReactMin = 0.12, kBlockReactMax = 0.5; // blows connect 0.2 to 0.5 s into the swing
constexpr double kComboReactMin = 0.3, kComboReactMax = 1.2;
constexpr float kComboChance = 0.7f;
constexpr double kComboPauseMin = 1.5, kComboPauseMax = 5.0; // after letting one go
constexpr double kOfferReactMin = 0.25, kOfferReactMax = 0.9;
constexpr float kTagHealth = 55.0f;    // call the partner when this low ...
constexpr float kTagWhim = 0.35f;      // ... or on a whim, at each look
constexpr double kTagFirstMin = 12.0, kTagFirstMax = 25.0; // first look after the bell
constexpr double kTagGapMin = 20.0, kTagGapMax = 35.0;
constexpr float kStickThrow = 0.9f;    // of MaxStickDistance
constexpr float kStrafeChance = 0.08f; // a side step after a strike
constexpr double kNoviceLookMin = 0.25, kNoviceLookMax = 0.5;   // a new player reads the screen again
constexpr double kNoviceGuardMin = 0.6, kNoviceGuardMax = 1.0;  // a guard or dodge held when told
// Now and then a walk to the hammer or an object, once they can be used.
constexpr double kErrandGapMin = 8.0, kErrandGapMax = 16.0; // between two thoughts of it
constexpr float kErrandChance = 0.35f;
constexpr double kErrandMin = 5.0, kErrandMax = 9.0;        // how long the walk may take
constexpr float kErrandArrive = 0.55f;                      // metres, on the floor
constexpr float kErrandNear = 2.5f;   // the opponent this close to set off ...
constexpr float kErrandGiveUp = 4.5f; // ... and no farther on the way

} // namespace

Bot::Bot(World& world, InputPort& input, Goal goal, std::uint64_t seed, Say say)
    : world_(world), input_(input), goal_(goal), random_(seed ^ 0x9e3779b97f4a7c15ull), say_(std::move(say))
{
}

std::uint64_t Bot::frame() const { return world_.time().frameCount(); }
std::uint64_t Bot::framesFor(double s) const { return static_cast<std::uint64_t>(std::max(0.0, s) / kFrameSeconds + 0.5); }
double Bot::seconds(double low, double high) { return random_.range(static_cast<float>(low), static_cast<float>(high)); }
void Bot::wait(double low, double high) { nextAction_ = frame() + framesFor(seconds(low, high)); }

glm::vec2 Bot::toPixels(glm::vec2 reference) const { return Canvas::toPixels(reference, world_.input().screenSize()); }

void Bot::emit(InputEvent e)
{
    e.frame = frame();
    input_.report(e);
}

void Bot::tap(const Pressable& p)
{
    const int id = nextTouchId_;
    nextTouchId_ = nextTouchId_ % 9 + 1; // 1..9; 0 is the joystick finger
    InputEvent down;
    down.kind = InputEvent::Kind::TouchDown;
    down.id = id;
    down.position = toPixels(p.point);
    emit(down);
    releases_.push_back(Release{frame() + 1, id, down.position});
}

void Bot::holdTouch(int id, glm::vec2 reference, double holdSeconds)
{
    InputEvent down;
    down.kind = InputEvent::Kind::TouchDown;
    down.id = id;
    down.position = toPixels(reference);
    emit(down);
    releases_.push_back(Release{frame() + std::max<std::uint64_t>(1, framesFor(holdSeconds)), id, down.position});
}

void Bot::pressKey(Key key, double holdSeconds)
{
    setKey(key, true);
    keyUps_.push_back(KeyUp{frame() + std::max<std::uint64_t>(1, framesFor(holdSeconds)), key});
}

void Bot::runReleases()
{
    for (auto it = keyUps_.begin(); it != keyUps_.end();) {
        if (it->frame <= frame()) {
            setKey(it->key, false);
            it = keyUps_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->frame <= frame()) {
            InputEvent up;
            up.kind = InputEvent::Kind::TouchUp;
            up.id = it->id;
            up.position = it->pixels;
            emit(up);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
}

Key Bot::boundKey(std::string_view input, int side, Key standard) const
{
    const Input& in = world_.input();
    const std::vector<Key> keys = side == 0 ? in.buttonKeys(input) : in.axisKeys(input, side > 0);
    if (std::find(keys.begin(), keys.end(), standard) != keys.end())
        return standard;
    const auto typed = std::find_if(keys.begin(), keys.end(), [](Key k) { return !isGamepadButton(k); });
    return typed != keys.end() ? *typed : standard;
}

void Bot::setKey(Key key, bool down)
{
    const bool held = held_.count(key) != 0;
    if (held == down)
        return;
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    emit(e);
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
}

void Bot::releaseKeys()
{
    const std::set<Key> held = held_;
    for (Key k : held)
        setKey(k, false);
    attackKey_.reset();
}

void Bot::releaseTouches()
{
    if (stickDown_) {
        InputEvent up;
        up.kind = InputEvent::Kind::TouchUp;
        up.id = kStickTouch;
        up.position = toPixels(stickAt_);
        emit(up);
        stickDown_ = false;
    }
}

bool Bot::tapButton(std::string_view operation)
{
    if (auto p = findButton(world_, operation)) {
        tap(*p);
        say_("taps '" + p->object->name() + "' (" + std::string(operation) + ")");
        return true;
    }
    return false;
}

bool Bot::tapButton(std::string_view operation, int arg)
{
    if (auto p = findButton(world_, operation, arg)) {
        tap(*p);
        say_("taps '" + p->object->name() + "' (" + std::string(operation) + ")");
        return true;
    }
    return false;
}

bool Bot::tapButton(std::string_view operation, std::string_view arg)
{
    if (auto p = findButton(world_, operation, arg)) {
        tap(*p);
        say_("taps '" + p->object->name() + "' (" + std::string(operation) + ")");
        return true;
    }
    return false;
}

bool Bot::useButton(std::string_view operation, std::string_view arg, Key key)
{
    if (goal_.mobile)
        return arg.empty() ? tapButton(operation) : tapButton(operation, arg);
    const auto p = arg.empty() ? findButton(world_, operation) : findButton(world_, operation, arg);
    if (!p)
        return false;
    pressKey(key, kButtonKeyHold);
    say_("presses the key of '" + p->object->name() + "' (" + std::string(operation) + ")");
    return true;
}

void Bot::giveUp(std::string why)
{
    if (!givenUp_)
        givenUp_ = std::move(why);
}

void Bot::beforeTick()
{
    runReleases();
    if (givenUp_)
        return;

    const std::string& name = world_.scene().name();
    if (name != scene_) {
        scene_ = name;
        releaseKeys();
        releaseTouches();
        resultHandled_ = false;
        entryChosen_ = entryStarted_ = false;
        errand_ = Ref<Object>();
        nextErrand_ = nextTagCall_ = tagCalled_ = 0;
        tagExchange_ = false;
        comboSeen_ = offerSeen_ = 0;
        promptSeen_ = cueSeen_ = Ref<Object>();
        following_.clear();
        holdUntil_ = noviceLook_ = 0;
        wait(kLookMin, kLookMax);
        return;
    }

    if (name == scenes::GamePlay) {
        fight();
        return;
    }
    if (name == scenes::Training) {
        trainingRoom();
        return;
    }
    if (!ready())
        return;
    if (name == scenes::Splash)
        splash();
    else if (name == scenes::MainMenu)
        mainMenu();
    else if (name == scenes::CharacterSelection)
        wrestlerScreen();
    else if (name == scenes::ModesSelection)
        modeScreen();
    else if (name == scenes::LevelSelection)
        levelScreen();
    // "Loading" and anything else: nothing to press, the scene moves on by itself.
}

void Bot::splash()
{
    if (tapButton("onclickAgree"))
        wait(kReachMin, kReachMax);
}

void Bot::mainMenu()
{
    if (goal_.training) {
        if (!trainingDone() && (tapButton("onClickNo") || tapButton("SettingBack") || tapButton("ModeSelecion")))
            wait(kReachMin, kReachMax);
        return;
    }
    if (tapButton("onClickNo") || tapButton("SettingBack") || tapButton("Play") || tapButton("Car_Selecion"))
        wait(kReachMin, kReachMax);
}

void Bot::wrestlerScreen()
{
    CharacterSelection* screen = world_.scene().findComponent<CharacterSelection>();
    if (!screen)
        return;
    int showing = 0;
    for (std::size_t i = 0; i < screen->Characters.size(); ++i)
        if (shown(screen->Characters[i]))
            showing = static_cast<int>(i) + 1;
    const int wanted = goal_.wrestler > 0 ? goal_.wrestler : showing;
    bool tapped = false;
    if (showing != 0 && wanted > showing)
        tapped = tapButton("OnClickRight");
    else if (showing != 0 && wanted < showing)
        tapped = tapButton("OnClickLeft");
    else if (shown(screen->SelectButton))
        tapped = tapButton("OnSelect");
    else if (shown(screen->BuyButton)) {
        const int price = keys::soundPrice(wanted, world_.prefs().getInt(keys::priceKey(wanted)));
        const int coins = keys::soundBalance(world_.prefs().getInt(keys::Coin));
        if (coins > price) {
            tapped = tapButton("OnBuyChar");
            if (tapped)
                say_("buy wrestler " + std::to_string(wanted) + " for " + std::to_string(price) + " coins");
        } else {
            giveUp("wrestler " + std::to_string(wanted) + " costs " + std::to_string(price) + " coins and the store holds " +
                   std::to_string(coins) + "; a purchase needs more than the price");
        }
    }
    if (tapped)
        wait(kReachMin, kReachMax);
}

void Bot::modeScreen()
{
    // Into the training room, and once it was tried through, on back to the wrestlers.
    if (goal_.training) {
        if (tapButton(trainingDone() ? "Back" : "Training"))
            wait(kReachMin, kReachMax);
        return;
    }
    static constexpr std::string_view kButtons[] = {"Easy", "Medium", "Hard"};
    if (tapButton(kButtons[std::clamp(goal_.mode, 1, 3) - 1]))
        wait(kReachMin, kReachMax);
}

void Bot::levelScreen()
{
    Levels* screen = world_.scene().findComponent<Levels>();
    const int mode = world_.prefs().getInt(keys::Mode);
    if (mode != goal_.mode) {
        static constexpr std::string_view kTabs[] = {"EasyMode", "MediumMode", "HardMode"};
        if (tapButton(kTabs[std::clamp(goal_.mode, 1, 3) - 1]))
            wait(kReachMin, kReachMax);
        return;
    }
    if (screen) {
        const auto& cards = goal_.mode == 1 ? screen->levels_E : goal_.mode == 2 ? screen->levels_M : screen->levels_H;
        const std::size_t index = static_cast<std::size_t>(goal_.level - 1);
        if (index < cards.size() && cards[index]) {
            Object& card = *cards[index];
            if (card.transform().childCount() > 1 && card.transform().child(1).activeSelf()) {
                const modes::ModeKeys* mk = modes::keysOf(goal_.mode);
                static constexpr std::string_view kModes[] = {"Easy", "Medium", "Hard"};
                giveUp("level " + std::to_string(goal_.level) + " of " + std::string(kModes[goal_.mode - 1]) +
                       " is locked (" + std::string(mk->unlockLevel) + " = " +
                       std::to_string(world_.prefs().getInt(mk->unlockLevel)) + ")");
                return;
            }
            if (!findButton(world_, "SelectedLevel", goal_.level)) {
                if (scrollTowards(card, goal_.level - 1))
                    wait(kReachMin, kReachMax);
                return;
            }
        }
    }
    if (tapButton("SelectedLevel", goal_.level))
        wait(kReachMin, kReachMax);
}

// The card is off screen or covered: drag the list's scroll bar to where the card sits, as a
// finger would, and let the list settle.
bool Bot::scrollTowards(Object& card, int levelIndex)
{
    Scrollbar* bar = nullptr;
    if (DistanceFinder* finder = card.get<DistanceFinder>())
        bar = finder->sb.get();
    if (!bar)
        bar = world_.scene().findComponent<Scrollbar>();
    if (!bar)
        return false;
    const auto target = DistanceFinder::snapTarget(std::to_string(levelIndex + 1));
    const Rect r = RectTransform::placementOf(bar->object()).rect();
    const float handle = r.size().x * bar->size();
    const float x = r.min.x + handle * 0.5f + target.value_or(0.0f) * (r.size().x - handle);
    const glm::vec2 point{x, r.center().y};
    if (world_.events().pressTargetAt(point) != &bar->object())
        return false;
    holdTouch(nextTouchId_, point, 0.1);
    nextTouchId_ = nextTouchId_ % 9 + 1;
    return true;
}

void Bot::fight()
{
    const FightView v = viewFight(world_);
    if (v.winShown() || v.failShown()) {
        releaseKeys();
        releaseTouches();
        result(v);
        return;
    }
    if (!v.match || !v.match->RoundStarted || v.match->MatchEnded || !v.fighting()) {
        releaseKeys();
        releaseTouches();
        if (v.combo && v.combo->isEntryCombo && !entryWalkSeen_) {
            entryWalkSeen_ = true;
            say_("watches a fighter floored against the ropes climb back in from the apron");
        }
        if (!v.match || (!v.match->RoundStarted && !v.match->MatchEnded))
            staging();
        if (v.match && v.match->RoundStarted && !v.match->MatchEnded)
            fightButtons(v); // an exchange: nothing to press but the offers that stay up
        return;
    }
    entryWalkSeen_ = false;
    if (goal_.novice) {
        noviceStep(v);
        return;
    }
    fightStep(v);
    fightButtons(v);
}

std::string Bot::shownWords(std::string_view objectName, Ref<Object>& seen)
{
    if (!seen)
        seen = world_.scene().find(objectName);
    const Text* words = seen ? seen->get<Text>() : nullptr;
    return words && seen->activeInHierarchy() ? words->text : std::string();
}

// A new player reads the coach's board and the cue line under it, as a player reads the
// screen, and does what they say; once told to strike it keeps striking, and otherwise it
// waits. It never looks at where the fighters stand or at the game's flags.
void Bot::noviceStep(const FightView& v)
{
    const std::uint64_t now = frame();
    if (attackKey_ && now >= attackKeyUp_) {
        setKey(*attackKey_, false);
        attackKey_.reset();
    }
    if (now < noviceLook_)
        return;
    noviceLook_ = now + framesFor(seconds(kNoviceLookMin, kNoviceLookMax));

    const std::string prompt = shownWords("CoachPrompt", promptSeen_);
    const std::string cue = shownWords("CueLine", cueSeen_);
    // Read as a person reads: whatever the letters' case.
    const auto says = [](const std::string& text, std::string_view words) {
        return std::search(text.begin(), text.end(), words.begin(), words.end(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               }) != text.end();
    };
    // Each prompt it acts on, once as it appears.
    const auto follow = [&] {
        if (prompt.empty() || prompt == following_)
            return;
        following_ = prompt;
        say_("follows the coach: \"" + prompt + "\"");
    };

    const bool holding = now < holdUntil_;
    const bool walkIn = says(prompt, "walk to him") || says(prompt, "step in") || says(cue, "step in");
    move(v, walkIn && !holding ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f));
    if (walkIn && (says(prompt, "walk to him") || says(prompt, "step in")))
        follow();
    if (holding)
        return;

    if (says(prompt, "block") || says(cue, "breathe")) {
        if (says(prompt, "block"))
            follow();
        noviceHold("BlockFunc", "Block", Key::L, seconds(kNoviceGuardMin, kNoviceGuardMax));
        return;
    }
    if (says(prompt, "dodge")) {
        follow();
        noviceHold("DodgeFunc", "Dodge", Key::Space, seconds(kNoviceGuardMin, kNoviceGuardMax));
        return;
    }
    if (says(prompt, "combo is ready")) {
        follow();
        useButton("OnComboClick", "Player", boundKey("Combo", 0, Key::U));
        return;
    }
    if (says(prompt, "tag your partner")) {
        follow();
        useButton("SecondPlayerCall", "", boundKey("Partner", 0, Key::T));
        return;
    }
    if (says(prompt, "punch")) {
        follow();
        taughtToStrike_ = true;
    }
    if (taughtToStrike_ && !walkIn)
        noviceStrike(now);
}

void Bot::noviceStrike(std::uint64_t now)
{
    if (now < nextAttack_ || attackKey_)
        return;
    const bool kick = kickNext_;
    kickNext_ = !kickNext_;
    if (goal_.mobile) {
        if (auto p = findButton(world_, kick ? "KickFunc" : "PunchFunc")) {
            holdTouch(nextTouchId_, p->point, seconds(kStrikeHoldMin, kStrikeHoldMax));
            nextTouchId_ = nextTouchId_ % 9 + 1;
        }
        nextAttack_ = now + framesFor(seconds(kButtonGapMin, kButtonGapMax));
        return;
    }
    const Key k = kick ? boundKey("Kick", 0, Key::K) : boundKey("Punch", 0, Key::J);
    setKey(k, true);
    attackKey_ = k;
    attackKeyUp_ = now + std::max<std::uint64_t>(1, framesFor(seconds(kStrikeHoldMin, kStrikeHoldMax)));
    nextAttack_ = now + framesFor(seconds(kStrikeGapMin, kStrikeGapMax));
}

void Bot::noviceHold(std::string_view operation, std::string_view input, Key standard, double holdSeconds)
{
    holdUntil_ = frame() + framesFor(holdSeconds);
    if (attackKey_)
        setKey(*attackKey_, false), attackKey_.reset();
    if (!goal_.mobile) {
        pressKey(boundKey(input, 0, standard), holdSeconds);
        return;
    }
    if (auto p = findButton(world_, operation)) {
        holdTouch(nextTouchId_, p->point, holdSeconds);
        nextTouchId_ = nextTouchId_ % 9 + 1;
    }
}

// In the training room: walk up to the dummy, then each try once, watched for what it dealt
// (the room's damage line, and the cue line's word when the control could not act), then
// the way back.
void Bot::trainingRoom()
{
    const FightView v = viewFight(world_);
    const TrainingRoom* room = TrainingRoom::instance.get();
    if (!room || !v.match || !v.match->RoundStarted)
        return;
    // What the try dealt: every blow the room counts on the dummy while it is watched.
    if (trainingPressed_ && room->blowsLanded() != blowsBefore_) {
        blowsBefore_ = room->blowsLanded();
        if (room->lastBlow() != "DUMMY")
            trainingDealt_ += room->lastDamage();
    }
    if (!ready() || trainingDone())
        return; // nothing more to try; on the way out the room may still show for a frame
    if (trainingStep_ >= static_cast<int>(std::size(kTrainingTries))) {
        if (tapButton("Back"))
            trainingStep_ = kTrainingLeft;
        return;
    }
    const TrainingTry& t = kTrainingTries[trainingStep_];
    if (!t.prop.empty() && !trainingAtProp_) {
        move(v, {0.0f, 0.0f});
        if (v.fighting() && tapButton("GoTo", t.prop))
            trainingAtProp_ = true;
        wait(kReachMin, kReachMax);
        return;
    }
    if (t.prop.empty() && v.fighting() && v.distance() > kTrainingReach) {
        move(v, {0.0f, 1.0f});
        return;
    }
    move(v, {0.0f, 0.0f});
    if (!trainingPressed_) {
        blowsBefore_ = room->blowsLanded();
        trainingDealt_ = 0.0f;
        // The exchange buttons show only where their exchange can start; a strike's button
        // is on screen in the touch scheme only.
        const auto p = t.arg.empty() ? findButton(world_, t.operation) : findButton(world_, t.operation, t.arg);
        trainingOffered_ = p.has_value() || t.arg.empty();
        if (t.input.empty())
            tapButton(t.operation); // a button of the room's own, tapped in either scheme
        else if (goal_.mobile && p)
            holdTouch(nextTouchId_, p->point, t.hold), nextTouchId_ = nextTouchId_ % 9 + 1;
        else if (!goal_.mobile)
            pressKey(boundKey(t.input, 0, t.standard), t.hold);
        trainingPressed_ = true;
        wait(kTrainingWatch, kTrainingWatch);
        return;
    }
    const int dealt = static_cast<int>(std::lround(trainingDealt_));
    Ref<Object> cueSeen;
    const std::string cue = shownWords("CueLine", cueSeen);
    std::string why = cue.empty() ? std::string() : " (\"" + cue + "\")";
    if (!trainingOffered_)
        why = " (its button is not offered here)";
    say_("tries " + std::string(t.caption) + ": " + std::to_string(dealt) + " damage" + why);
    trainingPressed_ = trainingAtProp_ = false;
    ++trainingStep_;
    wait(kReachMin, kReachMax);
}

// Before the bell: pick an entry on the line-up, confirm, and perhaps skip the entry.
void Bot::staging()
{
    if (!ready())
        return;
    static constexpr std::string_view kEntries[] = {"CutSceneManager_Dance", "CutSceneManager_CarDance",
                                                     "CutSceneManager_Victory"};
    if (!entryChosen_) {
        if (findButton(world_, kEntries[0]) || findButton(world_, kEntries[1]) || findButton(world_, kEntries[2])) {
            const int pick = random_.range(0, 3);
            if (tapButton(kEntries[pick]) || tapButton(kEntries[0]))
                entryChosen_ = true;
            wait(kReachMin, kReachMax);
            return;
        }
    }
    if (tapButton("DoneFight")) {
        wait(kReachMin, kReachMax);
        return;
    }
    if (!entryStarted_ && tapButton("LetsFight")) {
        entryStarted_ = true;
        skipEntry_ = random_.value() < 0.5f;
        skipAt_ = frame() + framesFor(seconds(1.5, 4.0));
        wait(kReachMin, kReachMax);
        return;
    }
    if (skipEntry_ && frame() >= skipAt_ && tapButton("OnSkip")) {
        skipEntry_ = false;
        wait(kReachMin, kReachMax);
    }
}

void Bot::result(const FightView& v)
{
    if (!v.panels || !ready())
        return;
    if (shown(v.panels->ratePanel)) {
        if (tapButton("onClickLater"))
            wait(kReachMin, kReachMax);
        return;
    }
    // The panel's own steps run 1.8 s after it shows and then stop the game's time; a person
    // reads the result first.
    if (world_.time().timeScale() != 0.0f) {
        wait(kResultReadMin, kResultReadMax);
        return;
    }
    if (!playOn_ || resultHandled_)
        return;
    bool tapped = false;
    if (v.winShown()) {
        tapped = tapButton("OnNext");
        if (tapped) {
            if (goal_.level < 10) {
                ++goal_.level;
            } else if (goal_.mode < 3) {
                ++goal_.mode;
                goal_.level = 1;
            }
        }
    } else {
        tapped = tapButton("onRestart");
    }
    if (tapped) {
        resultHandled_ = true;
        wait(kReachMin, kReachMax);
    }
}

// Where a fighter wants to go toward a point it sees at `local` (x to its right, y ahead), as
// the keys and the stick say it: x sideways (+1 right), y forward (+1 toward where the
// fighter faces); each -1, 0 or 1. On the keys the fighter turns
// only by curving its walk, forward with a side held; on the stick it faces the opponent by
// itself and steps one axis at a time.
glm::vec2 Bot::steer(glm::vec2 local, float stopAt) const
{
    const float side = local.x > 0.0f ? 1.0f : -1.0f;
    if (!goal_.mobile) {
        const float bearing = glm::degrees(std::atan2(std::abs(local.x), local.y));
        if (bearing > kAimSlack) {
            // Room to curve round, or the point is behind: walk on, turning toward it. Near and
            // to one side: a side step brings it in line.
            if (glm::length(local) > kTurnRoom || bearing > kBehind)
                return {side, 1.0f};
            return {side, 0.0f};
        }
    } else if (std::abs(local.x) > std::abs(local.y)) {
        return {side, 0.0f};
    }
    if (glm::length(local) > stopAt)
        return {0.0f, local.y > 0.0f ? 1.0f : -1.0f};
    return glm::vec2(0.0f);
}

// A walk to the hammer or to an object by the ring, now and then, once they can be used.
std::optional<glm::vec3> Bot::errandPoint(const FightView& v)
{
    const std::uint64_t now = frame();
    ComboManager* cm = v.combo;
    if (!cm)
        return std::nullopt;
    if (nextErrand_ == 0)
        nextErrand_ = now + framesFor(seconds(kErrandGapMin, kErrandGapMax));
    // Only with the opponent near: the buttons need it close, and a fleeing one must be chased.
    if (errand_ && (now >= errandUntil_ || !shown(errand_) || v.distance() > kErrandGiveUp))
        errand_ = Ref<Object>();
    if (!errand_ && now >= nextErrand_) {
        nextErrand_ = now + framesFor(seconds(kErrandGapMin, kErrandGapMax));
        std::vector<Ref<Object>> choices;
        if (cm->isComboOver && !cm->hammerAttackHappening && shown(cm->hammerOnGround))
            choices.push_back(cm->hammerOnGround);
        for (const Ref<Object>& o : {cm->chairOnGround, cm->tableOnGround, cm->stairOnGround})
            if (shown(o) && !cm->chairAttackPressed)
                choices.push_back(o);
        if (!choices.empty() && v.distance() < kErrandNear && random_.value() < kErrandChance) {
            errand_ = choices[static_cast<std::size_t>(random_.range(0, static_cast<int>(choices.size())))];
            errandUntil_ = now + framesFor(seconds(kErrandMin, kErrandMax));
            say_("heads for " + errand_->name());
        }
    }
    if (!errand_)
        return std::nullopt;
    const glm::vec3 at = errand_->transform().position();
    const glm::vec3 me = v.player->transform().position();
    if (glm::length(glm::vec2(at.x - me.x, at.z - me.z)) < kErrandArrive)
        return me; // there: wait for the button
    return at;
}

void Bot::fightStep(const FightView& v)
{
    const std::uint64_t now = frame();
    const float d = v.distance();
    const User_Stats& me = *v.playerStats;

    // Rest brings stamina back only up to about the fighter's health: no use once that is low.
    if (me.Stamina <= kRestStamina && me.Stamina < me.Health - kRestStamina && restUntil_ <= now)
        restUntil_ = now + framesFor(seconds(kRestMin, kRestMax));
    const bool resting = now < restUntil_;

    // The keys change only when the player looks again; in between they stay as they were.
    const std::optional<glm::vec3> errand = errandPoint(v);
    if (now >= nextGlance_) {
        nextGlance_ = now + framesFor(seconds(kGlanceMin, kGlanceMax));
        if (errand) {
            const glm::vec3 between = *errand - v.player->transform().position();
            const Transform& me = v.player->transform();
            want_ = steer({glm::dot(between, me.right()), glm::dot(between, me.forward())}, 0.01f);
        } else if (resting || d < kTooClose) {
            want_ = {0.0f, -1.0f};
        } else {
            want_ = steer(v.enemyLocal(), kApproach);
            if (now < strafeUntil_)
                want_ = {strafe_, 0.0f};
        }
    }
    move(v, want_);

    if (attackKey_ && now >= attackKeyUp_) {
        setKey(*attackKey_, false);
        attackKey_.reset();
    }
    // A strike goes off a moment after the opponent is seen within what the player takes for
    // reach, which is not always the real reach.
    const bool inReach = d <= judgedReach_;
    if (!inReach) {
        reachSeen_ = 0;
        return;
    }
    if (reachSeen_ == 0)
        reachSeen_ = now + framesFor(seconds(kStrikeReactMin, kStrikeReactMax));
    const Animator* anim = v.player->get<Animator>();
    const bool attacking = anim && anim->getFloat("Attacking") != 0.0f;
    if (resting || errand || now < reachSeen_ || now < nextAttack_ || attacking || now < blockUntil_ || attackKey_)
        return;
    const bool kick = random_.value() < kKickShare;
    if (goal_.mobile) {
        auto p = findButton(world_, kick ? "KickFunc" : "PunchFunc");
        if (!p)
            return;
        holdTouch(nextTouchId_, p->point, seconds(kStrikeHoldMin, kStrikeHoldMax));
        nextTouchId_ = nextTouchId_ % 9 + 1;
        nextAttack_ = now + framesFor(seconds(kButtonGapMin, kButtonGapMax));
    } else {
        const Key k = kick ? boundKey("Kick", 0, Key::K) : boundKey("Punch", 0, Key::J);
        setKey(k, true);
        attackKey_ = k;
        attackKeyUp_ = now + std::max<std::uint64_t>(1, framesFor(seconds(kStrikeHoldMin, kStrikeHoldMax)));
        nextAttack_ = now + framesFor(seconds(kStrikeGapMin, kStrikeGapMax));
    }
    judgedReach_ = random_.range(kJudgedReachMin, kJudgedReachMax);
    // Strikes come in short bursts, then a breath.
    if (--burstLeft_ <= 0) {
        burstLeft_ = random_.range(kBurstMin, kBurstMax + 1);
        nextAttack_ = now + framesFor(seconds(kBreathMin, kBreathMax));
    }
    if (random_.value() < kStrafeChance) {
        strafe_ = random_.value() < 0.5f ? -1.0f : 1.0f;
        strafeUntil_ = now + framesFor(seconds(0.2, 0.5));
    }
}

void Bot::move(const FightView& v, glm::vec2 want)
{
    if (!goal_.mobile) {
        // "Horizontal" is the fighter's forward; "Vertical" is negated into its sideways input.
        setKey(boundKey("Horizontal", 1, Key::D), want.y > 0.0f);
        setKey(boundKey("Horizontal", -1, Key::A), want.y < 0.0f);
        setKey(boundKey("Vertical", -1, Key::S), want.x > 0.0f);
        setKey(boundKey("Vertical", 1, Key::W), want.x < 0.0f);
        return;
    }
    // The stick: its x is the fighter's forward, its y the negated sideways input.
    steerJoystick(v, glm::vec2(want.y, -want.x));
}

void Bot::steerJoystick(const FightView&, glm::vec2 stick)
{
    LeftAndroidController* pad = LeftAndroidController::LeftController.get();
    if (!pad || !pad->isActiveAndEnabled() || glm::length(stick) < 0.01f) {
        releaseTouches();
        return;
    }
    if (!stickDown_) {
        const auto point = pressPoint(world_, pad->object());
        if (!point)
            return;
        stickOrigin_ = stickAt_ = *point;
        InputEvent down;
        down.kind = InputEvent::Kind::TouchDown;
        down.id = kStickTouch;
        down.position = toPixels(stickOrigin_);
        emit(down);
        stickDown_ = true;
        return;
    }
    const glm::vec2 want = stickOrigin_ + glm::normalize(stick) * pad->MaxStickDistance * kStickThrow;
    if (glm::length(want - stickAt_) > 0.5f) {
        stickAt_ = want;
        InputEvent move;
        move.kind = InputEvent::Kind::TouchMove;
        move.id = kStickTouch;
        move.position = toPixels(stickAt_);
        emit(move);
    }
}

// The buttons of both schemes (tapped, or on the keyboard their keys): block, the combo when
// its fill shows, the hammer and object offers, and the partner in a tag match.
void Bot::fightButtons(const FightView& v)
{
    const std::uint64_t now = frame();
    ComboManager* cm = v.combo;

    // Block when the opponent winds up within reach, now and then, and a moment later: a
    // late guard comes up after the blow has landed.
    if (v.fighting() && now >= nextBlock_ && now >= blockUntil_ && blockAt_ == 0 && v.enemyStats &&
        (v.enemyStats->Punch || v.enemyStats->Kick) && v.distance() < kReach + 0.4f) {
        nextBlock_ = now + framesFor(kBlockGap);
        if (random_.value() < kBlockChance)
            blockAt_ = now + framesFor(seconds(kBlockReactMin, kBlockReactMax));
    }
    if (blockAt_ != 0 && now >= blockAt_) {
        blockAt_ = 0;
        if (auto p = v.fighting() ? findButton(world_, "BlockFunc") : std::nullopt) {
            const double hold = seconds(kBlockMin, kBlockMax);
            if (goal_.mobile) {
                holdTouch(nextTouchId_, p->point, hold);
                nextTouchId_ = nextTouchId_ % 9 + 1;
            } else {
                pressKey(boundKey("Block", 0, Key::L), hold);
            }
            blockUntil_ = now + framesFor(hold);
            if (attackKey_)
                setKey(*attackKey_, false), attackKey_.reset();
        }
    }

    // The combo button, while its fill shows and no walk to a weapon is on.
    const bool comboOffered = cm && shown(cm->fillButton) && v.fighting() && !errand_;
    if (!comboOffered) {
        comboSeen_ = 0;
    } else if (comboSeen_ == 0) {
        comboSeen_ = now + framesFor(seconds(kComboReactMin, kComboReactMax));
    } else if (now >= comboSeen_ && v.playerStats->Health > 8.0f && v.enemyStats->Health > 8.0f) {
        // A person presses it most times it lights up, not every time.
        if (random_.value() >= kComboChance || !useButton("OnComboClick", "Player", boundKey("Combo", 0, Key::U)))
            comboSeen_ = now + framesFor(seconds(kComboPauseMin, kComboPauseMax));
        else
            comboSeen_ = now + framesFor(seconds(3.0, 6.0));
    }

    // The hammer and the object at hand, when offered.
    const bool offered = cm && (shown(cm->hammerAttackButton) || shown(cm->playerAttackButton)) && v.fighting();
    if (!offered) {
        offerSeen_ = 0;
    } else if (offerSeen_ == 0) {
        offerSeen_ = now + framesFor(seconds(kOfferReactMin, kOfferReactMax));
    } else if (now >= offerSeen_) {
        const bool tapped = (shown(cm->hammerAttackButton) && useButton("HammerAttack", "Player", boundKey("Hammer", 0, Key::H))) ||
                            (shown(cm->playerAttackButton) && useButton("ChairTableAttack", "Player", boundKey("Throw", 0, Key::O)));
        offerSeen_ = tapped ? now + framesFor(seconds(2.0, 4.0)) : now + framesFor(0.5);
    }

    // The partner, in a tag match: when the going gets hard, and now and then for a rest.
    // The wait counts from the partner's arrival, not from the call.
    if (tagCalled_ != 0) {
        if (!v.fighting()) {
            tagExchange_ = true;
            nextTagCall_ = now + tagGap_;
        } else if (tagExchange_ || now > tagCalled_ + framesFor(2.0)) {
            tagCalled_ = 0;
            tagExchange_ = false;
        }
    }
    const User_Stats* partner = nullptr;
    if (v.roster)
        if (Object* p = LevelManager::at(v.roster->players, v.roster->s_playerRand).get(); p && p != v.player)
            partner = p->get<User_Stats>();
    const bool partnerFresher = !partner || partner->Health > v.playerStats->Health + 10.0f;
    if (world_.prefs().getInt(keys::Players) == keys::TagMatch && v.fighting() && now >= nextTagCall_) {
        if (nextTagCall_ == 0) {
            nextTagCall_ = now + framesFor(seconds(kTagFirstMin, kTagFirstMax));
        } else if ((v.playerStats->Health < kTagHealth && partnerFresher) || random_.value() < kTagWhim) {
            if (useButton("SecondPlayerCall", "", boundKey("Partner", 0, Key::T))) {
                tagCalled_ = now;
                tagGap_ = framesFor(seconds(kTagGapMin, kTagGapMax));
                nextTagCall_ = now + tagGap_;
            }
        } else {
            nextTagCall_ = now + framesFor(seconds(kTagGapMin, kTagGapMax) * 0.5);
        }
    }
}

} // namespace tb::autoplay

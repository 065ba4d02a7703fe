#pragma once

#include "autoplay/GameView.hpp"
#include "autoplay/InputPort.hpp"
#include "platform/Random.hpp"
#include "platform/input/Input.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tb {
class World;
}

namespace tb::autoplay {

// The player bot: plays as a person would, only through the screen and the keys. It looks at
// the game state to decide (where the fighters stand, the health bars, which buttons show)
// and acts only by reporting input events: a tap is a touch down on the widget in one frame
// and up in the next; in the fight it holds and releases keys, or in the mobile scheme drags
// the joystick and taps the fight buttons. All its choices come from its own generator.
class Bot {
public:
    struct Goal {
        int mode = 1;     // 1..3
        int level = 1;    // 1..10
        int wrestler = 0; // 1..11, 0 plays the stored choice
        bool mobile = false;
        // A new player: after the bell it does only what the coach's prompt on screen asks
        // (and keeps doing what it was taught), and otherwise waits.
        bool novice = false;
        // From the mode screen into the training room: every action tried once, then back.
        bool training = false;
    };

    // What a caller wants to hear about (the account prints it).
    using Say = std::function<void(const std::string&)>;

    Bot(World& world, InputPort& input, Goal goal, std::uint64_t seed, Say say);

    // Decides this frame and reports its events; call before each tick.
    void beforeTick();

    // After a result: whether to play on (Next after a win, Restart after a fail) or stop.
    void setPlayOn(bool playOn) { playOn_ = playOn; }
    // The fight's controls the bot plays from the next fight on: on-screen (true) or keys.
    void setMobile(bool mobile) { goal_.mobile = mobile; }
    // The bot cannot go on (a locked level, a wrestler it cannot afford): the reason.
    const std::optional<std::string>& givenUp() const { return givenUp_; }
    // The level the bot is heading for now (it moves on after a won match).
    const Goal& goal() const { return goal_; }
    // The training room was tried through and left by its way back.
    bool trainingDone() const { return trainingStep_ == kTrainingLeft; }

private:
    // Seconds a person takes to see something and reach for it.
    double seconds(double low, double high);
    std::uint64_t frame() const;
    std::uint64_t framesFor(double s) const;
    bool ready() const { return frame() >= nextAction_; }
    void wait(double low, double high);

    // Input, reported through the port.
    void tap(const Pressable& p);
    void holdTouch(int id, glm::vec2 reference, double holdSeconds);
    // The keyboard key the player bound to `input` (a button, or an axis's side for side -1 or
    // +1): `standard` while it is still bound there, else the first key bound.
    Key boundKey(std::string_view input, int side, Key standard) const;
    void setKey(Key key, bool down);
    // Down now, up after `holdSeconds` (a frame at least).
    void pressKey(Key key, double holdSeconds);
    void releaseKeys();
    void releaseTouches();
    glm::vec2 toPixels(glm::vec2 reference) const;
    void emit(InputEvent e);
    void runReleases();

    bool tapButton(std::string_view operation);
    bool tapButton(std::string_view operation, int arg);
    bool tapButton(std::string_view operation, std::string_view arg);
    // A fight button as the scheme reaches it, when it can be pressed: tapped on the screen, or
    // in the keyboard scheme its key pressed (`arg` "" for a button of any argument).
    bool useButton(std::string_view operation, std::string_view arg, Key key);

    // One step per scene.
    void splash();
    void mainMenu();
    void wrestlerScreen();
    void modeScreen();
    void levelScreen();
    void fight();
    void staging();
    void result(const FightView& v);
    void fightStep(const FightView& v);
    void move(const FightView& v, glm::vec2 want);
    glm::vec2 steer(glm::vec2 local, float stopAt) const;
    std::optional<glm::vec3> errandPoint(const FightView& v);
    void fightButtons(const FightView& v);
    // The novice's fight: what the coach's board and the cue line say.
    void noviceStep(const FightView& v);
    std::string shownWords(std::string_view objectName, Ref<Object>& seen);
    void noviceStrike(std::uint64_t now);
    // The training room: walks to the dummy, then tries each action of its list in turn.
    void trainingRoom();
    void noviceHold(std::string_view operation, std::string_view input, Key standard, double holdSeconds);
    void steerJoystick(const FightView& v, glm::vec2 stick);
    bool scrollTowards(Object& card, int levelIndex);
    void giveUp(std::string why);

    World& world_;
    InputPort& input_;
    Goal goal_;
    Random random_;
    Say say_;
    bool playOn_ = false;
    std::optional<std::string> givenUp_;

    std::string scene_;
    std::uint64_t nextAction_ = 0;
    std::set<Key> held_;
    struct Release {
        std::uint64_t frame = 0;
        int id = 0;
        glm::vec2 pixels{0.0f};
    };
    std::vector<Release> releases_;
    struct KeyUp {
        std::uint64_t frame = 0;
        Key key = Key::Escape;
    };
    std::vector<KeyUp> keyUps_;
    int nextTouchId_ = 1;

    // The fight.
    std::uint64_t nextAttack_ = 0;
    std::uint64_t nextGlance_ = 0;
    glm::vec2 want_{0.0f};      // the keys the player holds until it looks again
    std::uint64_t reachSeen_ = 0; // when a strike may follow the opponent coming within reach
    float judgedReach_ = 1.15f;
    int burstLeft_ = 0;
    std::uint64_t attackKeyUp_ = 0;
    std::optional<Key> attackKey_;
    std::uint64_t nextBlock_ = 0;
    std::uint64_t blockUntil_ = 0;
    std::uint64_t blockAt_ = 0; // a guard about to go up, 0 = none
    std::uint64_t comboSeen_ = 0;   // frame the combo fill was first seen showing, 0 = not showing
    std::uint64_t offerSeen_ = 0;   // the same for a hammer or object button
    std::uint64_t nextTagCall_ = 0;
    std::uint64_t tagGap_ = 0;
    std::uint64_t tagCalled_ = 0; // frame of the last partner call, until its exchange is over
    bool tagExchange_ = false;
    std::uint64_t restUntil_ = 0;
    std::uint64_t strafeUntil_ = 0;
    float strafe_ = 0.0f;
    Ref<Object> errand_; // the hammer or object the fighter walks to
    std::uint64_t errandUntil_ = 0;
    std::uint64_t nextErrand_ = 0;
    bool resultHandled_ = false;
    bool entryWalkSeen_ = false; // a walk back in from the apron is on, and noted
    // The novice: the prompt it follows now, and what the coach taught it so far.
    Ref<Object> promptSeen_;
    Ref<Object> cueSeen_;
    std::string following_;
    bool taughtToStrike_ = false;
    std::uint64_t noviceLook_ = 0; // when it reads the screen again
    std::uint64_t holdUntil_ = 0;  // a guard or a dodge held until then
    bool kickNext_ = false;
    // The training room: the next try of its list, and the blows counted before it.
    static constexpr int kTrainingLeft = -1;
    int trainingStep_ = 0;
    bool trainingPressed_ = false;
    bool trainingAtProp_ = false; // the room brought the fighters to the try's prop
    bool trainingOffered_ = false; // the try's button was on screen (strikes always are, by key)
    int blowsBefore_ = 0;
    float trainingDealt_ = 0.0f; // the damage the try's blows took off the dummy so far
    // The line-up and the entry before the fight.
    bool entryChosen_ = false;
    bool entryStarted_ = false;
    bool skipEntry_ = false;
    std::uint64_t skipAt_ = 0;
    // The joystick finger (mobile scheme).
    bool stickDown_ = false;
    glm::vec2 stickOrigin_{0.0f}; // reference units
    glm::vec2 stickAt_{0.0f};
    static constexpr int kStickTouch = 0;
};

} // namespace tb::autoplay

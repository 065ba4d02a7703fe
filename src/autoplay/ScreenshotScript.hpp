#pragma once

#include "autoplay/Account.hpp"
#include "autoplay/Bot.hpp"
#include "autoplay/InputPort.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tb {
class World;
}

namespace tb::autoplay {

// The screenshot script: the headless player bot plays from the splash through a match (more
// if a moment has not come yet) with the fight's touch controls or its keys, whichever the
// game chose from the device, and the script says when a named moment is on screen so the
// front-end saves that frame. On each line-up the script puts its own finger on the entry
// it has not seen yet, after the bot's pick, so that the matches show all three entries.
//
// The script also takes shots of its own while the bot waits: the main menu and the fight in a
// tall window and at 4:3 (the front-end gives the game that screen size and draws the frame at
// it), and a service's message after its own tap on "+500 FREE" with no video to show. The
// second match is played on the keyboard (the device reports no touch screen while it is
// built, and the bot plays the keys) so that its keys' hints show.
class ScreenshotScript {
public:
    static const std::vector<std::string>& moments();

    ScreenshotScript(World& world, std::uint64_t seed, bool touch);

    void beforeTick();
    // After the tick: the moment this frame shows, if one is due.
    std::optional<std::string> afterTick();

    // The device's touch screen as the script has the front-end report it.
    bool touchScreen() const;
    // The game's screen size the script asks for now, pixels; none: the window's.
    const std::optional<glm::ivec2>& screenSize() const { return screenSize_; }

    bool done() const;
    // Why the script cannot finish ("" while it can).
    std::string problem() const;
    std::vector<std::string> missing() const;
    // Lines "name x y w h" (pixels, top-left origin) of the fight's widgets as laid out now,
    // and a small square on each fighter's trunks.
    std::string fightLayout() const;

private:
    // A phase on screen: the frame it came on, 0 while it is off.
    struct Phase {
        std::uint64_t since = 0;
    };
    // Whether `on` has held for `frames` frames or more by now.
    bool heldFor(Phase& phase, bool on, std::uint64_t frames);
    void chooseEntry();
    // The CONTROLS screen, from the first main menu's settings: a control moved, a drop
    // refused, then RESET and DONE. True while it holds the bot off the menu.
    bool controlsErrand();
    void scriptTap(glm::vec2 reference);
    std::optional<std::string> gamePlayMoment();
    // The script's own shots of the screen shown now: each waits for the screen to settle at
    // its size (or for its message), then is due.
    struct OwnShot {
        const char* moment = "";
        std::optional<glm::ivec2> screenSize;
        bool tapFreeCoins = false;
    };
    void startOwnShots(std::vector<OwnShot> shots);
    std::optional<std::string> ownShot();
    bool keyboardMatch() const;

    World& world_;
    InputPort port_;
    Account account_;
    Bot bot_;
    // Before the first match, once the CONTROLS errand is done: MODES, TRAINING, a few tries
    // in the training room and its shot, then back to the modes and on to the wrestlers,
    // where the match's bot goes on.
    Bot trainingBot_;
    bool trainingErrand() const;
    std::set<std::string> taken_;
    int combosSeen_ = 0;
    int weaponsSeen_ = 0;
    Phase entry_[3];
    Phase introPlayer_;
    Phase introOpponent_;
    Phase fight_;
    Phase tagCall_;
    Phase roundEnd_;
    Phase decision_;
    Phase circling_;
    Phase result_;
    Phase mirror_;
    Phase keyboardFight_;
    Phase coach_;
    Ref<Object> coachBoard_; // the coach's prompt, in the fight
    Phase message_;
    bool touch_ = true;
    std::vector<OwnShot> ownShots_;
    std::uint64_t ownShotSince_ = 0;
    std::optional<glm::ivec2> screenSize_;
    std::string ownProblem_;
    std::uint64_t entryTapUp_ = 0; // frame the script's finger leaves the entry tile, 0 = none
    glm::vec2 entryTapAt_{0.0f};
    std::uint64_t comboDue_ = 0;
    std::uint64_t weaponDue_ = 0;
    std::uint64_t frames_ = 0;
    // The CONTROLS errand: its step, the frame the next one is due, the finger's slide.
    static constexpr int kControlsFinished = 9;
    int controlsStep_ = 0;
    std::uint64_t controlsDue_ = 0;
    glm::vec2 slideFrom_{0.0f}, slideTo_{0.0f};
    int slideFrame_ = 0;
    std::optional<std::string> controlsMoment_;
};

} // namespace tb::autoplay

#include "content/LevelSelectionScene.hpp"

#include "content/CardDrag.hpp"
#include "content/LevelCards.hpp"
#include "content/Roster.hpp"
#include "content/ScrollList.hpp"
#include "content/UiKit.hpp"
#include "menus/DistanceFinder.hpp"
#include "menus/Levels.hpp"
#include "platform/ui/PointerRelay.hpp"
#include "platform/ui/Scrollbar.hpp"

#include <array>

namespace tb {
namespace {

constexpr float kEdge = 40.0f; // reference units from the screen's edges
const glm::vec2 kCornerButton{240.0f, 100.0f};
const glm::vec2 kTabSize{300.0f, 100.0f};
constexpr float kTabSpacing = 330.0f;
const glm::vec2 kTabGlow{20.0f, 20.0f}; // how far the chosen tab's glow shows round it

// The card lists: cards slide past the screen's middle and the nearest snaps to it.
const glm::vec2 kListMiddle{0.0f, -60.0f}; // from the screen's centre
const glm::vec2 kCardSize{360.0f, 500.0f};
constexpr float kCardSpacing = 440.0f;
constexpr float kListTravel = kCardSpacing * (levelcards::kCardsPerMode - 1); // scroll 1 shows the tenth card
const glm::vec2 kPortraitSize{200.0f, 200.0f};
constexpr float kPortraitTop = -84.0f;
const glm::vec2 kPartnerSize{120.0f, 120.0f};
const glm::vec2 kPartnerOffset{40.0f, -10.0f}; // from the opponent's bottom-right corner
const glm::vec2 kBadgeSize{220.0f, 36.0f};
constexpr float kBadgeTop = -300.0f;           // under both faces, above the opponents' names
constexpr float kOpponentsFoot = 84.0f;
const glm::vec2 kPadlockSize{150.0f, 170.0f};
const glm::vec2 kLineSize{340.0f, 70.0f};
const glm::vec4 kUnseen{1.0f, 1.0f, 1.0f, 0.0f};
const glm::vec4 kLockedColour{0.10f, 0.11f, 0.16f, 1.0f}; // a card still closed: darker than an open one
const glm::vec2 kScrollSize{1200.0f, 50.0f};
constexpr float kScrollHandle = 0.12f; // of the bar
constexpr float kHandleInset = 6.0f;   // the handle sits inside the track
const glm::vec2 kHintSize{1200.0f, 40.0f};
// The list's area, which a finger drags from anywhere: the screen's width, from the hint
// over the scroll bar (pinned to the bottom) up to a little above the cards (placed from the
// middle), whatever the screen's height.
const float kHintFoot = kEdge + 20.0f + kScrollSize.y + 6.0f; // from the screen's bottom
const float kListAreaTop = kListMiddle.y + kCardSize.y / 2.0f + 20.0f; // from the screen's middle
const ui::Place kListArea{{0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, kHintFoot}, {0.0f, kListAreaTop - kHintFoot}};

struct Mode {
    const char* name;
    const char* tabCaption;
    const char* tabOperation;
    std::vector<Ref<Object>> Levels::*cards;
    Ref<Object> Levels::*tab;
    Ref<Object> Levels::*list;
};

const std::array<Mode, levelcards::kModes> kModes{{
    {"Easy", "EASY", "EasyMode", &Levels::levels_E, &Levels::E, &Levels::Easy},
    {"Medium", "MEDIUM", "MediumMode", &Levels::levels_M, &Levels::M, &Levels::Medium},
    {"Hard", "HARD", "HardMode", &Levels::levels_H, &Levels::H, &Levels::Hard},
}};

std::string opponentsLine(const levelcards::LevelCard& card)
{
    std::string line = "vs " + std::string(roster::wrestler(card.opponent).name);
    if (card.tagMatch())
        line += " & " + std::string(roster::wrestler(card.partner).name);
    return line;
}

// A level card as the level screen reads it: child 1 the lock, child 2 the first opponent's
// portrait, whose child 0 is the partner's portrait. Those two carry the opponents' names for
// the screen to read and draw nothing: the faces the player sees are drawn in child 0, so
// that the lock, which comes after them, covers the whole card. The card's own face is its
// frame, which darkens while a finger holds it.
Object& levelCard(ui::Kit& kit, Object& list, const std::string& mode, int number, const levelcards::LevelCard& data,
                  Levels& levels, Object& middle, Scrollbar& scroll)
{
    using namespace ui;
    const std::string n = std::to_string(number);
    Image& frame = kit.panel(list, mode + " Card " + n,
                             centred({static_cast<float>(number - 1) * kCardSpacing, 0.0f}, kCardSize), colour::Canvas);
    Object& card = frame.object();
    card.setTag(n);

    Object& faces = kit.node(card, "Faces", fill());
    kit.text(faces, "Level Number", at(anchor::Top, {0.0f, -16.0f}, {320.0f, 64.0f}), "LEVEL " + n, font::Heading,
             TextAlignment::MiddleCenter, colour::Gold);
    Image& face = kit.picture(faces, "Opponent Face", at(anchor::Top, {0.0f, kPortraitTop}, kPortraitSize),
                              roster::portraitPicture(data.opponent));
    if (data.tagMatch()) {
        kit.picture(face.object(), "Partner Face", at(anchor::BottomRight, kPartnerOffset, kPartnerSize),
                    roster::portraitPicture(data.partner));
        Image& badge = kit.panel(faces, "Tag Badge", at(anchor::Top, {0.0f, kBadgeTop}, kBadgeSize), colour::Rope);
        badge.raycastTarget = false;
        kit.text(badge.object(), "Tag Badge Text", fill(), "TAG TEAM", font::Small, TextAlignment::MiddleCenter,
                 colour::White);
    }
    const std::string opponents = opponentsLine(data);
    kit.text(faces, "Opponents", at(anchor::Bottom, {0.0f, kOpponentsFoot}, kLineSize), opponents,
             fittingSize(opponents, kLineSize, font::Small));
    kit.text(faces, "Fight", at(anchor::Bottom, {0.0f, 16.0f}, {340.0f, 60.0f}), "FIGHT", font::Button,
             TextAlignment::MiddleCenter, colour::Rope);

    Image& lock = kit.panel(card, "Lock", fill(), kLockedColour);
    kit.text(lock.object(), "Locked Level", at(anchor::Top, {0.0f, -16.0f}, {320.0f, 64.0f}), "LEVEL " + n,
             font::Heading, TextAlignment::MiddleCenter, colour::Mist);
    kit.picture(lock.object(), "Padlock", centred({0.0f, 10.0f}, kPadlockSize), "Lock", colour::Mist);
    kit.text(lock.object(), "Locked", at(anchor::Bottom, {0.0f, 40.0f}, {320.0f, 70.0f}), "LOCKED", font::Button,
             TextAlignment::MiddleCenter, colour::Mist);

    Image& first = kit.picture(card, "First Portrait", at(anchor::Top, {0.0f, kPortraitTop}, kPortraitSize),
                               levelcards::firstPortrait(data), kUnseen);
    Image& second = kit.picture(first.object(), "Second Portrait", at(anchor::BottomRight, kPartnerOffset, kPartnerSize),
                                levelcards::secondPortrait(data), kUnseen);
    second.object().setActive(data.tagMatch());

    // A finger on a card, open or locked, drags the list; a tap opens the level.
    card.add<PointerRelay>();
    Button& tap = kit.makeButton(card, levels, "SelectedLevel", number);
    auto& drag = card.add<CardDrag>();
    drag.list = Ref<ScrollList>(*list.get<ScrollList>());
    drag.button = Ref<Button>(tap);
    auto& finder = card.add<DistanceFinder>();
    finder.secreenMid = Ref<Object>(middle);
    finder.sb = Ref<Scrollbar>(scroll);
    return card;
}

} // namespace

void buildLevelSelection(Scene& scene)
{
    using namespace ui;
    Kit kit(scene);

    Object& root = scene.create("Level Screen");
    auto& levels = root.add<Levels>();
    const MenuAudio audio = menuAudio(scene);
    kit.setClick(&audio.click);

    Object& canvas = kit.canvas("Level Canvas");
    kit.panel(canvas, "Backdrop", fill(), colour::Night);
    Object& middle = kit.node(canvas, "Screen Middle", centred(kListMiddle, {0.0f, 0.0f}));
    Image& track = kit.panel(canvas, "Level Scroll", at(anchor::Bottom, {0.0f, kEdge + 20.0f}, kScrollSize),
                             colour::Shade);
    auto& scroll = track.object().add<Scrollbar>();
    scroll.setSize(kScrollHandle);
    Image& handle = kit.panel(track.object(), "Scroll Handle", fill(kHandleInset), colour::Gold);
    handle.raycastTarget = false;
    kit.text(canvas, "Scroll Hint", at(anchor::Bottom, {0.0f, kHintFoot}, kHintSize),
             "< SWIPE FOR MORE LEVELS >", font::Small, TextAlignment::MiddleCenter, colour::Mist);

    // One page per mode: its cards and the glow round its tab. The chosen mode's page shows.
    float tabX = -kTabSpacing;
    for (const Mode& m : kModes) {
        const std::string name = m.name;
        Object& page = kit.node(canvas, name + " Page", fill());
        kit.panel(page, name + " Tab Glow", at(anchor::Top, {tabX, -kEdge + kTabGlow.y / 2.0f}, kTabSize + kTabGlow),
                  colour::Gold)
            .raycastTarget = false;
        // Under the cards, over the hint: a drag there moves this page's list.
        Image& area = kit.panel(page, name + " List Area", kListArea, kUnseen);
        area.object().add<PointerRelay>();
        Object& list = kit.node(page, name + " Cards", centred(kListMiddle, {0.0f, 0.0f}));
        auto& slide = list.add<ScrollList>();
        area.object().add<CardDrag>().list = Ref<ScrollList>(slide);
        slide.bar = Ref<Scrollbar>(scroll);
        slide.travel = kListTravel;
        slide.handle = Ref<RectTransform>(*handle.object().get<RectTransform>());
        const int mode = static_cast<int>(&m - kModes.data()) + 1;
        int number = 1;
        for (const levelcards::LevelCard& data : levelcards::cardsOf(mode))
            (levels.*m.cards).emplace_back(levelCard(kit, list, name, number++, data, levels, middle, scroll));
        levels.selector.emplace_back(page);
        levels.*m.list = Ref<Object>(list);
        tabX += kTabSpacing;
    }

    kit.backKey(kit.button(canvas, "Back", at(anchor::TopLeft, {kEdge, -kEdge}, kCornerButton), "BACK", levels, "Back",
                           {}, colour::Steel));
    tabX = -kTabSpacing;
    for (const Mode& m : kModes) {
        Button& tab = kit.button(canvas, std::string(m.name) + " Tab", at(anchor::Top, {tabX, -kEdge}, kTabSize),
                                 m.tabCaption, levels, m.tabOperation, {}, colour::Steel);
        levels.*m.tab = Ref<Object>(tab.object());
        tabX += kTabSpacing;
    }
    kit.text(canvas, "Title", at(anchor::Top, {0.0f, -170.0f}, {900.0f, 80.0f}), "SELECT LEVEL", font::Heading,
             TextAlignment::MiddleCenter, colour::Gold);

    levels.music = Ref<Object>(audio.music);
    levels.sound = Ref<Object>(audio.sound);
    levels._Music = Ref<Object>(audio.music);
    levels.mainSound = Ref<Object>(audio.sound);
    levels.unlockLevel = 0; // the screen counts from the stored unlock keys
    levels.cardScroll = Ref<Scrollbar>(scroll);
}

} // namespace tb

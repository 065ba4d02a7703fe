/*
 * Builds the wrestler selection scene in one pass and hands its parts to the CharacterSelection
 * component, which the buttons call by method name. The roster is walked twice, once for the strip
 * of cards and once for the figures on the stage, so the lists the screen receives run in the same
 * order. One scrollbar is shared by the strip's list, its cards and the screen, and holds the
 * strip's position. The dialog for a refused buy and the figures other than number 1 start hidden.
 */
#include "content/CharacterSelectionScene.hpp"

#include "ambience/Disabler.hpp"
#include "content/Roster.hpp"
#include "content/ScrollList.hpp"
#include "content/UiKit.hpp"
#include "menus/CharacterSelection.hpp"
#include "menus/DistanceFinderCharacterSelection.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace tb {
namespace {

constexpr float kEdge = 40.0f; // reference units from the screen's edges
const glm::vec2 kCornerButton{240.0f, 100.0f};
const glm::vec2 kCoinBox{380.0f, 100.0f};
const glm::vec2 kFreeCoins{320.0f, 100.0f};

// The roster strip: one card per wrestler, the chosen one slid to the middle.
constexpr float kStripTop = 170.0f;     // below the screen's top edge
constexpr float kStripHeight = 210.0f;
// From one card's middle to the next: with cards 170 wide this leaves gaps of 50, enough for the
// highlight's rim of 10 not to touch the neighbours.
constexpr float kStripCardSpacing = 220.0f;
const glm::vec2 kStripCard{170.0f, 170.0f};
const glm::vec2 kNumberBadge{48.0f, 36.0f};
const glm::vec4 kStripLockVeil{0.02f, 0.03f, 0.06f, 0.62f}; // over a wrestler still to buy
const glm::vec2 kStripPadlock{60.0f, 68.0f};
const glm::vec2 kStripPrice{150.0f, 36.0f};
// The wrestler screen moves its list by this much scroll per wrestler.
constexpr float kScrollPerWrestler = 0.0108f;

// The stage, where the wrestler on show stands, and the stats beside it.
const glm::vec2 kStageOffset{-420.0f, -170.0f};
const glm::vec2 kStageSize{520.0f, 560.0f};
const glm::vec2 kPictureSize{380.0f, 380.0f}; // the wrestler's picture, in a frame of the costume's colour
constexpr float kPictureEdge = 10.0f;
// The frame's top comes to 24 + 380 = 404 above the stage's foot. The style line ends 130 below
// the top of the 560 high stage, at 430, so a larger picture or foot soon runs into it.
constexpr float kPictureFoot = 24.0f;
const glm::vec2 kArrowSize{140.0f, 140.0f};
// Half the stage is 260 and half an arrow 70, so 340 leaves 10 units between them. The right arrow
// then ends at x = -420 + 340 + 70 = -10, just short of the stats panel, which begins at 20.
constexpr float kArrowGap = 340.0f; // from the stage's middle
const glm::vec2 kStatsOffset{400.0f, -110.0f};
const glm::vec2 kStatsSize{760.0f, 400.0f};
const glm::vec2 kStatBar{440.0f, 44.0f};
const glm::vec2 kChooseSize{460.0f, 130.0f};
const glm::vec2 kInfoSize{960.0f, 460.0f};
const glm::vec2 kInfoButton{340.0f, 110.0f};
// Two buttons 340 wide, 200 either side of the middle, stand 60 units apart.
constexpr float kInfoButtonGap = 200.0f; // from the dialog's middle to each button's

// Takes r, g and b from the roster's colour and adds the alpha, opaque unless the caller asks
// otherwise.
glm::vec4 rgba(roster::Colour c, float alpha = 1.0f) { return {c.r, c.g, c.b, alpha}; }

} // namespace

void buildCharacterSelection(Scene& scene)
{
    using namespace ui;
    Kit kit(scene);

    Object& root = scene.create("Wrestler Screen");
    auto& screen = root.add<CharacterSelection>();
    const MenuAudio audio = menuAudio(scene);
    // Set before the first button is made, so that the kit has the click sound at hand for those
    // built below.
    kit.setClick(&audio.click);
    Object& camera = scene.create("Wrestler Camera");
    camera.setTag(std::string(Camera::kMainCameraTag));
    camera.add<Camera>();

    Object& canvas = kit.canvas("Wrestler Canvas");
    kit.panel(canvas, "Backdrop", fill(), colour::Night);

    // Header: back, title, the purse and free coins.
    kit.backKey(kit.button(canvas, "Back", at(anchor::TopLeft, {kEdge, -kEdge}, kCornerButton), "BACK", screen, "Back",
                           {}, colour::Steel));
    kit.text(canvas, "Title", at(anchor::TopLeft, {kEdge + kCornerButton.x + 40.0f, -kEdge}, {700.0f, 100.0f}),
             "CHOOSE YOUR WRESTLER", font::Heading, TextAlignment::MiddleLeft, colour::Gold);
    Image& purse = kit.panel(canvas, "Purse", at(anchor::TopRight, {-kEdge, -kEdge}, kCoinBox), colour::Canvas);
    kit.picture(purse.object(), "Coin Icon", at(anchor::Left, {16.0f, 0.0f}, {70.0f, 70.0f}), "coin", colour::Gold);
    Text& coins = kit.text(purse.object(), "Coin Text", at(anchor::Right, {-20.0f, 0.0f}, {260.0f, 80.0f}), " 0",
                           font::Heading, TextAlignment::MiddleRight, colour::Gold);
    // Placed leftwards from the purse: 40 for the edge, 380 for the purse and a gap of 20 put it
    // 440 in from the right. Widening the purse moves it along.
    kit.button(canvas, "Free Coins", at(anchor::TopRight, {-kEdge - kCoinBox.x - 20.0f, -kEdge}, kFreeCoins),
               "+500 FREE", screen, "GetCoins", {}, colour::Gold);

    // The roster strip. Its scroll bar is only the list's position: the screen drives it, so
    // it has nothing to touch.
    Image& strip = kit.panel(canvas, "Roster Strip", topBand(kStripHeight, kStripTop), colour::Shade);
    // A child of the strip, not of the content, so it stays in the middle while the cards slide.
    // At 190 square it shows a rim of 10 round the card there.
    kit.panel(strip.object(), "Strip Highlight", centred({0.0f, 0.0f}, kStripCard + glm::vec2(20.0f)), colour::Gold);
    // A point without size that does not move with the content; each card gets it below as its
    // secreenMid.
    Object& middle = kit.node(strip.object(), "Strip Middle", centred({0.0f, 0.0f}, {0.0f, 0.0f}));
    Object& ringBar = kit.node(strip.object(), "Ring Scroll", bottomBand(0.0f));
    // The same bar goes to the list, to each card's snap component and to the screen. Giving one
    // of them another bar would split the strip's position in two.
    auto& ring = ringBar.add<Scrollbar>();
    ring.interactable = false;
    Object& content = kit.node(strip.object(), "Strip Content", centred({0.0f, 0.0f}, {0.0f, 0.0f}));
    auto& list = content.add<ScrollList>();
    list.bar = Ref<Scrollbar>(ring);
    // Chosen so that one wrestler's worth of scroll equals one card's spacing: 220 / 0.0108 is
    // about 20370 units, and 0.0108 of that is 220 again. Change the spacing or the scroll step
    // and this follows.
    list.travel = kStripCardSpacing / kScrollPerWrestler;
    for (const roster::Wrestler& w : roster::all()) {
        const std::string n = std::to_string(w.number);
        // Numbers start at 1, so card 1 sits at the content's origin and card 4 at 3 * 220 = 660.
        Image& card = kit.panel(content, "Strip Card " + n,
                                centred({static_cast<float>(w.number - 1) * kStripCardSpacing, 0.0f}, kStripCard),
                                rgba(w.looks.costume));
        card.object().setTag(n);
        kit.makeButton(card.object(), screen, "OnClickWrestler", w.number); // a tap shows the wrestler
        kit.picture(card.object(), "Portrait", fill(8.0f), roster::portraitPicture(w.number)).raycastTarget = false;
        // A wrestler still to buy is dimmed under a padlock, with its price.
        Image& lock = kit.panel(card.object(), "Strip Lock", fill(8.0f), kStripLockVeil);
        // The portrait, veil, padlock and badge are no touch targets, so a press on them falls to
        // the card's own panel, locked or not.
        lock.raycastTarget = false;
        kit.picture(lock.object(), "Strip Padlock", centred({0.0f, 6.0f}, kStripPadlock), "Lock", colour::Mist)
            .raycastTarget = false;
        Text& price = kit.text(lock.object(), "Strip Price", at(anchor::Top, {0.0f, -6.0f}, kStripPrice), "",
                               font::Small, TextAlignment::MiddleCenter, colour::Gold);
        // Locks and prices are added together, once per wrestler in roster order, so the same
        // index in both lists belongs to the same card. Skipping one for some wrestler would shift
        // those after it.
        screen.stripLocks.emplace_back(lock.object());
        screen.stripPrices.emplace_back(price);
        Image& badge = kit.panel(card.object(), "Number Badge", at(anchor::BottomRight, {-8.0f, 8.0f}, kNumberBadge),
                                 colour::Shade);
        badge.raycastTarget = false;
        kit.text(badge.object(), "Number", fill(), n, font::Small, TextAlignment::MiddleCenter, colour::White);
        auto& snap = card.object().add<DistanceFinderCharacterSelection>();
        snap.secreenMid = Ref<Object>(middle);
        snap.sb = Ref<Scrollbar>(ring);
    }

    // The stage: one figure per wrestler, drawn with the wrestler's colours and build.
    Image& stage = kit.panel(canvas, "Stage", centred(kStageOffset, kStageSize), colour::Canvas);
    stage.raycastTarget = false;
    for (const roster::Wrestler& w : roster::all()) {
        Object& figure = kit.node(stage.object(), "Figure " + std::to_string(w.number), fill());
        // The figures all fill the same stage, so only one may be active at a time or they would
        // cover each other.
        figure.setActive(w.number == 1);
        // The frame is a plate in the costume's colour; the picture inside is inset by 10 on each
        // side, which leaves it 360 of the 380 units.
        Image& edge = kit.picture(figure, "Picture Frame", at(anchor::Bottom, {0.0f, kPictureFoot}, kPictureSize), "",
                                  rgba(w.looks.costume));
        kit.picture(edge.object(), "Picture", fill(kPictureEdge), roster::portraitPicture(w.number));
        kit.text(figure, "Name", at(anchor::Top, {0.0f, -16.0f}, {500.0f, 70.0f}), std::string(w.name), font::Heading,
                 TextAlignment::MiddleCenter, colour::Gold);
        kit.text(figure, "Style", at(anchor::Top, {0.0f, -86.0f}, {500.0f, 44.0f}), std::string(w.style), font::Small,
                 TextAlignment::MiddleCenter, colour::Mist);
        screen.Characters.emplace_back(figure);
    }
    // The method is named by a string here and on the other buttons, so the compiler does not
    // notice when a method is renamed on the screen alone.
    Button& left = kit.button(canvas, "Left Arrow", centred(kStageOffset - glm::vec2(kArrowGap, 0.0f), kArrowSize),
                              "<", screen, "OnClickLeft", {}, colour::Steel);
    Button& right = kit.button(canvas, "Right Arrow", centred(kStageOffset + glm::vec2(kArrowGap, 0.0f), kArrowSize),
                               ">", screen, "OnClickRight", {}, colour::Steel);

    // The stats: four bars that grow to the wrestler's values.
    Image& stats = kit.panel(canvas, "Stats", centred(kStatsOffset, kStatsSize), colour::Canvas);
    stats.raycastTarget = false;
    // The last member points to a field of CharacterSelection rather than to an image, so one loop
    // can both build a bar and store it in the right field.
    struct StatRow {
        const char* label;
        glm::vec4 colour;
        Ref<Image> CharacterSelection::*bar;
    };
    const StatRow rows[] = {
        {"Power", colour::Rope, &CharacterSelection::power},
        {"Speed", colour::Gold, &CharacterSelection::speed},
        {"Health", colour::Green, &CharacterSelection::health},
        {"Strength", glm::vec4(0.30f, 0.55f, 0.95f, 1.0f), &CharacterSelection::strength},
    };
    // Rows step down by 90 from 135: 135, 45, -45 and -135, evenly about the panel's middle. A
    // fifth row would need a new start and step.
    float y = 135.0f;
    for (const StatRow& r : rows) {
        const std::string label = r.label;
        kit.text(stats.object(), label + " Label", centred({-230.0f, y}, {240.0f, 60.0f}), label, font::Body,
                 TextAlignment::MiddleLeft);
        // Picks the screen's field through the row's member pointer; for the first row this sets
        // screen.power. The bar spans x from -110 to 330, starting where the label's box ends.
        screen.*r.bar = Ref<Image>(kit.bar(stats.object(), label + " Bar", centred({110.0f, y}, kStatBar), r.colour));
        y -= 90.0f;
    }

    // Choose: select an owned wrestler, or buy this one.
    Button& select = kit.button(canvas, "Select", at(anchor::BottomRight, {-kEdge, kEdge}, kChooseSize), "SELECT",
                                screen, "OnSelect", {}, colour::Green);
    // Has no label of its own, because the word, the coin and the price are laid across it
    // separately below.
    Button& buy = kit.button(canvas, "Buy", at(anchor::BottomRight, {-kEdge, kEdge}, kChooseSize), "", screen,
                             "OnBuyChar", {}, colour::Gold);
    // Buy lies on exactly the same spot as Select, so the two must not be active together; Select
    // is the one shown at first.
    buy.object().setActive(false);
    kit.text(buy.object(), "Buy Label", at(anchor::Left, {24.0f, 0.0f}, {160.0f, 90.0f}), "BUY", font::Button,
             TextAlignment::MiddleLeft, colour::Night);
    kit.picture(buy.object(), "Coin Icon", centred({20.0f, 0.0f}, {60.0f, 60.0f}), "coin");
    Text& price = kit.text(buy.object(), "Price Text", at(anchor::Right, {-24.0f, 0.0f}, {180.0f, 90.0f}), " 0",
                           font::Button, TextAlignment::MiddleRight, colour::Night);

    // A refused buy. The disabler is only here for its "Disabl", which OK calls; switched off,
    // it never hides the panel on its own.
    const Kit::Dialog info = kit.dialog(canvas, "Info Panel", kInfoSize);
    // The veil is also what the screen receives as infoPanel, so the dialog is shown by switching
    // this one object on.
    info.veil.setActive(false);
    kit.text(info.box, "Info Text", centred({0.0f, 70.0f}, {860.0f, 220.0f}),
             "Not enough coins. You need more coins than the price: win fights, or watch a video for 500 free "
             "coins.",
             font::Body);
    auto& closer = info.veil.add<Disabler>();
    closer.setEnabled(false);
    // Calls the same GetCoins as the button in the header; OK beside it goes to the disabler
    // instead of the screen.
    kit.button(info.box, "Info Video", at(anchor::Bottom, {-kInfoButtonGap, 40.0f}, kInfoButton), "WATCH VIDEO", screen,
               "GetCoins", {}, colour::Gold);
    kit.backKey(kit.button(info.box, "Info OK", at(anchor::Bottom, {kInfoButtonGap, 40.0f}, kInfoButton), "OK", closer,
                           "Disabl", {}, colour::Green));

    // The remaining references, set once their objects exist. The figures, strip locks, strip
    // prices and stat bars were already stored while they were built.
    screen.SelectButton = Ref<Object>(select.object());
    screen.BuyButton = Ref<Object>(buy.object());
    screen.sb_Ring = Ref<Scrollbar>(ring);
    screen.infoPanel = Ref<Object>(info.veil);
    screen.music = Ref<Object>(audio.music);
    screen.sound = Ref<Object>(audio.sound);
    screen.coin = Ref<Text>(coins);
    screen.buyCoin = Ref<Text>(price);
    screen.message = Ref<ServiceMessage>(kit.serviceMessage());
    screen.camera = Ref<Object>(camera);
    screen.leftArrow = Ref<Object>(left.object());
    screen.rightArrow = Ref<Object>(right.object());
}

} // namespace tb

#include "platform/ui/Button.hpp"
#include "platform/ui/PointerRelay.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace tb::test {
namespace {

using Journal = std::vector<std::string>;

// Widgets in separate columns of the reference screen, each column showing one rule.
class UiRoutingTest : public UiFixture {
protected:
    UiRoutingTest()
    {
        // Overlap: the later sibling is on top; a child is on top of its parent and its
        // touches go to the parent's button.
        Object& back = widget("Back", {0, 0}, {200, 200});
        back.add<Button>();
        widget("Label", {10, 10}, {50, 50}, &back).add<Text>();
        widget("Front", {100, 100}, {200, 200}).add<Button>();

        // A plain panel over a button takes the touch and gives it to nobody.
        widget("Under", {400, 0}, {200, 200}).add<Button>();
        widget("Panel", {400, 0}, {200, 200});

        // Over each of these buttons lies one that cannot be hit.
        widget("Visible", {700, 0}, {200, 200}).add<Button>();
        Object& hidden = widget("Hidden", {700, 0}, {200, 200});
        hidden.add<Button>();
        hidden.setActive(false);

        widget("Solid", {1000, 0}, {200, 200}).add<Button>();
        Object& ghost = widget("Ghost", {1000, 0}, {200, 200});
        ghost.add<Button>();
        ghost.get<Image>()->setEnabled(false);

        widget("Base", {1300, 0}, {200, 200}).add<Button>();
        Object& folder = widget("Folder", {1300, 0}, {200, 200});
        folder.get<Image>()->raycastTarget = false;
        widget("Inner", {0, 0}, {200, 200}, &folder).add<Button>();
        folder.setActive(false);

        // Glass over everything that lets every touch through.
        widget("Glass", {0, 0}, {1920, 1080}).get<Image>()->raycastTarget = false;
    }
};

TEST_F(UiRoutingTest, PressGoesToTheTopmostWidgetThatAcceptsTouches)
{
    struct Case {
        glm::vec2 point;
        const char* hit;  // topmost graphic accepting touches
        const char* held; // the object the press went to
    };
    const Case cases[] = {
        {{50, 150}, "Back", "Back"},
        {{150, 150}, "Front", "Front"},
        {{250, 250}, "Front", "Front"},
        {{20, 20}, "Label", "Back"},
        {{500, 100}, "Panel", ""},
        {{800, 100}, "Visible", "Visible"}, // the inactive one on top is not hit
        {{1100, 100}, "Solid", "Solid"},    // nor the one whose image is switched off
        {{1400, 100}, "Base", "Base"},      // nor the child of an inactive parent
        {{1800, 1000}, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hit);
        Object* hit = events().raycast(k.point);
        EXPECT_EQ(hit ? hit->name() : "", k.hit);
        down(0, k.point);
        EXPECT_EQ(heldName(0), k.held);
        up(0, k.point);
        EXPECT_EQ(heldName(0), "");
    }
}

TEST_F(UiFixture, CanvasSortOrderDecidesWhichCanvasIsOnTop)
{
    widget("Lower", {0, 0}, {100, 100}).add<Button>();
    Object& second = make("Second canvas");
    Canvas& other = second.add<Canvas>();
    widget("Upper", {0, 0}, {100, 100}, &second).add<Button>();

    struct Case {
        int firstOrder;
        int secondOrder;
        const char* held;
    };
    const Case cases[] = {
        {0, 0, "Upper"}, // equal: the canvas that joined later is on top
        {1, 0, "Lower"},
        {0, -1, "Lower"},
        {-5, 2, "Upper"},
    };
    for (const Case& k : cases) {
        canvas.sortOrder = k.firstOrder;
        other.sortOrder = k.secondOrder;
        down(0, {50, 50});
        EXPECT_EQ(heldName(0), k.held) << k.firstOrder << " vs " << k.secondOrder;
        up(0, {50, 50});
    }
    second.setActive(false);
    down(0, {50, 50});
    EXPECT_EQ(heldName(0), "Lower") << "an inactive canvas is not hit";
}

// The joystick's view: a relay on the left half of a smaller phone screen (2/3 scale).
class UiRelayTest : public UiFixture {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Object& stick = widget("Stick", {0, 0}, {960, 1080});
    PointerProbe& handler = stick.add<PointerProbe>(journal, "stick");

    UiRelayTest() { world.input().setScreenSize({1280, 720}); }
};

TEST_F(UiRelayTest, PressDragAndReleaseArriveWithPixelAndReferencePositions)
{
    stick.add<PointerRelay>();
    down(3, {300, 150});
    frames(2); // held still: no drag
    move(3, {330, 180});
    move(3, {900, 600}); // off the stick: the drag still comes here
    up(3, {900, 600});
    move(3, {950, 650});
    EXPECT_EQ(*journal, (Journal{
                            "stick down px(300,150) ref(450,225) from(450,225)",
                            "stick drag px(330,180) ref(495,270) from(450,225)",
                            "stick drag px(900,600) ref(1350,900) from(450,225)",
                            "stick up px(900,600) ref(1350,900) from(450,225)",
                        }));
}

TEST_F(UiRelayTest, MouseActsAsOneMoreFinger)
{
    stick.add<PointerRelay>();
    world.input().pressMouse({60, 90});
    frames(1);
    world.input().moveMouse({90, 90});
    frames(1);
    world.input().releaseMouse({90, 90});
    frames(1);
    EXPECT_EQ(*journal, (Journal{
                            "stick down px(60,90) ref(90,135) from(90,135)",
                            "stick drag px(90,90) ref(135,135) from(90,135)",
                            "stick up px(90,90) ref(135,135) from(90,135)",
                        }));
}

TEST_F(UiRelayTest, HandlerHearsNothingWithoutARelayOrWhileDisabled)
{
    tap(0, {300, 150});
    EXPECT_TRUE(journal->empty()) << "no relay on the stick";

    stick.add<PointerRelay>();
    handler.setEnabled(false);
    down(0, {300, 150});
    EXPECT_EQ(heldName(0), "Stick") << "the relay still holds the touch";
    up(0, {300, 150});
    EXPECT_TRUE(journal->empty());
}

TEST_F(UiRelayTest, HiddenWhileHeldItHearsNothingMore)
{
    stick.add<PointerRelay>();
    down(0, {300, 150});
    stick.setActive(false);
    move(0, {330, 150});
    up(0, {330, 150});
    stick.setActive(true);
    move(0, {360, 150});
    EXPECT_EQ(*journal, (Journal{"stick down px(300,150) ref(450,225) from(450,225)"}));
    EXPECT_EQ(heldName(0), "");
}

TEST_F(UiRelayTest, TwoFingersHoldTheStickAndAFightButtonAtOnce)
{
    stick.add<PointerRelay>();
    Object& punch = widget("Punch", {1500, 100}, {300, 300});
    Object& manager = make("GameSettings");
    Receiver& fk = manager.add<Receiver>();
    fk.journal = journal;
    Button& button = punch.add<Button>();
    button.onPress(fk, "PunchFunc", 1);
    button.onRelease(fk, "PunchFunc", 0);

    world.input().touchDown(0, {100, 100});
    world.input().touchDown(1, {1100, 150}); // reference (1650, 225)
    frames(1);
    EXPECT_EQ(heldName(0), "Stick");
    EXPECT_EQ(heldName(1), "Punch");
    EXPECT_TRUE(button.isPressed());
    move(0, {140, 100});
    up(1, {1100, 150});
    move(0, {160, 100});
    up(0, {160, 100});
    EXPECT_EQ(*journal, (Journal{
                            "stick down px(100,100) ref(150,150) from(150,150)",
                            "PunchFunc 1",
                            "stick drag px(140,100) ref(210,150) from(150,150)",
                            "PunchFunc 0",
                            "stick drag px(160,100) ref(240,150) from(150,150)",
                            "stick up px(160,100) ref(240,150) from(150,150)",
                        }));
}

TEST_F(UiRelayTest, ATapBetweenTwoFramesIsPressedAndReleased)
{
    stick.add<PointerRelay>();
    world.input().touchDown(0, {300, 150});
    world.input().touchUp(0, {300, 150});
    frames(1);
    EXPECT_EQ(journal->size(), 1u);
    frames(1);
    EXPECT_EQ(*journal, (Journal{
                            "stick down px(300,150) ref(450,225) from(450,225)",
                            "stick up px(300,150) ref(450,225) from(450,225)",
                        }));
}

} // namespace
} // namespace tb::test
